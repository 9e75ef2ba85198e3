#pragma once
// Where Bullet gets its memory. Bullet allocates and frees small blocks while
// it runs (tree nodes as bodies fall asleep and wake, pair tables, solver
// pools); routed through here, small blocks come from free lists that keep
// what they once held, so a running game stops touching the heap once it has
// seen its busiest moment. Everything else goes to the global operator new,
// where the heap counters of the benchmarks see it.
//
// Worlds may step on several threads at once, and a block may be freed on
// another thread than the one that took it (a world built on one thread and
// torn down on another). Each thread keeps free blocks of its own and takes
// or gives them without a lock; only batches of blocks pass through the
// shared depot, under its lock. What a thread keeps goes back to the depot
// when it ends.

#include <cstddef>

namespace engine::physics_detail {

// Installs the allocator into Bullet. Call before Bullet allocates anything;
// later calls do nothing.
void InstallBulletMemory();

// The allocator Bullet is given, open to the tests and benchmarks.
void* AllocateBulletMemory(std::size_t size);
void FreeBulletMemory(void* memory);
// Bytes the small-block lists have taken from the heap so far; they never
// give any back. Zero under the address sanitizer, which sends every block to
// the heap.
std::size_t BulletMemoryReserved();

}  // namespace engine::physics_detail

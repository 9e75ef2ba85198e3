#pragma once
// Where Bullet gets its memory. Bullet allocates and frees small blocks while
// it runs (tree nodes as bodies fall asleep and wake, pair tables, solver
// pools); routed through here, small blocks come from free lists that keep
// what they once held, so a running game stops touching the heap once it has
// seen its busiest moment. Everything else goes to the global operator new,
// where the heap counters of the benchmarks see it.

#include <cstddef>

namespace engine::physics_detail {

// Installs the allocator into Bullet. Call before Bullet allocates anything;
// later calls do nothing.
void InstallBulletMemory();

// The allocator Bullet is given, open to the tests and benchmarks.
void* AllocateBulletMemory(std::size_t size);
void FreeBulletMemory(void* memory);

}  // namespace engine::physics_detail

#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine::physics_detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every block goes to the heap, so that the
// sanitizer still sees Bullet's memory errors.
void* Allocate(size_t size) {
  return ::operator new(size);
}
void Free(void* memory) {
  ::operator delete(memory);
}
std::atomic<size_t> reservedBytes{0};
#else

// Blocks carry a 16-byte header with their size class (0: a large block from
// the heap), which keeps the payload 16-byte aligned.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
// Payloads up to 1152 bytes: rigid bodies (about 770) and contact manifolds
// (about 540) come and go all through a fight.
constexpr size_t kClasses = 72;
constexpr size_t kChunk = 16 * 1024;
// Blocks move between a thread and the shared depot in batches of this many,
// and a thread keeps at most twice as many free blocks of one class: enough
// that a stepping world almost never takes the depot's lock, little enough
// that a thread which only frees (a world torn down on another thread than
// the one it was built on) does not sit on the memory.
constexpr uint32_t kBatch = 32;
constexpr uint32_t kMostKept = 2 * kBatch;

// A free block. `next` links the blocks of one list; the first block of a
// list handed to the depot also links to the next list there and counts its
// own. The smallest block (header and one granule) holds all three.
struct Block {
  Block* next;
  Block* nextList;
  size_t count;
};
static_assert(sizeof(Block) <= kHeader + kGranule);

// 0 for a block too large for the lists.
size_t ClassOf(size_t size) {
  if (size > kClasses * kGranule) return 0;
  return size == 0 ? 1 : (size + kGranule - 1) / kGranule;
}

void* Payload(Block* block, size_t cls) {
  auto* raw = reinterpret_cast<std::byte*>(block);
  *reinterpret_cast<size_t*>(raw) = cls;
  return raw + kHeader;
}

std::atomic<size_t> reservedBytes{0};

// The free blocks no thread keeps, as lists per size class. Its lock is taken
// once per batch, never per block. Chunks are kept for the life of the
// process.
class Depot {
 public:
  // A list of free blocks of the class, never empty; `count` says how long.
  Block* Take(size_t cls, uint32_t& count) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      if (Block* list = lists_[cls - 1]) {
        lists_[cls - 1] = list->nextList;
        count = static_cast<uint32_t>(list->count);
        return list;
      }
    }
    return Carve(cls, count);
  }

  void Give(size_t cls, Block* list, uint32_t count) {
    list->count = count;
    const std::lock_guard<std::mutex> lock(mutex_);
    list->nextList = lists_[cls - 1];
    lists_[cls - 1] = list;
  }

 private:
  // A new chunk cut into blocks of the class; nobody else sees it yet, so it
  // needs no lock.
  static Block* Carve(size_t cls, uint32_t& count) {
    const size_t stride = kHeader + cls * kGranule;
    auto* chunk = static_cast<std::byte*>(::operator new(kChunk));
    reservedBytes.fetch_add(kChunk, std::memory_order_relaxed);
    Block* head = nullptr;
    count = 0;
    for (size_t offset = 0; offset + stride <= kChunk; offset += stride) {
      auto* block = reinterpret_cast<Block*>(chunk + offset);
      block->next = head;
      head = block;
      ++count;
    }
    return head;
  }

  std::mutex mutex_;
  std::array<Block*, kClasses> lists_{};
};

// Never destroyed: Bullet objects held by statics may be freed during static
// destruction, after any ordinary static would be gone.
Depot& TheDepot() {
  static Depot* depot = new Depot();
  return *depot;
}

// Each thread's own free blocks, taken and given without a lock. Plain data
// that needs no construction, so reaching it costs nothing; ThreadExit hands
// it back to the depot when the thread ends.
struct ThreadBlocks {
  enum class State : std::uint8_t { Unused, InUse, Ended };
  std::array<Block*, kClasses> heads;
  std::array<uint32_t, kClasses> counts;
  State state;
};
constinit thread_local ThreadBlocks ownBlocks{};

struct ThreadExit {
  bool armed = false;
  ~ThreadExit() {
    if (!armed) return;
    for (size_t i = 0; i < kClasses; ++i) {
      if (ownBlocks.heads[i]) TheDepot().Give(i + 1, ownBlocks.heads[i], ownBlocks.counts[i]);
      ownBlocks.heads[i] = nullptr;
      ownBlocks.counts[i] = 0;
    }
    // Whatever the thread frees from here on (its other thread-local
    // objects, or statics at the end of the process) goes to the depot.
    ownBlocks.state = ThreadBlocks::State::Ended;
  }
};
thread_local ThreadExit threadExit;

// A thread's first block: from now on its blocks are handed back when it
// ends.
void StartUsing() {
  threadExit.armed = true;
  ownBlocks.state = ThreadBlocks::State::InUse;
}

[[gnu::noinline]] void* AllocateSlow(size_t cls) {
  if (ownBlocks.state == ThreadBlocks::State::Ended) {
    uint32_t count = 0;
    Block* list = TheDepot().Take(cls, count);
    if (count > 1) TheDepot().Give(cls, list->next, count - 1);
    return Payload(list, cls);
  }
  if (ownBlocks.state == ThreadBlocks::State::Unused) StartUsing();
  uint32_t count = 0;
  Block* list = TheDepot().Take(cls, count);
  ownBlocks.heads[cls - 1] = list->next;
  ownBlocks.counts[cls - 1] = count - 1;
  return Payload(list, cls);
}

[[gnu::noinline]] void FreeSlow(Block* block, size_t cls) {
  if (ownBlocks.state == ThreadBlocks::State::Ended) {
    TheDepot().Give(cls, block, 1);
    return;
  }
  if (ownBlocks.state == ThreadBlocks::State::Unused) StartUsing();
  Block*& head = ownBlocks.heads[cls - 1];
  uint32_t& count = ownBlocks.counts[cls - 1];
  block->next = head;
  head = block;
  ++count;
  if (count <= kMostKept) return;
  // Too many kept: the newest batch goes back, the older blocks stay.
  Block* last = head;
  for (uint32_t i = 1; i < kBatch; ++i) last = last->next;
  Block* batch = head;
  head = last->next;
  last->next = nullptr;
  count -= kBatch;
  TheDepot().Give(cls, batch, kBatch);
}

void* Allocate(size_t size) {
  const size_t cls = ClassOf(size);
  if (cls == 0) {
    auto* raw = static_cast<std::byte*>(::operator new(size + kHeader));
    *reinterpret_cast<size_t*>(raw) = 0;
    return raw + kHeader;
  }
  Block*& head = ownBlocks.heads[cls - 1];
  Block* block = head;
  if (!block) [[unlikely]]
    return AllocateSlow(cls);
  head = block->next;
  --ownBlocks.counts[cls - 1];
  return Payload(block, cls);
}

void Free(void* memory) {
  if (!memory) return;
  std::byte* raw = static_cast<std::byte*>(memory) - kHeader;
  const size_t cls = *reinterpret_cast<size_t*>(raw);
  if (cls == 0) {
    ::operator delete(raw);
    return;
  }
  auto* block = reinterpret_cast<Block*>(raw);
  uint32_t& count = ownBlocks.counts[cls - 1];
  if (ownBlocks.state != ThreadBlocks::State::InUse || count >= kMostKept) [[unlikely]] {
    FreeSlow(block, cls);
    return;
  }
  Block*& head = ownBlocks.heads[cls - 1];
  block->next = head;
  head = block;
  ++count;
}
#endif

}  // namespace

void* AllocateBulletMemory(std::size_t size) {
  return Allocate(size);
}

void FreeBulletMemory(void* memory) {
  Free(memory);
}

std::size_t BulletMemoryReserved() {
  return reservedBytes.load(std::memory_order_relaxed);
}

void InstallBulletMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace engine::physics_detail

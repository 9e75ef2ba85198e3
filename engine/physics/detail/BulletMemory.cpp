#include "engine/physics/detail/BulletMemory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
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
#else

// Blocks carry a 16-byte header with their size class (0: a large block from
// the heap), which keeps the payload 16-byte aligned.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
constexpr size_t kClasses = 32;  // payloads up to 512 bytes
constexpr size_t kChunk = 16 * 1024;

class SmallBlocks {
 public:
  void* Allocate(size_t size) {
    const size_t cls = size == 0 ? 1 : (size + kGranule - 1) / kGranule;
    if (cls > kClasses) {
      auto* raw = static_cast<std::byte*>(::operator new(size + kHeader));
      *reinterpret_cast<size_t*>(raw) = 0;
      return raw + kHeader;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    Block*& head = free_[cls - 1];
    if (!head) Refill(cls);
    Block* block = head;
    head = block->next;
    auto* raw = reinterpret_cast<std::byte*>(block);
    *reinterpret_cast<size_t*>(raw) = cls;
    return raw + kHeader;
  }

  void Free(void* memory) {
    if (!memory) return;
    std::byte* raw = static_cast<std::byte*>(memory) - kHeader;
    const size_t cls = *reinterpret_cast<size_t*>(raw);
    if (cls == 0) {
      ::operator delete(raw);
      return;
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    auto* block = reinterpret_cast<Block*>(raw);
    block->next = free_[cls - 1];
    free_[cls - 1] = block;
  }

 private:
  struct Block {
    Block* next;
  };

  // Chunks are kept for the life of the process.
  void Refill(size_t cls) {
    const size_t stride = kHeader + cls * kGranule;
    auto* chunk = static_cast<std::byte*>(::operator new(kChunk));
    for (size_t offset = 0; offset + stride <= kChunk; offset += stride) {
      auto* block = reinterpret_cast<Block*>(chunk + offset);
      block->next = free_[cls - 1];
      free_[cls - 1] = block;
    }
  }

  std::mutex mutex_;
  std::array<Block*, kClasses> free_{};
};

// Never destroyed: Bullet objects held by statics may be freed during static
// destruction, after any ordinary static would be gone.
SmallBlocks& Blocks() {
  static SmallBlocks* blocks = new SmallBlocks();
  return *blocks;
}

void* Allocate(size_t size) {
  return Blocks().Allocate(size);
}
void Free(void* memory) {
  Blocks().Free(memory);
}
#endif

}  // namespace

void* AllocateBulletMemory(std::size_t size) {
  return Allocate(size);
}

void FreeBulletMemory(void* memory) {
  Free(memory);
}

void InstallBulletMemory() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Free);
    return true;
  }();
  (void)installed;
}

}  // namespace engine::physics_detail

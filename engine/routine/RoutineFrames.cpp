#include "engine/routine/RoutineFrames.h"

#include <array>
#include <new>

namespace engine::routine_detail {
namespace {

// Every block starts with a header holding its class (0: too large for the
// lists, straight from the heap); it keeps the frame 16-byte aligned.
constexpr std::size_t kHeader = 16;
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassOf(std::size_t size) {
  if (size > kClasses * kGranule) return 0;
  return size == 0 ? 1 : (size + kGranule - 1) / kGranule;
}

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every frame is its own heap block, so that
// the sanitizer still sees a frame used after it was freed.
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif

// Set once the thread's lists are gone (its thread_locals are being torn
// down): frames freed after that, by objects that outlive them, go straight
// back to the heap.
thread_local bool listsGone = false;

class FrameLists {
 public:
  ~FrameLists() {
    listsGone = true;
    for (FreeBlock*& head : heads_)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(reinterpret_cast<std::byte*>(head) - kHeader);
        head = next;
      }
  }
  void* Take(std::size_t cls) {
    FreeBlock*& head = heads_[cls - 1];
    if (!head) return nullptr;
    FreeBlock* block = head;
    head = block->next;
    --kept_;
    return block;
  }
  void Keep(void* frame, std::size_t cls) {
    auto* block = static_cast<FreeBlock*>(frame);
    block->next = heads_[cls - 1];
    heads_[cls - 1] = block;
    ++kept_;
  }
  std::size_t Kept() const { return kept_; }

 private:
  std::array<FreeBlock*, kClasses> heads_{};
  std::size_t kept_ = 0;
};

FrameLists& Lists() {
  thread_local FrameLists lists;
  return lists;
}

}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t cls = kKeepFrames ? ClassOf(size) : 0;
  if (cls != 0 && !listsGone)
    if (void* frame = Lists().Take(cls)) return frame;
  const std::size_t bytes = cls == 0 ? size : cls * kGranule;
  auto* raw = static_cast<std::byte*>(::operator new(bytes + kHeader));
  *reinterpret_cast<std::size_t*>(raw) = cls;
  return raw + kHeader;
}

void FreeFrame(void* frame) noexcept {
  if (!frame) return;
  std::byte* raw = static_cast<std::byte*>(frame) - kHeader;
  const std::size_t cls = *reinterpret_cast<std::size_t*>(raw);
  // A frame freed on another thread than its own joins this thread's lists:
  // every block is a heap block of its own, so any thread may keep it.
  if (cls == 0 || listsGone) {
    ::operator delete(raw);
    return;
  }
  Lists().Keep(frame, cls);
}

std::size_t FreeFramesKept() {
  return listsGone ? 0 : Lists().Kept();
}

}  // namespace engine::routine_detail

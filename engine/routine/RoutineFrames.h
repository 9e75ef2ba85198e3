#pragma once
// Memory for routine frames. A fight starts and ends short routines all the
// time (a delay before the next shot, a fading number); their frames come
// from per-thread free lists by size class, so that once the lists have
// grown to the most frames alive at once, starting a routine touches the
// heap no more. Freed frames are kept for the life of their thread.

#include <cstddef>

namespace engine::routine_detail {

void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame) noexcept;

// Frames of each thread's lists not in use, all classes together (for tests).
std::size_t FreeFramesKept();

}  // namespace engine::routine_detail

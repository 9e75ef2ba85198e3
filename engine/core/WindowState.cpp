/*
 * Keeps the last state the window backend reported and passes changes on to listeners, and tests
 * whether a window's top edge is within reach. A report that repeats the stored value is silent;
 * otherwise the state is stored before Tell runs, so a listener reading it sees the new value.
 */
#include "engine/core/WindowState.h"

#include <algorithm>

namespace engine {

namespace {
// How much of the window's top strip must lie on a display: enough to grab
// it with the mouse.
constexpr int kReachablePixels = 32;
}  // namespace

bool IsOnSomeDisplay(const WindowPlacement& placement, std::span<const WindowPlacement> displays) {
  if (placement.width <= 0 || placement.height <= 0) return false;
  const int stripHeight = std::min(placement.height, kReachablePixels);
  for (const WindowPlacement& d : displays) {
    const int left = std::max(placement.x, d.x);
    const int right = std::min(placement.x + placement.width, d.x + d.width);
    const int top = std::max(placement.y, d.y);
    const int bottom = std::min(placement.y + stripHeight, d.y + d.height);
    // The strip's full height must fit on one display. On a 1920x1080 display at 0,0, an 800-wide
    // window at x 1888 overlaps by 32 and passes; at x 1900 (20), or at y -1 (31 rows), it fails.
    if (right - left >= std::min(placement.width, kReachablePixels) && bottom - top >= stripHeight)
      return true;
  }
  return false;
}

int WindowState::AddListener(std::function<void(const WindowEvent&)> listener) {
  listeners_.emplace_back(nextListenerId_, std::move(listener));
  return nextListenerId_++;
}

void WindowState::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Because the copy is walked, a listener removed mid-round is still called, and one added waits
// for the next event.
void WindowState::Tell(const WindowEvent& event) {
  // A listener may remove itself (or another) while it is told.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners)
    if (listener) listener(event);
}

void WindowState::ReportOpened(const WindowPlacement& placement, bool fullscreen) {
  hasWindow_ = true;
  placement_ = placement;
  fullscreen_ = fullscreen;
  minimized_ = false;
}

// Leaving fullscreen or minimised must be reported first, or the new placement is dropped.
void WindowState::ReportPlacement(const WindowPlacement& placement) {
  if (fullscreen_ || minimized_ || placement == placement_) return;
  placement_ = placement;
  Tell({WindowEventKind::Placed, placement, false});
}

void WindowState::ReportFullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  Tell({WindowEventKind::Fullscreen, placement_, on});
}

void WindowState::ReportMinimized(bool on) {
  if (on == minimized_) return;
  minimized_ = on;
  Tell({WindowEventKind::Minimized, placement_, on});
}

}  // namespace engine

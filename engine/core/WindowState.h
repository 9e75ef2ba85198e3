#pragma once
// The game's window as game code sees it, whether or not there is one: its
// place and size on the desktop, fullscreen, minimised, and the requests the
// game makes of it. The window backend reports into it and carries out the
// requests at its next frame; without a window (headless runs, tests) the
// requests are kept and nothing else happens.
//
//   auto& window = world.Service<WindowState>();
//   window.RequestFullscreen(true);
//   window.AddListener([](const WindowEvent& e) { ... });

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// A rectangle of the desktop in its coordinates (pixels, from the top left
// of the primary display).
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowPlacement&) const = default;
};

// Whether a window at `placement` can be reached on one of `displays`: a
// strip along its top (where the title bar is, to drag it) lies on a
// display by at least a small square.
bool IsOnSomeDisplay(const WindowPlacement& placement, std::span<const WindowPlacement> displays);

enum class WindowEventKind : std::int32_t {
  Placed = 0,      // moved or resized while windowed: `placement` is the new one
  Fullscreen = 1,  // entered or left fullscreen: `on`
  Minimized = 2,   // minimised (`on` true) or restored (false)
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Placed;
  WindowPlacement placement;
  bool on = false;
};

class WindowState final : public WorldService {
 public:
  explicit WindowState(World&) {}

  bool HasWindow() const { return hasWindow_; }
  bool Fullscreen() const { return fullscreen_; }
  bool Minimized() const { return minimized_; }
  // The last place and size while windowed (not fullscreen or minimised).
  const WindowPlacement& Placement() const { return placement_; }

  // Requests of the game, carried out by the window at its next frame.
  void RequestFullscreen(bool on) { fullscreenRequest_ = on; }
  // The size is always applied; the place only when it is on a display.
  void RequestPlacement(const WindowPlacement& placement) { placementRequest_ = placement; }

  // Called with each change reported by the window. Returns an id.
  int AddListener(std::function<void(const WindowEvent&)> listener);
  void RemoveListener(int id);

  // The window backend's side.
  void ReportOpened(const WindowPlacement& placement, bool fullscreen);
  void ReportClosed() { hasWindow_ = false; }
  void ReportPlacement(const WindowPlacement& placement);
  void ReportFullscreen(bool on);
  void ReportMinimized(bool on);
  std::optional<bool> TakeFullscreenRequest() { return std::exchange(fullscreenRequest_, {}); }
  std::optional<WindowPlacement> TakePlacementRequest() {
    return std::exchange(placementRequest_, {});
  }

 private:
  void Tell(const WindowEvent& event);

  bool hasWindow_ = false;
  bool fullscreen_ = false;
  bool minimized_ = false;
  WindowPlacement placement_;
  std::optional<bool> fullscreenRequest_;
  std::optional<WindowPlacement> placementRequest_;
  std::vector<std::pair<int, std::function<void(const WindowEvent&)>>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine

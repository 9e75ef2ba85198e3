#pragma once
// The system's events, as SDL reports them, turned into the engine's: the
// left mouse button is touch 0, touch-screen fingers are touches 1 and up,
// keys are named by their key name in lower case ("space", "r", "escape",
// "left shift"), focus and minimising become the application's focus and
// pause, and a close request quits the world.
//
// Window coordinates (points, from the top left) become screen pixels from
// the bottom left of the drawable surface.

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

union SDL_Event;

namespace engine {

class World;

class SdlInputBridge {
 public:
  static constexpr int kMaxFingers = 10;

  // The window's size in points and its drawable surface's in pixels.
  void SetSizes(glm::vec2 windowPoints, glm::vec2 drawablePixels);
  // Applies one event to the world. False when it was a request to quit
  // (the world has quit by then).
  bool Handle(const SDL_Event& event, World& world);

  bool minimized() const { return minimized_; }
  bool hasFocus() const { return focused_; }

 private:
  glm::vec2 FromWindow(float x, float y) const;
  glm::vec2 FromTouch(float x, float y) const;
  int FingerSlot(std::int64_t finger, bool claim);

  glm::vec2 window_{1.0f};
  glm::vec2 drawable_{1.0f};
  bool mouseDown_ = false;
  bool minimized_ = false;
  bool focused_ = true;
  std::array<std::int64_t, kMaxFingers> fingers_{};
  std::array<bool, kMaxFingers> fingerUsed_{};
};

}  // namespace engine

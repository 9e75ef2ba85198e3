/*
 * Translates SDL events into calls on the world and its Input service, and remembers just enough
 * to keep those calls paired: whether the mouse button is down, which finger holds which slot, and
 * the last pause and focus state sent. Handle is the entry point. It runs positions through
 * FromWindow or FromTouch, which rely on the sizes SetSizes stored last, so SetSizes has to follow
 * a change of window size.
 */
#include "engine/backend/SdlInput.h"

#include <SDL.h>

#include <cctype>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

std::string KeyName(SDL_Keycode key) {
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

void SdlInputBridge::SetSizes(glm::vec2 windowPoints, glm::vec2 drawablePixels) {
  // At least 1 each way: FromWindow divides by the window size, and a zero would give infinite or
  // NaN positions.
  window_ = glm::max(windowPoints, glm::vec2(1.0f));
  drawable_ = glm::max(drawablePixels, glm::vec2(1.0f));
}

glm::vec2 SdlInputBridge::FromWindow(float x, float y) const {
  // In an 800 x 600 window with a 1600 x 1200 surface the scale is 2, so (100, 50) becomes (200,
  // 1100).
  const glm::vec2 scale = drawable_ / window_;
  return {x * scale.x, drawable_.y - y * scale.y};
}

glm::vec2 SdlInputBridge::FromTouch(float x, float y) const {
  // Fingers come as fractions of the window.
  return {x * drawable_.x, (1.0f - y) * drawable_.y};
}

int SdlInputBridge::FingerSlot(std::int64_t finger, bool claim) {
  // Fingers already held are looked up first, so a finger keeps one slot for its whole touch. A
  // new one takes the lowest free slot, and only when `claim` is set.
  for (int i = 0; i < kMaxFingers; ++i)
    if (fingerUsed_[static_cast<size_t>(i)] && fingers_[static_cast<size_t>(i)] == finger) return i;
  if (!claim) return -1;
  for (int i = 0; i < kMaxFingers; ++i)
    if (!fingerUsed_[static_cast<size_t>(i)]) {
      fingerUsed_[static_cast<size_t>(i)] = true;
      fingers_[static_cast<size_t>(i)] = finger;
      return i;
    }
  return -1;  // more fingers than a hand has: ignored
}

bool SdlInputBridge::Handle(const SDL_Event& event, World& world) {
  Input& input = world.Service<Input>();
  switch (event.type) {
    case SDL_QUIT:
      world.Quit();
      return false;
    case SDL_MOUSEBUTTONDOWN:
      // Touch screens also send mouse events; the fingers are handled below.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      input.Press(
          0, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      // The press may have been cancelled by a loss of focus; its late release must not reach
      // Input as a second ending.
      if (!mouseDown_) break;
      mouseDown_ = false;
      input.Release(
          0, FromWindow(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      input.Move(
          0, FromWindow(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
      break;
    case SDL_FINGERDOWN: {
      const int slot = FingerSlot(event.tfinger.fingerId, true);
      // Slot 0 is touch 1, since touch 0 is the mouse.
      if (slot >= 0) input.Press(slot + 1, FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERMOTION: {
      const int slot = FingerSlot(event.tfinger.fingerId, false);
      if (slot >= 0) input.Move(slot + 1, FromTouch(event.tfinger.x, event.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      const int slot = FingerSlot(event.tfinger.fingerId, false);
      if (slot < 0) break;
      input.Release(slot + 1, FromTouch(event.tfinger.x, event.tfinger.y));
      // Freed once the release is sent, so that the next finger down can reuse this touch number.
      fingerUsed_[static_cast<size_t>(slot)] = false;
      break;
    }
    case SDL_KEYDOWN:
      // Holding a key makes SDL repeat the event; Input gets the first one only.
      if (!event.key.repeat) input.PressKey(KeyName(event.key.keysym.sym));
      break;
    case SDL_KEYUP:
      input.ReleaseKey(KeyName(event.key.keysym.sym));
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // Backgrounding and minimising share minimized_, so when both are reported for one change
      // the world hears a single pause.
      if (!minimized_) world.SendApplicationPause(true);
      minimized_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (minimized_) world.SendApplicationPause(false);
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!focused_) world.SendApplicationFocus(true);
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // A press held while the window loses focus will never see its
          // release: the system took it away.
          if (mouseDown_) input.Cancel(0);
          mouseDown_ = false;
          if (focused_) world.SendApplicationFocus(false);
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!minimized_) world.SendApplicationPause(true);
          minimized_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          if (minimized_) world.SendApplicationPause(false);
          minimized_ = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          world.Quit();
          return false;
        default:
          break;
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace engine

#pragma once
// A screen area that turns a press and release on it into a swipe (released
// further than MinimalSwipeLength from the press) or a press (released
// nearer than MaximumPressLength); a release in between is neither. Swipes
// go out on the tools' event bus and on ZoneSwiped, presses on ZonePressed.
// The area takes touches through a graphic on its object (an image, clear
// if need be).

#include <glm/vec2.hpp>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"
#include "game/core/VxEvents.h"

namespace game::Korvane::Tools {

class MMSwipeZone : public engine::UiBehaviour,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
  ENGINE_COMPONENT(MMSwipeZone)

  float MinimalSwipeLength = 50.0f;
  float MaximumPressLength = 10.0f;
  engine::UiEvent<const VxSwipeEvent&> ZoneSwiped;
  engine::UiEvent<> ZonePressed;
  // Off: a touch sliding onto the area presses it and one sliding off
  // releases it, as a finger on a touch screen would.
  bool MouseMode = false;

  // The gesture under way.
  glm::vec2 firstTouchPosition{0.0f};
  float angle = 0.0f;
  float length = 0.0f;
  glm::vec2 destination{0.0f};
  glm::vec2 deltaSwipe{0.0f};
  VxPossibleSwipeDirections swipeDirection = VxPossibleSwipeDirections::Right;

  template <typename F>
  static void Describe(F& f) {
    f.Add("MinimalSwipeLength", &MMSwipeZone::MinimalSwipeLength);
    f.Add("MaximumPressLength", &MMSwipeZone::MaximumPressLength);
    f.Add("MouseMode", &MMSwipeZone::MouseMode);
  }

  void OnPointerExit(engine::PointerEventData& data) override;
  void OnPointerEnter(engine::PointerEventData& data) override;
  virtual void Swipe();
  virtual void Press();
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;
  // Right below 45 degrees and from 315 on; Up from 45, Left from 135, Down
  // from 225.
  virtual VxPossibleSwipeDirections AngleToSwipeDirection(float angleDegrees) const;

  // Counter-clockwise from the screen's right to `delta`, 0 to 360 degrees.
  static float SwipeAngleOf(glm::vec2 delta);

 private:
  // A touch lifting over the area reports both its release and its leaving:
  // the gesture ends on whichever comes first.
  bool gestureOpen_ = false;
};

}  // namespace game::Korvane::Tools

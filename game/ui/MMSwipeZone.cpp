/*
 * Measures the straight line from where a touch began to where it ended and raises a swipe, a
 * press or nothing from its length. Down opens the gesture and up closes it. Unless MouseMode is
 * set, enter and exit are routed to the same two handlers.
 */
#include "game/ui/MMSwipeZone.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

namespace game::Korvane::Tools {

void MMSwipeZone::OnPointerExit(engine::PointerEventData& data) {
  if (!MouseMode) OnPointerUp(data);
}

void MMSwipeZone::OnPointerEnter(engine::PointerEventData& data) {
  if (!MouseMode) OnPointerDown(data);
}

void MMSwipeZone::Swipe() {
  const VxSwipeEvent swipe(swipeDirection, angle, length, firstTouchPosition, destination);
  VxEventManager::TriggerEvent(swipe);
  ZoneSwiped.Invoke(swipe);
}

void MMSwipeZone::Press() {
  ZonePressed.Invoke();
}

void MMSwipeZone::OnPointerDown(engine::PointerEventData& data) {
  firstTouchPosition = data.position;
  gestureOpen_ = true;
}

void MMSwipeZone::OnPointerUp(engine::PointerEventData& data) {
  if (!gestureOpen_) return;
  gestureOpen_ = false;
  destination = data.position;
  deltaSwipe = destination - firstTouchPosition;
  length = glm::length(deltaSwipe);
  if (length > MinimalSwipeLength) {
    // Angle and direction have to be set before Swipe(), which builds its event from the fields.
    angle = SwipeAngleOf(deltaSwipe);
    swipeDirection = AngleToSwipeDirection(angle);
    Swipe();
  }
  if (length < MaximumPressLength) Press();
}

VxPossibleSwipeDirections MMSwipeZone::AngleToSwipeDirection(float angleDegrees) const {
  if (angleDegrees < 45.0f || angleDegrees >= 315.0f) return VxPossibleSwipeDirections::Right;
  if (angleDegrees < 135.0f) return VxPossibleSwipeDirections::Up;
  if (angleDegrees < 225.0f) return VxPossibleSwipeDirections::Left;
  return VxPossibleSwipeDirections::Down;
}

float MMSwipeZone::SwipeAngleOf(glm::vec2 delta) {
  if (glm::length(delta) < 1e-15f) return 0.0f;
  // atan2 answers between -180 and 180 degrees. A delta of (0, -10) gives -90, which becomes 270
  // and so counts as Down.
  float degrees = glm::degrees(std::atan2(delta.y, delta.x));
  if (degrees < 0.0f) degrees += 360.0f;
  // A hair below zero comes back as 360 once added to; 360 is 0.
  return degrees >= 360.0f ? degrees - 360.0f : degrees;
}

}  // namespace game::Korvane::Tools

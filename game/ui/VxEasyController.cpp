/*
 * Follows touches with one set of fields and turns each finished one into at most one action on
 * the player. Update records where a touch began and how far it has moved, and at its end passes
 * the angle to ApplySwipe. ApplySwipe also reads the distances that the last Moved phase left in
 * the fields, so the two must run in that order.
 */
#include "game/ui/VxEasyController.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace game::Korvane::Tools {

void VxEasyController::Update() {
  const engine::Input* input = GetWorld().FindService<engine::Input>();
  if (!input) return;
  for (const engine::Touch& touch : input->touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        firstPosition = touch.position;
        lastPosition = touch.position;
        // A new touch measures from nothing: a tap after a swipe is no swipe.
        swipeDistanceX = 0.0f;
        swipeDistanceY = 0.0f;
        break;
      case engine::TouchPhase::Moved:
        lastPosition = touch.position;
        swipeDistanceX = std::abs(lastPosition.x - firstPosition.x);
        swipeDistanceY = std::abs(lastPosition.y - firstPosition.y);
        break;
      case engine::TouchPhase::Ended:
        // With x as the first argument the angle is measured from straight up: 50 pixels right and
        // 0 up gives 90. A tap gives 0, inside the up band, and only its zero distance keeps it
        // from lifting the player.
        ApplySwipe(glm::degrees(
            std::atan2(lastPosition.x - firstPosition.x, lastPosition.y - firstPosition.y)));
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled:
        break;
    }
  }
}

void VxEasyController::ApplySwipe(float angleDegrees) {
  engine::GameObject* target = player.Get();
  if (!target) return;
  engine::Transform& trans = target->GetTransform();
  if (angleDegrees > 60.0f && angleDegrees < 120.0f && swipeDistanceX > kMinimumSwipe)
    trans.Rotate({0.0f, kTurnDegrees, 0.0f});
  // Down straddles the seam where 180 meets -180, so it needs two ranges: 170 and -170 both count.
  // Angles between the bands, such as 45, do nothing.
  if ((angleDegrees > 150.0f || angleDegrees < -150.0f) && swipeDistanceY > kMinimumSwipe)
    trans.SetPosition(trans.position() - glm::vec3(0.0f, kLift, 0.0f));
  if (angleDegrees > -120.0f && angleDegrees < -60.0f && swipeDistanceX > kMinimumSwipe)
    trans.Rotate({0.0f, -kTurnDegrees, 0.0f});
  if (angleDegrees > -30.0f && angleDegrees < 30.0f && swipeDistanceY > kMinimumSwipe)
    trans.SetPosition(trans.position() + glm::vec3(0.0f, kLift, 0.0f));
}

}  // namespace game::Korvane::Tools

#pragma once
// A touch swipe test: swipes anywhere on the screen turn and lift a `player`
// object. A right swipe turns it 45 degrees about its vertical axis, a left
// one -45; an up swipe raises it 2 units, a down one lowers it 2. A swipe
// counts when it travels more than 40 pixels along its main axis and its
// angle (0 up, 90 right, -90 left, +-180 down) lies within 30 degrees of the
// axis.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game::Korvane::Tools {

class VxEasyController : public engine::Component {
  ENGINE_COMPONENT(VxEasyController)

  static constexpr float kMinimumSwipe = 40.0f;  // pixels along the swipe's axis
  static constexpr float kTurnDegrees = 45.0f;
  static constexpr float kLift = 2.0f;

  engine::Handle<engine::GameObject> player;

  // The touch being followed.
  glm::vec2 firstPosition{0.0f};
  glm::vec2 lastPosition{0.0f};
  float swipeDistanceX = 0.0f;
  float swipeDistanceY = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("player", &VxEasyController::player);
  }

  // What a finished swipe does to the player, by its angle (atan2 of x over
  // y, degrees) and the distances it travelled.
  void ApplySwipe(float angleDegrees);

 protected:
  void Update() override;
};

}  // namespace game::Korvane::Tools

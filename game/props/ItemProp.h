#pragma once
// A reward icon that flies across the screen to its counter: a cash note to
// the cash figure, a key to the key mark. It pops out a little way from where
// it appears (unless told not to), waits, then speeds up frame by frame
// towards its destination while shrinking or growing to its target size,
// drifting sideways along `animationCurve` on the way, and calls back once it
// has arrived.
//
//   icon.MoveTween(sprite, keyMark, centre, {160, 160}, {70, 70}, 1.0f, 0.2f,
//                  [] { /* the counter ticks up */ });
//
// Positions are world positions, which on a screen-space canvas are screen
// pixels.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class ItemProp : public engine::Component {
  ENGINE_COMPONENT(ItemProp)

  // The pop before the flight: a scale punch and a hop to a random point
  // this far from the start on each axis.
  static constexpr float kPopScale = 0.5f;
  static constexpr float kPopTime = 0.35f;
  static constexpr float kHopRange = 150.0f;
  static constexpr float kHopTime = 0.25f;
  // What the flight's speed gains every frame: it starts at rest and
  // accelerates towards the counter.
  static constexpr float kSpeedGain = 0.12f;

  engine::Handle<engine::Image> icon;
  engine::Handle<engine::RectTransform> imageRectTrans;  // sized over the flight
  // Added to the x coordinate along the way, by the share of the flight done.
  engine::Curve animationCurve;
  glm::vec3 destination{0.0f};
  glm::vec3 start{0.0f};
  glm::vec2 targetSizeDelta{0.0f};
  float duration = 1.0f;
  std::function<void()> CallBack;
  float delay = 0.0f;
  bool moveRandomPost = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("icon", &ItemProp::icon);
    f.Add("imageRectTrans", &ItemProp::imageRectTrans);
    f.Add("animationCurve", &ItemProp::animationCurve);
    f.Add("duration", &ItemProp::duration);
    f.Add("delay", &ItemProp::delay);
    f.Add("moveRandomPost", &ItemProp::moveRandomPost);
  }

  // Shows `sprite` on the icon, then flies as below.
  void MoveTween(std::shared_ptr<const engine::Sprite> sprite, const glm::vec3& target,
                 const glm::vec3& startPos, glm::vec2 startSizeDelta, glm::vec2 targetSize,
                 float flightTime, float delayTime, std::function<void()> callBack,
                 bool randomPost = true);
  // Puts the icon at startPos with startSizeDelta and flies it to `target`
  // in `flightTime` after `delayTime`; a flight under way is dropped.
  void MoveTween(const glm::vec3& target, const glm::vec3& startPos, glm::vec2 startSizeDelta,
                 glm::vec2 targetSize, float flightTime, float delayTime,
                 std::function<void()> callBack, bool randomPost = true);

  // The flight's own clock, for watching it.
  float Elapsed() const { return t_; }

 private:
  engine::Routine Fly();
  void Stop();

  float t_ = 0.0f;
  float g_ = 0.0f;
  engine::Tween pop_;
  engine::Tween hop_;
  engine::Tween size_;
};

}  // namespace game

#pragma once
// A flying icon (a coin, a key, a card) that pops up where it is made and
// flies to a target on a curved path, faster and faster:
//
//   1. with moveRandomPost, it pops in (scale 0 to 1.2 times its own in
//      0.2 s, back to its own in 0.1 s) and hops to a random point near the
//      start (x within 1.5, y within 1 units) in 0.2 s;
//   2. it waits `Delay` seconds;
//   3. it backs off 0.02 units away from the target in 0.2 s, and waits
//      out those 0.2 s;
//   4. it flies: each frame the clock t moves on by the frame time times a
//      speed that starts at 0 and grows by 0.12 a frame, and the icon stands
//      at progress p = t / duration of the straight line from where step 3
//      began to the target, pushed sideways by animationCurve(p). It lands
//      (at z 0) once t reaches `duration`, and CallBack runs.
//
//   icon.GetComponent<CurveMove>()->MoveTween(cashTargetTrans->position(), from, 0.6f,
//                                             0.1f * i, [this] { AddCash(); });
//
// The icon's object must be active when the flight starts.

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/ui/effects/FreshOnCopy.h"

namespace game {

class CurveMove : public engine::Component {
  ENGINE_COMPONENT(CurveMove)

  static constexpr float kPopSeconds = 0.2f;
  static constexpr float kSettleSeconds = 0.1f;
  static constexpr float kPopScale = 1.2f;
  static constexpr float kHopSeconds = 0.2f;
  static constexpr float kHopX = 1.5f;
  static constexpr float kHopY = 1.0f;
  static constexpr float kRecoil = 0.02f;
  static constexpr float kRecoilSeconds = 0.2f;
  static constexpr float kSpeedGrowth = 0.12f;  // per frame

  engine::Curve animationCurve;
  glm::vec3 destination{0.0f};
  glm::vec3 start{0.0f};
  float duration = 1.0f;
  // A copy of the icon starts without the original's callback.
  FreshOnCopy<std::function<void()>> CallBack;
  float Delay = 0.0f;
  bool moveRandomPost = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("animationCurve", &CurveMove::animationCurve);
    f.Add("duration", &CurveMove::duration);
    f.Add("Delay", &CurveMove::Delay);
    f.Add("moveRandomPost", &CurveMove::moveRandomPost);
  }

  // Puts the icon at `startPos` (world) and flies it to `Target` as above.
  // A flight under way gives way to the new one.
  void MoveTween(const glm::vec3& Target, const glm::vec3& startPos, float flightDuration,
                 float delayTime, std::function<void()> callBack = {}, bool randomPost = true);
  bool IsFlying() const { return flight_->IsRunning(); }

 private:
  engine::Routine Fly(glm::vec3 startPos);
  void KillTweens();

  FreshOnCopy<engine::RoutineHandle> flight_;
  FreshOnCopy<engine::Tween> pop_;
  FreshOnCopy<engine::Tween> hop_;
  FreshOnCopy<engine::Tween> recoil_;
};

}  // namespace game

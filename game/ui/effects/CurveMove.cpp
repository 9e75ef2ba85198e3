/*
 * Flies an icon to its target with one coroutine that hands the transform from step to step.
 * MoveTween clears whatever the previous flight left running, stores the settings in fields and
 * starts Fly, which reads them as it goes. Before each new step takes over the position, the tween
 * that was moving it is killed.
 */
#include "game/ui/effects/CurveMove.h"

#include <algorithm>
#include <utility>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"

namespace game {

void CurveMove::MoveTween(const glm::vec3& Target, const glm::vec3& startPos, float flightDuration,
                          float delayTime, std::function<void()> callBack, bool randomPost) {
  // The old routine and its tweens must end before the position is set, or they would go on moving
  // the icon away from startPos.
  StopRoutine(*flight_);
  KillTweens();
  GetTransform().SetPosition(startPos);
  destination = Target;
  duration = flightDuration;
  Delay = delayTime;
  CallBack = std::move(callBack);
  moveRandomPost = randomPost;
  flight_ = StartRoutine(Fly(startPos));
}

void CurveMove::KillTweens() {
  pop_->Kill();
  hop_->Kill();
  recoil_->Kill();
}

engine::Routine CurveMove::Fly(glm::vec3 startPos) {
  engine::Transform& trans = GetTransform();
  if (moveRandomPost) {
    const glm::vec3 scale = trans.localScale();
    trans.SetLocalScale(glm::vec3(0.0f));
    // The settling tween replaces the finished one in pop_, so KillTweens can reach it as well.
    pop_ = engine::TweenScale(trans, scale * kPopScale, kPopSeconds).OnComplete([this, scale] {
      pop_ = engine::TweenScale(GetTransform(), scale, kSettleSeconds);
    });
    engine::Random& random = GetWorld().GetRandom();
    const float x = random.Range(-kHopX, kHopX);
    const float y = random.Range(-kHopY, kHopY);
    hop_ = engine::TweenMove(trans, startPos + glm::vec3(x, y, 0.0f), kHopSeconds);
  }
  co_await engine::WaitForSeconds(Delay);

  // A Delay under 0.2 s cuts the hop short, and the flight then starts from wherever the icon
  // stands.
  hop_->Kill();
  start = trans.position();
  const glm::vec3 away = start - destination;
  const float awayLength = glm::length(away);
  // An icon already at its target has no direction to back away in, and dividing by the zero
  // length would spoil the position.
  if (awayLength > 0.0f)
    recoil_ = engine::TweenMove(trans, start + away / awayLength * kRecoil, kRecoilSeconds);
  co_await engine::WaitForSeconds(kRecoilSeconds);
  recoil_->Kill();

  float t = 0.0f;
  float speed = 0.0f;
  for (;;) {
    // The clock moves before the speed grows, so the first frame adds nothing, the second 0.12 of
    // a frame time and the third 0.24. At a steady 60 fps a duration of 0.6 takes about 25 steps.
    t += GetWorld().GetTime().deltaTime * speed;
    speed += kSpeedGrowth;
    // A flight of no time lands at once.
    const float p = duration > 0.0f ? t / duration : 1.0f;
    const float along = std::clamp(p, 0.0f, 1.0f);
    trans.SetPosition({glm::mix(start.x, destination.x, along) + animationCurve.Evaluate(p),
                       glm::mix(start.y, destination.y, along), 0.0f});
    // Tested after the icon is placed, so the last frame puts it at the end of the line.
    if (t >= duration) break;
    co_await engine::NextFrame{};
  }
  // The callback may start another flight of this icon: it runs last.
  if (*CallBack) {
    // The copy keeps the running function alive if it calls MoveTween, which overwrites CallBack.
    const std::function<void()> callBack = *CallBack;
    callBack();
  }
}

}  // namespace game

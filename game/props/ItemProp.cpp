/*
 * Flies an icon to its target on a clock that gains speed each frame, then calls back. Both
 * MoveTween forms lead to the one that stores the flight in members and starts Fly, which reads
 * them as it runs. Tweens do the pop, hop and resize, while Fly sets the position itself.
 */
#include "game/props/ItemProp.h"

#include <glm/common.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UiTweens.h"

namespace game {

void ItemProp::MoveTween(std::shared_ptr<const engine::Sprite> sprite, const glm::vec3& target,
                         const glm::vec3& startPos, glm::vec2 startSizeDelta, glm::vec2 targetSize,
                         float flightTime, float delayTime, std::function<void()> callBack,
                         bool randomPost) {
  if (engine::Image* image = icon.Get()) image->SetSprite(std::move(sprite));
  MoveTween(target, startPos, startSizeDelta, targetSize, flightTime, delayTime,
            std::move(callBack), randomPost);
}

void ItemProp::MoveTween(const glm::vec3& target, const glm::vec3& startPos,
                         glm::vec2 startSizeDelta, glm::vec2 targetSize, float flightTime,
                         float delayTime, std::function<void()> callBack, bool randomPost) {
  // Otherwise the old routine and tweens would go on moving the same icon. The dropped flight's
  // callback is not run.
  Stop();
  engine::GameObject& self = GetGameObject();
  if (!self.activeSelf()) self.SetActive(true);
  GetTransform().SetPosition(startPos);
  if (engine::RectTransform* rect = imageRectTrans.Get()) rect->SetSizeDelta(startSizeDelta);
  destination = target;
  targetSizeDelta = targetSize;
  duration = flightTime;
  delay = delayTime;
  CallBack = std::move(callBack);
  moveRandomPost = randomPost;
  StartRoutine(Fly());
}

void ItemProp::Stop() {
  StopAllRoutines();
  pop_.Kill();
  hop_.Kill();
  size_.Kill();
}

engine::Routine ItemProp::Fly() {
  engine::Transform& trans = GetTransform();
  if (moveRandomPost) {
    pop_ = engine::PunchScale(trans, glm::vec3(kPopScale), kPopTime, engine::Swings{1}, 1.0f)
               .SetEase(engine::Ease::InQuad);
    engine::Random& random = GetWorld().GetRandom();
    const glm::vec3 offset(random.Range(-kHopRange, kHopRange), random.Range(-kHopRange, kHopRange),
                           0.0f);
    hop_ = engine::TweenMove(trans, trans.position() + offset, kHopTime)
               .SetEase(engine::Ease::OutQuad);
    // The pop outlasts the hop (0.35 s against 0.25 s), so the icon is at rest when its position
    // is taken as the start.
    co_await engine::WaitForSeconds(kPopTime);
  }
  start = trans.position();
  t_ = 0.0f;
  g_ = 0.0f;
  co_await engine::WaitForSeconds(delay);
  if (engine::RectTransform* rect = imageRectTrans.Get())
    size_ = engine::TweenSizeDelta(*rect, targetSizeDelta, duration).SetEase(engine::Ease::OutQuad);
  while (t_ < duration) {
    // The first frame adds nothing, the next ones 0.12, 0.24 and so on times the frame time. At 60
    // frames a second a duration of 1 is used up in 33 frames, a little over half a second.
    t_ += GetWorld().GetTime().deltaTime * g_;
    g_ += kSpeedGain;
    const float u = duration > 0.0f ? t_ / duration : 1.0f;
    glm::vec3 at = glm::mix(start, destination, std::clamp(u, 0.0f, 1.0f));
    // The curve must end at 0 for the icon to land on the target's x.
    at.x += animationCurve.Evaluate(u);
    at.z = 0.0f;
    trans.SetPosition(at);
    if (t_ < duration) co_await engine::NextFrame{};
  }
  // With no duration the loop above never runs, so the icon is placed here.
  if (duration <= 0.0f) trans.SetPosition(glm::vec3(destination.x, destination.y, 0.0f));
  // A copy, so that a callback which sends the icon off again cannot pull
  // the function out from under its own call.
  if (std::function<void()> done = CallBack) done();
}

}  // namespace game

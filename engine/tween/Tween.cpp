/*
 * Turns calls on a tween handle into reads and writes of the slot that holds the tween's state.
 * Each query or setter gets the manager through the shared link, then looks the slot up by index
 * and generation; if either step gives null, queries return false or zero and setters change
 * nothing. Setters only store fields, which the manager's tween step picks up later. Killing and
 * completing go through the manager, since they can run callbacks and free slots. The free
 * functions at the end hand new tweens to the world's manager.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Not a pure read: Find kills a tween whose target is gone, which can destroy its callbacks and
// their captured state.
bool Tween::IsActive() const {
  TweenManager* manager = Manager();
  return manager && manager->Find(index_, generation_);
}

// A tween still waiting out its delay counts as playing, since only the paused flag is tested.
bool Tween::IsPlaying() const {
  TweenManager* manager = Manager();
  const auto* slot = manager ? manager->Find(index_, generation_) : nullptr;
  return slot && !slot->paused;
}

float Tween::Elapsed(bool includeLoops) const {
  TweenManager* manager = Manager();
  const auto* slot = manager ? manager->Find(index_, generation_) : nullptr;
  if (!slot) return 0.0f;
  const double loops = includeLoops ? static_cast<double>(slot->completedLoops) : 0.0;
  // With 2-second loops, 3 of them done and the play head at 0.5, this gives 6.5, or 0.5 without
  // loops. The sum is done in double and narrowed last.
  return static_cast<float>(loops * slot->duration + slot->position);
}

float Tween::Duration(bool includeLoops) const {
  TweenManager* manager = Manager();
  const auto* slot = manager ? manager->Find(index_, generation_) : nullptr;
  if (!slot) return 0.0f;
  if (!includeLoops) return slot->duration;
  if (slot->loops < 0) return std::numeric_limits<float>::infinity();
  return slot->duration * static_cast<float>(slot->loops);
}

int Tween::CompletedLoops() const {
  TweenManager* manager = Manager();
  const auto* slot = manager ? manager->Find(index_, generation_) : nullptr;
  if (!slot) return 0;
  // The slot counts in 64 bits because endless loops have no upper bound, so the count is capped
  // before narrowing to int.
  return static_cast<int>(
      std::min<std::int64_t>(slot->completedLoops, std::numeric_limits<int>::max()));
}

Tween Tween::SetEase(Ease ease) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) slot->ease = ease;
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Once started, the delay is no longer consulted, so later changes are dropped. Negative delays
  // become 0.
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_); slot && !slot->started)
      slot->delay = std::max(0.0f, seconds);
  return *this;
}

Tween Tween::SetLoops(int count, LoopType type) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) {
      // Stores -1 for any negative count and at least 1 otherwise: -5 becomes -1, 0 becomes 1, 4
      // stays 4.
      slot->loops = count < 0 ? -1 : std::max(1, count);
      slot->loopType = type;
    }
  return *this;
}

Tween Tween::SetUpdate(bool realTime) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) slot->realTime = realTime;
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  // Begin adds the start value into the end value once, so the flag must be set before then: start
  // 3 and end 2 finish at 5.
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_); slot && !slot->started)
      slot->relative = relative;
  return *this;
}

Tween Tween::SetTarget(GameObject& target) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) {
      slot->target = Handle<GameObject>(&target);
      // Tells a tween that never had a target from one whose target was destroyed; only the latter
      // must stop.
      slot->hasTarget = true;
    }
  return *this;
}

Tween Tween::SetTarget(Component& target) const {
  // Sets the object first, so that Kill on the object finds this tween too.
  SetTarget(target.GetGameObject());
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) {
      slot->component = Handle<Component>(&target);
      slot->hasComponent = true;
    }
  return *this;
}

Tween Tween::SetWritesTo(Component& component) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) {
      // Kept apart from the target fields, so a later SetTarget cannot replace it.
      slot->written = Handle<Component>(&component);
      slot->hasWritten = true;
    }
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) slot->onUpdate = std::move(callback);
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) slot->onComplete = std::move(callback);
  return *this;
}

Tween Tween::Pause() const {
  // The step skips paused slots entirely, so a pending delay stops counting as well.
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) slot->paused = true;
  return *this;
}

Tween Tween::Play() const {
  if (TweenManager* manager = Manager())
    if (auto* slot = manager->Find(index_, generation_)) slot->paused = false;
  return *this;
}

void Tween::Kill(bool complete) const {
  TweenManager* manager = Manager();
  if (!manager) return;
  if (complete)
    manager->CompleteTween(index_, generation_);
  else
    manager->KillTween(index_, generation_);
}

void Tween::Complete() const {
  // Works on a tween still in its delay: the start value is read first, then the final value is
  // written.
  Kill(true);
}

Tween To(World& world, std::function<float()> getter, std::function<void(float)> setter,
         float endValue, float duration) {
  // The getter is not called here but when the tween starts. An empty getter or setter yields a
  // dead handle.
  return world.Tweens().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(World& world, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
         const glm::vec2& endValue, float duration) {
  return world.Tweens().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(World& world, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
         const glm::vec3& endValue, float duration) {
  return world.Tweens().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
         const glm::vec4& endValue, float duration) {
  return world.Tweens().To(std::move(getter), std::move(setter), endValue, duration);
}

Tween To(World& world, std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
         const glm::quat& endValue, float duration) {
  // The manager normalizes the end rotation before storing it.
  return world.Tweens().To(std::move(getter), std::move(setter), endValue, duration);
}

}  // namespace engine

#pragma once
// A handle to one tween, and the tweens of any value reached through a
// getter and a setter.
//
//   To(world, [&] { return volume; }, [&](float v) { volume = v; }, 0.0f, 0.5f)
//       .SetEase(Ease::InSine)
//       .OnComplete([&] { music.Stop(); });
//
// A tween reads its start value when it starts (after its delay), then
// writes the eased value every tween step until its time and loops are
// used up; then it writes the end value, calls OnComplete and is gone. A
// tween of zero seconds does all that in its first step. The ease is
// Ease::OutQuad unless set. A tween started before the frame's tween step
// runs in it; one started during the step (from a callback) first runs in
// the next frame's.
//
// The handle is cheap to copy. It reads as dead (IsActive() false, every
// call a no-op) once its tween has completed or been killed, once the
// tween's target object (or target component) is destroyed, and once the
// world that ran it is gone. Set-up calls return the handle so that they chain.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Ease.h"

namespace engine {

class Component;
class GameObject;
class TweenManager;
class World;

enum class LoopType : std::uint8_t {
  Restart,  // every loop runs from the start value to the end value
  Yoyo,     // odd loops run forward, even loops back (the curve mirrored in time)
};

namespace detail {
// Shared by a manager and every handle it gave out; cleared when the manager
// goes, so that a handle never points at freed memory.
struct TweenLink {
  TweenManager* manager = nullptr;
};
}  // namespace detail

class Tween {
 public:
  // A handle to nothing: reads as dead.
  Tween() = default;

  // Running, waiting out its delay or paused.
  bool IsActive() const;
  // Active and not paused.
  bool IsPlaying() const;
  // Seconds played, not counting the delay; with includeLoops the loops
  // already done count too. 0 for a dead tween.
  float Elapsed(bool includeLoops = true) const;
  // One loop's seconds, or with includeLoops all loops' (infinity for
  // endless loops). 0 for a dead tween.
  float Duration(bool includeLoops = true) const;
  // Loops finished so far.
  int CompletedLoops() const;

  Tween SetEase(Ease ease) const;
  // Seconds to wait before starting; no effect once the tween has started.
  Tween SetDelay(float seconds) const;
  // `count` plays in all (0 and 1 mean one), -1 for endless.
  Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
  // With realTime the tween runs on real seconds and ignores the time scale.
  Tween SetUpdate(bool realTime) const;
  // The end value becomes start + end (for rotations: the end rotation
  // applied after the start). No effect once the tween has started.
  Tween SetRelative(bool relative = true) const;
  // Ties the tween to an object: it stops, without touching anything, once
  // the object is destroyed, and TweenManager::Kill(object) kills it.
  // Transform tweens are tied to their transform's object already; setting
  // another target changes what Kill(object) finds, and the tween then stops
  // when either object is destroyed.
  Tween SetTarget(GameObject& target) const;
  // Ties the tween to a component: its object becomes the target (as above),
  // and the tween also stops, without touching anything, once the component
  // alone is destroyed.
  Tween SetTarget(Component& target) const;
  // The component the tween's accessors read and write through: the tween
  // stops, without touching anything, once it is destroyed, whatever target
  // is set before or after. Accessors that hold a plain pointer to it (which,
  // unlike a handle, fits in their own storage) are then always safe.
  Tween SetWritesTo(Component& component) const;
  // Called after every value the tween writes.
  Tween OnUpdate(std::function<void()> callback) const;
  // Called once, after the end value is written; the tween is already dead
  // while it runs.
  Tween OnComplete(std::function<void()> callback) const;
  Tween Pause() const;
  Tween Play() const;

  // Stops the tween where it is, or with `complete` jumps to the end value
  // and calls OnComplete first.
  void Kill(bool complete = false) const;
  // Jumps to the end of the last loop (the end value, or the start value
  // after an even number of yoyo loops; endless loops end on the end value),
  // calls OnUpdate and OnComplete, and kills the tween.
  void Complete() const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.link_ == b.link_ && a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  friend class TweenManager;
  Tween(std::shared_ptr<detail::TweenLink> link, std::uint32_t index, std::uint32_t generation)
      : link_(std::move(link)), index_(index), generation_(generation) {}
  TweenManager* Manager() const { return link_ ? link_->manager : nullptr; }

  std::shared_ptr<detail::TweenLink> link_;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// Tweens of a value from whatever `getter` reads when the tween starts to
// `endValue` over `duration` seconds. Rotations take the short way (slerp);
// a colour is an RGBA glm::vec4.
Tween To(World& world, std::function<float()> getter, std::function<void(float)> setter,
         float endValue, float duration);
Tween To(World& world, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
         const glm::vec2& endValue, float duration);
Tween To(World& world, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
         const glm::vec3& endValue, float duration);
Tween To(World& world, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
         const glm::vec4& endValue, float duration);
Tween To(World& world, std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
         const glm::quat& endValue, float duration);

}  // namespace engine

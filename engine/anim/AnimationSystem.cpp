/*
 * Ticks enabled animators once per frame from a hook on the world's animation phase. Removal only
 * empties an animator's slot, so the index loop in Run stays valid while handlers add or remove
 * animators, and empty slots are erased once the loop has ended.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
  animators_.reserve(256);
  hookId_ = world_.AddHook(FramePhase::Animation, [this] { Run(); });
}

AnimationSystem::~AnimationSystem() {
  world_.RemoveHook(hookId_);
}

int AnimationSystem::AnimatorCount() const {
  int n = 0;
  for (const auto& a : animators_)
    if (a) ++n;
  return n;
}

void AnimationSystem::Add(Animator& animator) {
  // A second Add of the same animator is ignored, so it can't tick twice in a frame.
  for (const auto& a : animators_)
    if (a.Get() == &animator) return;
  animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  for (auto& a : animators_)
    if (a.Get() == &animator) {
      a.Reset();
      hasHoles_ = true;
    }
}

void AnimationSystem::Run() {
  // By index: event handlers may enable animators (growing the list) or
  // disable them (leaving holes) while this runs.
  for (size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].Get();
    if (!a) {
      hasHoles_ = true;
      continue;
    }
    if (a->IsActiveAndEnabled()) a->Tick();
  }
  if (hasHoles_) {
    std::erase_if(animators_, [](const Handle<Animator>& a) { return a.IsEmpty(); });
    hasHoles_ = false;
  }
}

}  // namespace engine

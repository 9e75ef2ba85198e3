#pragma once
// The world's animation module: updates every enabled animator in the
// frame's animation step, in the order they were enabled.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

class Animator;

class AnimationSystem final : public WorldService {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  int AnimatorCount() const;

 private:
  friend class Animator;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Run();

  World& world_;
  int hookId_ = 0;
  // Handles, so an animator freed without being disabled leaves an empty
  // entry rather than a dangling one.
  std::vector<Handle<Animator>> animators_;
  bool hasHoles_ = false;
};

}  // namespace engine

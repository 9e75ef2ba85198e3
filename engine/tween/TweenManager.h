#pragma once
// Runs every tween of a world in the frame's tween step.

namespace engine {

class World;

class TweenManager {
 public:
  explicit TweenManager(World& world);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The frame's tween step.
  void Update();
  // Kills every tween, completing them first when `complete`.
  void KillAll(bool complete);

 private:
  World* world_;
};

}  // namespace engine

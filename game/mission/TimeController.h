#pragma once
// The slow-motion moment when the last enemy of a group dies, and the
// player's way of cutting it short.

#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"

namespace game {

class TimeController : public Singleton<TimeController> {
  ENGINE_COMPONENT(TimeController)

  // From the start of a moment until the time scale is back at 1.
  bool isSlowMotion = false;

  // Slows the game to `targetScale` over `duration` seconds of game time,
  // holds `holdTime` seconds of real time, and returns to 1 over `duration`.
  void DoSlowMotion(float targetScale, float duration, float holdTime, bool canKillTween);
  // Cuts the slowing phase short when the moment allows it.
  void DoKillSlowMotion();

  // Every change of the time scale also sets the physics step to
  // 0.02 / scale, so that fewer physics steps run while the game is slowed.
  static void SetTimeScale(engine::World& world, float scale);

 protected:
  // A scene starts at full speed: a time scale left behind by the scene
  // before (a bullet camera's crawl at the end of a training mission, which
  // reloads its scene) is undone.
  void OnRegistration() override;
  // A moment still under way when the controller goes (its scene unloaded,
  // as the training missions reload theirs) would never return: the game is
  // put back to full speed.
  void OnDestroy() override;

 private:
  bool canKillTween_ = false;
  engine::Tween slowDown_;
};

}  // namespace game

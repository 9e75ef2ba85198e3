#pragma once
// The mission's reticle: one crosshair widget shown at a time, as the
// player's state asks, and the hit marker that flashes when a bullet hurts
// something.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Singleton.h"
#include "game/mission/FightLinks.h"
#include "game/weapons/Crosshair.h"

namespace game {

class CrosshairControl final : public Singleton<CrosshairControl>, public ICrosshairs {
  ENGINE_COMPONENT(CrosshairControl)

  // Seconds the hit marker stays fully visible after the last hit, then
  // takes to fade.
  static constexpr float kHitHold = 0.5f;
  static constexpr float kHitFade = 0.5f;

  engine::Handle<engine::CanvasGroup> hitCrosshairImg;
  // In the order of the indices of ICrosshairs.
  std::vector<engine::Handle<Crosshair>> crosshairs;
  engine::Handle<Crosshair> currentCrosshair;

  template <typename F>
  static void Describe(F& f) {
    f.Add("hitCrosshairImg", &CrosshairControl::hitCrosshairImg);
    f.Add("crosshairs", &CrosshairControl::crosshairs);
  }

  void ChangeCrosshair(std::int32_t index) override;
  void ToggleCrossHair(bool active) override;
  void OnShoot() override;
  void GetHitCrosshair() override;

 protected:
  void OnRegistration() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  engine::RoutineHandle hitFade_;
};

}  // namespace game

#pragma once
// The rocket launcher at a rocket point: one rocket at a time, shown on the
// launcher while loaded, fired at the aim point at most every 2 s.

#include "game/weapons/BaseWeaponControl.h"

namespace game {

class RocketControl : public BaseWeaponControl {
  ENGINE_COMPONENT(RocketControl)

  static constexpr float kShootDelay = 2.0f;
  static constexpr float kStartDelay = 0.35f;

  engine::Handle<engine::GameObject> goRocketProjectile;  // the loaded rocket's model

  RocketControl() { type = WeaponType::Rocket; }

  template <typename F>
  static void Describe(F& f) {
    BaseWeaponControl::Describe(f);
    f.Add("goRocketProjectile", &RocketControl::goRocketProjectile);
  }

  // One rocket, shown on the launcher; the HUD has no count for it.
  void ReloadAmmo() override;
  bool Shooting() override;
  // Fires the rocket at `direction`, which for the launcher is the aim point.
  void DrawShoot(const glm::vec3& direction) override;
  void PlayMuzzleEffect() override { PlayMuzzleFlash(EffectType::RocketMuzzleFlash); }
  float GetShootDelay() const override { return kShootDelay; }
  float StartDelay() const override { return kStartDelay; }

 protected:
  // The launcher stands loaded in the level; it owns no weapon record.
  void OnStart() override {}
};

}  // namespace game

#pragma once
// The shotgun: a shell of pellets, each with its own cone, tracer and hit
// check, sharing the shell's damage.

#include <cstdint>

#include "game/weapons/BaseWeaponControl.h"

namespace game {

class ShotGunControl : public BaseWeaponControl {
  ENGINE_COMPONENT(ShotGunControl)

  std::int32_t bulletsPerShot = 8;

  ShotGunControl() { type = WeaponType::ShotGun; }

  template <typename F>
  static void Describe(F& f) {
    BaseWeaponControl::Describe(f);
    f.Add("bulletsPerShot", &ShotGunControl::bulletsPerShot);
  }

  bool Shooting() override;
  void PlayMuzzleEffect() override { PlayMuzzleFlash(EffectType::ShotGunMuzzleFlash); }
  // What one pellet carries: the shell's damage split, in whole points.
  std::int32_t PelletDamage() const;

 protected:
  void DelayCheckDame(const HitCheck& check) override;
};

}  // namespace game

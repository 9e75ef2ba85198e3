#pragma once
// The fixed machine gun at a machine-gun point: shoots as the SMG does, with
// its own flash; its swivelling assembly is what the machine-gun camera
// follows.

#include "game/weapons/BaseWeaponControl.h"

namespace game {

class MachinegunControl : public BaseWeaponControl {
  ENGINE_COMPONENT(MachinegunControl)

  engine::Handle<engine::GameObject> gunAssemblyTrans;

  MachinegunControl() { type = WeaponType::Machinegun; }

  template <typename F>
  static void Describe(F& f) {
    BaseWeaponControl::Describe(f);
    f.Add("gunAssemblyTrans", &MachinegunControl::gunAssemblyTrans);
  }

  void PlayMuzzleEffect() override { PlayMuzzleFlash(EffectType::MachinegunMuzzleFlash); }
};

}  // namespace game

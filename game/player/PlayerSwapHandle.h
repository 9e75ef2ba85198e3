#pragma once
// The second weapon: parked in a holster socket, swapped in by the holster
// and equip animations, whose events arrive here.

#include <string_view>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class BaseWeaponControl;
class PlayerIK;
class PlayerShootController;
struct WeaponInGameData;

class PlayerSwapHandle : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT(PlayerSwapHandle)

  static constexpr float kGripTime = 0.5f;

  engine::Handle<PlayerIK> playerIK;
  engine::Handle<engine::GameObject> LeftParentTrans;
  engine::Handle<engine::GameObject> RightGunParentTrans;
  engine::Handle<BaseWeaponControl> LeftWeaponControl;
  engine::Handle<BaseWeaponControl> RightWeaponControl;

  template <typename F>
  static void Describe(F& f) {
    f.Add("playerIK", &PlayerSwapHandle::playerIK);
    f.Add("LeftParentTrans", &PlayerSwapHandle::LeftParentTrans);
    f.Add("RightGunParentTrans", &PlayerSwapHandle::RightGunParentTrans);
  }

  // The mission's second weapon, parked in the right socket.
  void SpawmWeapon(const WeaponInGameData& data);
  void OnHolsterStart();
  void OnHolster();
  // The state machine, 0.5 s after the holster started.
  void SwapWeapon();
  void OnEquip();
  void OnEquipEnd();

  void OnAnimationEvent(std::string_view name, const engine::AnimationEvent& event) override;

 private:
  PlayerShootController* Shooter() const;
  void TakeInHand(BaseWeaponControl& weapon);
};

}  // namespace game

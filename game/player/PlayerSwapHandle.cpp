/*
 * Exchanges the weapon in hand with the one in a holster slot. OnHolster parks the outgoing
 * weapon, SwapWeapon makes the other one current, OnEquip moves its model to the hand, and
 * OnEquipEnd restores the grip and reports the end of the swap. SwapWeapon must fall between
 * OnHolster and OnEquip, since both act on whatever the shooter holds at that moment. A slot keeps
 * its weapon while that weapon is in hand, so each weapon returns to its own side.
 */
#include "game/player/PlayerSwapHandle.h"

#include "engine/core/World.h"
#include "game/data/GameDataSave.h"
#include "game/mission/FightLinks.h"
#include "game/player/PlayerIK.h"
#include "game/player/PlayerShootController.h"

namespace game {

void PlayerSwapHandle::OnAnimationEvent(std::string_view name,
                                        const engine::AnimationEvent& event) {
  static const engine::AnimationEventTable<PlayerSwapHandle> table{
      {"OnHolsterStart", &PlayerSwapHandle::OnHolsterStart},
      {"OnHolster", &PlayerSwapHandle::OnHolster},
      {"OnEquip", &PlayerSwapHandle::OnEquip},
      {"OnEquipEnd", &PlayerSwapHandle::OnEquipEnd}};
  table.Dispatch(*this, name, event);
}

PlayerShootController* PlayerSwapHandle::Shooter() const {
  return GetGameObject().GetComponentInParent<PlayerShootController>();
}

// Filling the right slot leaves the left one free for the main weapon's first holstering. If
// creation fails, the slot keeps what it had.
void PlayerSwapHandle::SpawmWeapon(const WeaponInGameData& data) {
  if (BaseWeaponControl* weapon = InstantiateWeapon(GetWorld(), data.ID, RightGunParentTrans.Get()))
    RightWeaponControl = weapon;
}

void PlayerSwapHandle::OnHolsterStart() {
  if (PlayerIK* ik = playerIK.Get()) {
    // Killed first, because a running fade would overwrite the zero. The weight drops at once
    // here, with no fade.
    ik->leftHandTween.Kill();
    ik->leftHandIKWeight = 0.0f;
  }
}

void PlayerSwapHandle::OnHolster() {
  PlayerShootController* shooter = Shooter();
  BaseWeaponControl* inHand = shooter ? shooter->currentWeaponControl.Get() : nullptr;
  if (!inHand) return;
  // A weapon goes to the left slot if that is free or already its own, otherwise to the right
  // under the same test. With the second weapon on the right, the main one is parked left at the
  // first swap, and the second goes back right at the next.
  if (!LeftWeaponControl || LeftWeaponControl.Get() == inHand) {
    AttachAtOrigin(inHand->GetGameObject(), LeftParentTrans.Get());
    LeftWeaponControl = inHand;
  } else if (!RightWeaponControl || RightWeaponControl.Get() == inHand) {
    AttachAtOrigin(inHand->GetGameObject(), RightGunParentTrans.Get());
    RightWeaponControl = inHand;
  }
}

// Changes only which weapon counts as held and where the left hand will grip; the model stays in
// its holster until OnEquip.
void PlayerSwapHandle::TakeInHand(BaseWeaponControl& weapon) {
  if (PlayerShootController* shooter = Shooter()) shooter->currentWeaponControl = &weapon;
  if (PlayerIK* ik = playerIK.Get()) ik->leftHandIKTarget = weapon.leftHandIKTarget;
}

void PlayerSwapHandle::SwapWeapon() {
  PlayerShootController* shooter = Shooter();
  // Read once, before either slot is tried. After the left weapon is taken, the right one is still
  // compared with the weapon that was in hand at the start, so it is not taken straight back.
  const BaseWeaponControl* inHand = shooter ? shooter->currentWeaponControl.Get() : nullptr;
  if (BaseWeaponControl* left = LeftWeaponControl.Get(); left && left != inHand) TakeInHand(*left);
  if (BaseWeaponControl* right = RightWeaponControl.Get(); right && right != inHand)
    TakeInHand(*right);
}

void PlayerSwapHandle::OnEquip() {
  PlayerShootController* shooter = Shooter();
  BaseWeaponControl* inHand = shooter ? shooter->currentWeaponControl.Get() : nullptr;
  // inHand is non-null only when shooter is, so the socket can be read without another check.
  if (inHand) AttachAtOrigin(inHand->GetGameObject(), shooter->weaponContainerTrans.Get());
}

// The player is told as the grip starts to return, not when the fade of kGripTime seconds is over.
void PlayerSwapHandle::OnEquipEnd() {
  if (PlayerIK* ik = playerIK.Get()) ik->LeftHandIKWeight(1.0f, kGripTime);
  if (IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get()) player->OnEndSwap();
}

}  // namespace game

/*
 * Moves magazines about and refills the weapon as the reload animation's events arrive.
 * ReloadStart finds the magazine holder of the weapon in hand, and the dump, take and put steps
 * work on that stored holder. ReloadDump swaps the holder's magazine for a hidden copy, ReloadTake
 * shows the copy in the hand, and ReloadPut seats it in the weapon. The events must come in that
 * order; only ReloadEnd adds the ammunition.
 */
#include "game/player/PlayerReloadHandle.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/player/MagazinHandle.h"
#include "game/player/PlayerIK.h"
#include "game/player/PlayerShootController.h"

namespace game {

void PlayerReloadHandle::OnAnimationEvent(std::string_view name,
                                          const engine::AnimationEvent& event) {
  static const engine::AnimationEventTable<PlayerReloadHandle> table{
      {"ReloadStart", &PlayerReloadHandle::ReloadStart},
      {"ReloadDump", &PlayerReloadHandle::ReloadDump},
      {"ReloadTake", &PlayerReloadHandle::ReloadTake},
      {"ReloadPut", &PlayerReloadHandle::ReloadPut},
      {"ReloadEnd", &PlayerReloadHandle::ReloadEnd}};
  table.Dispatch(*this, name, event);
}

// The holder is fetched anew for each reload, since the weapon may have changed. Without a shooter
// or weapon it becomes null, which turns the next three steps into no-ops. The left hand is freed
// from the grip so that it can follow the animation.
void PlayerReloadHandle::ReloadStart() {
  const auto* shooter = GetGameObject().GetComponentInParent<PlayerShootController>();
  const BaseWeaponControl* weapon = shooter ? shooter->currentWeaponControl.Get() : nullptr;
  magazinHandle = weapon ? weapon->magazinHandle.Get() : nullptr;
  if (PlayerIK* ik = playerIK.Get()) ik->LeftHandIKWeight(0.0f, kReleaseTime);
}

void PlayerReloadHandle::ReloadDump() {
  MagazinHandle* handle = magazinHandle.Get();
  engine::GameObject* old = handle ? handle->goMagazin.Get() : nullptr;
  if (!old) return;
  // A hidden copy becomes the fresh magazine; the old one falls and stays.
  engine::GameObject& fresh = GetWorld().Instantiate(*old, old->GetParent());
  // The pose must be copied before the old magazine is detached, while its local values still
  // refer to the weapon.
  fresh.GetTransform().SetLocalPosition(old->GetTransform().localPosition());
  fresh.GetTransform().SetLocalRotation(old->GetTransform().localRotation());
  fresh.SetActive(false);
  old->SetParent(nullptr, true);
  // A second dump of an object that already has a body must not add another.
  if (!old->GetComponent<engine::Rigidbody>()) old->AddComponent<engine::Rigidbody>();
  // From here the holder means the copy, so ReloadTake and ReloadPut leave the fallen magazine
  // alone.
  handle->goMagazin = &fresh;
}

void PlayerReloadHandle::ReloadTake() {
  MagazinHandle* handle = magazinHandle.Get();
  engine::GameObject* magazine = handle ? handle->goMagazin.Get() : nullptr;
  if (!magazine) return;
  // Attached before it is shown, so it first appears in the hand and not at the weapon.
  AttachAtOrigin(*magazine, magazinTarget.Get());
  magazine->SetActive(true);
}

void PlayerReloadHandle::ReloadPut() {
  MagazinHandle* handle = magazinHandle.Get();
  engine::GameObject* magazine = handle ? handle->goMagazin.Get() : nullptr;
  // The holder's own object is the socket. A non-null magazine implies a non-null handle, so it
  // can be dereferenced here.
  if (magazine) AttachAtOrigin(*magazine, &handle->GetGameObject());
}

// The refill happens here and in no earlier step, so a reload cut short before this event gains no
// rounds from it. The grip returns over kGripTime.
void PlayerReloadHandle::ReloadEnd() {
  if (PlayerIK* ik = playerIK.Get()) ik->LeftHandIKWeight(1.0f, kGripTime);
  if (auto* shooter = GetGameObject().GetComponentInParent<PlayerShootController>())
    shooter->ReloadAmmo();
}

}  // namespace game

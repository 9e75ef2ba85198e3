/*
 * Creates weapon models, tracks the main weapon and the one in hand, and paces the fire. Weapons
 * come from InstantiateWeapon, which checks the id before it becomes a template path and seats the
 * model at its parent's origin. ShootDelay fires when the interval has run out, asks for a reload
 * when the magazine is empty and then sets the next interval, which Update counts down.
 * currentWeaponControl is what shooting and reloading act on; mainWeaponControl may be a different
 * weapon while another is in hand.
 */
#include "game/player/PlayerShootController.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "game/core/MessageManager.h"
#include "game/mission/FightLinks.h"

namespace game {

namespace {

// A weapon id names one file of content/Weapon: nothing that climbs out.
bool IsPlainName(std::string_view id) {
  // Single dots pass, so "rifle.v2" is accepted, while "../rifle", "a/b" and the empty id are
  // refused.
  return !id.empty() && id.find('/') == std::string_view::npos &&
         id.find('\\') == std::string_view::npos && id.find("..") == std::string_view::npos;
}

}  // namespace

// Position and rotation are reset after the parent changes, because both are relative to the new
// parent. Scale is not touched here.
void AttachAtOrigin(engine::GameObject& child, engine::GameObject* parent) {
  child.SetParent(parent, false);
  child.GetTransform().SetLocalPosition(glm::vec3(0.0f));
  child.GetTransform().SetLocalRotation(glm::identity<glm::quat>());
}

BaseWeaponControl* InstantiateWeapon(engine::World& world, std::string_view id,
                                     engine::GameObject* parent) {
  if (!IsPlainName(id)) {
    engine::Log::Warning("weapon id is not a content name: {}", id);
    return nullptr;
  }
  engine::GameObject* model =
      world.Service<engine::Templates>().Instantiate("Weapon/" + std::string(id), parent);
  if (!model) return nullptr;
  AttachAtOrigin(*model, parent);
  auto* weapon = model->GetComponent<BaseWeaponControl>();
  if (!weapon) engine::Log::Warning("weapon template has no weapon control: {}", id);
  return weapon;
}

// Both handles change together, and only once the weapon exists; a failed id leaves them as they
// were.
void PlayerShootController::SpawmMainWeapon(std::string_view id) {
  BaseWeaponControl* weapon = InstantiateWeapon(GetWorld(), id, weaponContainerTrans.Get());
  if (!weapon) return;
  currentWeaponControl = weapon;
  mainWeaponControl = weapon;
}

void PlayerShootController::ChangeMainWeapon(std::string_view id) {
  engine::Log::Error("{}", id);
  // The new weapon is created before the old one is hidden, so a bad id leaves the player armed as
  // before.
  BaseWeaponControl* weapon = InstantiateWeapon(GetWorld(), id, weaponContainerTrans.Get());
  if (!weapon) return;
  // Must come before the test below. If the old main weapon was in hand, hiding it makes the
  // current weapon inactive, and the new one takes its place; a different weapon in hand is still
  // active and stays.
  if (BaseWeaponControl* old = mainWeaponControl.Get()) old->GetGameObject().SetActive(false);
  mainWeaponControl = weapon;
  const BaseWeaponControl* current = currentWeaponControl.Get();
  if (!current || !current->GetGameObject().activeSelf()) currentWeaponControl = weapon;
}

// activeWeapon applies to the outgoing weapon, not to the new one, whose active state is left as
// it is. Passing null empties the hand.
void PlayerShootController::SetWeaponControl(BaseWeaponControl* weaponControl, bool activeWeapon) {
  if (BaseWeaponControl* current = currentWeaponControl.Get()) {
    current->GetGameObject().SetActive(activeWeapon);
    engine::Log::Info("{}", current->GetGameObject().GetName());
  }
  currentWeaponControl = weaponControl;
}

void PlayerShootController::ReloadAmmo() {
  if (BaseWeaponControl* current = currentWeaponControl.Get()) current->ReloadAmmo();
}

bool PlayerShootController::IsCanShoot() const {
  const BaseWeaponControl* current = currentWeaponControl.Get();
  return current && current->amountAmmo > 0;
}

// With no weapon in hand this returns false and asks for nothing. Each call with an empty magazine
// presses the reload button again.
bool PlayerShootController::CheckReLoad() {
  const BaseWeaponControl* current = currentWeaponControl.Get();
  if (!current || current->amountAmmo > 0) return false;
  if (IPlayerControls* controls = FightLinks::Of(GetWorld()).controls.Get())
    controls->OnClickReloadBtn();
  return true;
}

void PlayerShootController::ShootDelay(WeaponType /*weaponType*/) {
  BaseWeaponControl* weapon = currentWeaponControl.Get();
  // The order matters: the reload check has a side effect and runs only after the interval is
  // over.
  if (!weapon || _shootDelay > 0.0f || CheckReLoad()) return;
  // A shot the weapon refuses costs no interval and gives no crosshair kick or message.
  if (!weapon->Shooting()) return;
  if (ICrosshairs* crosshairs = FightLinks::Of(GetWorld()).crosshairs.Get()) crosshairs->OnShoot();
  _shootDelay = weapon->GetShootDelay();
  // Checked again after the shot, so the last round starts the reload at once instead of on the
  // next attempt.
  CheckReLoad();
  // Rockets are not bullets: the battle pass counts only these.
  if (weapon->type != WeaponType::Rocket)
    if (MessageManager* bus = RegisteredIn<MessageManager>(&GetWorld()))
      bus->SendMessage(Message(VellMessageType::OnShoot));
}

void PlayerShootController::Update() {
  // May end slightly below zero, which the test in ShootDelay accepts. The remainder is not
  // carried over, so intervals round up to whole frames: 0.1 s at 0.016 s a frame takes 7 frames.
  if (_shootDelay > 0.0f) _shootDelay -= GetWorld().GetTime().deltaTime;
}

}  // namespace game

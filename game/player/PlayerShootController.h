#pragma once
// Which weapon the player holds and when its next shot may fire.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/GameEnums.h"
#include "game/weapons/BaseWeaponControl.h"

namespace game {

// A new weapon from "Weapon/<id>" under `parent`, at its origin, unrotated;
// null (after a log line) for an id that is not a plain name, a missing
// template or one without a weapon control.
BaseWeaponControl* InstantiateWeapon(engine::World& world, std::string_view id,
                                     engine::GameObject* parent);

// Puts `child` under `parent` at the parent's origin, unrotated.
void AttachAtOrigin(engine::GameObject& child, engine::GameObject* parent);

class PlayerShootController : public engine::Component {
  ENGINE_COMPONENT(PlayerShootController)

  engine::Handle<BaseWeaponControl> currentWeaponControl;
  engine::Handle<BaseWeaponControl> mainWeaponControl;
  engine::Handle<engine::GameObject> weaponContainerTrans;  // the hand socket
  float _shootDelay = 0.0f;                                 // seconds until the next shot may fire
  float handStability = 50.0f;  // the soldier's stat; the crosshair reads it

  template <typename F>
  static void Describe(F& f) {
    f.Add("currentWeaponControl", &PlayerShootController::currentWeaponControl);
    f.Add("mainWeaponControl", &PlayerShootController::mainWeaponControl);
    f.Add("weaponContainerTrans", &PlayerShootController::weaponContainerTrans);
    f.Add("handStability", &PlayerShootController::handStability);
  }

  void SpawmMainWeapon(std::string_view id);
  // A trial weapon replaces the main one; it is in hand at once unless the
  // player holds another weapon now.
  void ChangeMainWeapon(std::string_view id);
  void SetWeaponControl(BaseWeaponControl* weaponControl, bool activeWeapon);
  void ReloadAmmo();
  bool IsCanShoot() const;
  // An empty magazine asks the HUD for a reload; true then.
  bool CheckReLoad();
  // Fires the weapon in hand when its interval has run out and it has a
  // round; called every frame while the player may shoot.
  void ShootDelay(WeaponType weaponType);

 protected:
  void Update() override;
};

}  // namespace game

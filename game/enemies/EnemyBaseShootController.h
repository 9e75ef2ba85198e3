#pragma once
// The hands of an enemy soldier: the weapon model of the soldier's kind,
// taken from the resource catalogue and held in the weapon container (the
// right hand), how soon after leaning out it fires and how often. At death
// the template's OnDead list may call "DropWeapon": the weapon falls free.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/GameEnums.h"
#include "game/enemies/EnemyBaseWeaponControl.h"
#include "game/props/PropActions.h"

namespace game {

class EnemyBaseShootController : public engine::Component, public IPropCall {
  ENGINE_COMPONENT(EnemyBaseShootController)

  // The upward push a dropped weapon falls away with.
  static constexpr float kDropForce = 1.0f;

  engine::Handle<EnemyBaseWeaponControl> weaponControl;
  float startDelay = 0.5f;  // seconds from leaning out to the first shot
  float fireRate = 1.0f;    // shots a second
  engine::Handle<engine::GameObject> weaponContainerTrans;

  template <typename F>
  static void Describe(F& f) {
    f.Add("startDelay", &EnemyBaseShootController::startDelay);
    f.Add("fireRate", &EnemyBaseShootController::fireRate);
    f.Add("weaponContainerTrans", &EnemyBaseShootController::weaponContainerTrans);
  }

  // Takes up the weapon model of `weaponType` in the container (at its
  // origin, unturned) and arms it with `damage`; keeps `rate`.
  void Init(WeaponType weaponType, std::int32_t damage, float rate);
  // One shot at the player's chest; nothing without a player or a weapon.
  void Shoot();
  // The weapon leaves the hand: its body stops being kinematic, it is
  // unparented and pushed upward, and its colliders come on.
  void DropWeapon();
  // Seconds between two shots.
  float ShotInterval() const { return fireRate > 0.0f ? 1.0f / fireRate : 1.0f; }

  bool Call(std::string_view name) override;
};

}  // namespace game

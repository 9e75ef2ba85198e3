#pragma once
// The weapon in an enemy soldier's hands. Each shot is one ray from the
// muzzle towards a point scattered about the player's chest (sideways and
// forward or back by up to `spread` metres, upward only, never below the
// chest). A ray that meets the player hurts him while he can be hurt; while
// he cannot (ducked, moving between covers, in his safe time) the tracer
// flies `safe` metres beside him, a visible near miss. A ray that meets
// scenery leaves the surface's impact there. The tracers only show the shot:
// the damage is the ray's.
//
// The shotgun fires `bulletsPerShot` pellets in a cone of `spread` degrees
// and hurts the player once for the share of pellets that reached him.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/GameEnums.h"
#include "game/enemies/EnemyTrace.h"

namespace game {

class EnemyBase;
class PlayerHealth;

class EnemyBaseWeaponControl : public engine::Component {
  ENGINE_COMPONENT(EnemyBaseWeaponControl)

  // How far a shot reaches, metres.
  static constexpr float kRange = 200.0f;
  static constexpr float kShotVolume = 0.5f;

  WeaponType weaponType = WeaponType::SMG;  // picks the tracer
  engine::Handle<engine::GameObject> muzzleTrans;
  std::vector<std::string> audioClips;  // shot sounds
  float spread = 1.0f;       // metres of scatter about the target (shotgun: degrees of cone)
  float safe = 1.0f;         // metres a harmless near miss passes beside the player
  std::int32_t damage = 10;  // replaced when the soldier is set up
  engine::Handle<engine::ParticleSystem> casingFx;
  // Whose shots these are, for the trace; set by the shoot controller.
  engine::Handle<EnemyBase> owner;

  template <typename F>
  static void Describe(F& f) {
    f.Add("weaponType", &EnemyBaseWeaponControl::weaponType);
    f.Add("muzzleTrans", &EnemyBaseWeaponControl::muzzleTrans);
    f.Add("audioClips", &EnemyBaseWeaponControl::audioClips);
    f.Add("spread", &EnemyBaseWeaponControl::spread);
    f.Add("safe", &EnemyBaseWeaponControl::safe);
    f.Add("damage", &EnemyBaseWeaponControl::damage);
    f.Add("casingFx", &EnemyBaseWeaponControl::casingFx);
  }

  // One shot at `target` (the player's chest).
  virtual void Shooting(const glm::vec3& target);
  // The flash at the muzzle, a shot sound and an ejected case.
  virtual void PlayMuzzleEffect();

  glm::vec3 MuzzlePosition() const;

 protected:
  // The nearest hit of a shot ray from the muzzle along `direction`.
  bool Cast(const glm::vec3& direction, engine::RaycastHit& hit) const;
  // The player's health while enemy fire can hurt him, else null.
  PlayerHealth* DamageablePlayer() const;
  // `aim` moved `safe` metres along the world x axis, away from x = 0.
  glm::vec3 NearMiss(const glm::vec3& aim) const;
  // The surface's impact at the hit, facing along its normal, on the hit object.
  void SpawnSurfaceImpact(const engine::RaycastHit& hit) const;
  // A pooled tracer of weaponType from the muzzle that stops at `point`.
  virtual void TracerTo(const glm::vec3& point) const;
  // A pooled tracer from the muzzle flying along `direction`.
  virtual void TracerAlong(const glm::vec3& direction) const;
  void PlayMuzzle(EffectType flash);
  void Trace(EnemyShotResult result, std::int32_t dealt) const;
};

class EnemyShotgunControl : public EnemyBaseWeaponControl {
  ENGINE_COMPONENT(EnemyShotgunControl)

  std::int32_t bulletsPerShot = 8;
  std::int32_t numberHitToPlayer = 0;  // pellets of the last shot that reached him

  template <typename F>
  static void Describe(F& f) {
    EnemyBaseWeaponControl::Describe(f);
    f.Add("bulletsPerShot", &EnemyShotgunControl::bulletsPerShot);
  }

  // Every pellet flies; the player takes damage × pellets that reached him /
  // bulletsPerShot, at least 1 when any did, in one hit.
  void Shooting(const glm::vec3& target) override;
  void PlayMuzzleEffect() override;
};

// Marks an enemy's weapon model; it has no effects of its own to hide.
class WeaponEnemy : public engine::Component {
  ENGINE_COMPONENT(WeaponEnemy)

  template <typename F>
  static void Describe(F& /*f*/) {}

  void HideFx() {}
};

}  // namespace game

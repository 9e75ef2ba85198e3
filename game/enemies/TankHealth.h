#pragma once
// A tank's armour: bullets reach it through the hull's and turret's
// colliders (no head, no cap), explosions through its sensor. A tank brought
// down by bullets counts for the mission's head shots, as a reward for the
// long burst it takes; one blown up does not.

#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyHealth.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

class TankHealth : public EnemyHealth {
  ENGINE_COMPONENT(TankHealth)

  template <typename F>
  static void Describe(F& f) {
    EnemyHealth::Describe(f);
  }

  using EnemyHealth::TakeDamageBullet;
  void TakeDamageBullet(std::int32_t damage) override;
  void TakeDamageExplosion(const glm::vec3& direction, std::int32_t damage, float force) override;
  // Gas does not get through armour.
  void TakeDamagePoison(std::int32_t /*damage*/) override {}
};

// One of the tank's colliders. The sniper's bullet camera may follow the
// mission's last shot onto it.
class TankBodyPartControl : public engine::Component,
                            public ITakeDameBullet,
                            public IBulletCameraTarget {
  ENGINE_COMPONENT(TankBodyPartControl)

  engine::Handle<TankHealth> tankHealth;
  engine::Handle<engine::Rigidbody> rb;
  // The collider on this object, found when the part is created.
  engine::Handle<engine::Collider> collider;
  bool deactiveWhenDead = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("tankHealth", &TankBodyPartControl::tankHealth);
    f.Add("rb", &TankBodyPartControl::rb);
    f.Add("deactiveWhenDead", &TankBodyPartControl::deactiveWhenDead);
  }

  // The whole bullet goes into the armour (nothing passes on), with sparks.
  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;

  // Armour knows no head and no cap: a bullet deals what it carries.
  std::int32_t GetDame(std::int32_t damage, std::int32_t /*maxDamage*/) const override {
    return damage;
  }
  bool IsDead() const override;
  std::int32_t CurrentHealth() const override;
  void FreezeAnimation() override {}  // a tank has no animation to hold
  void TakeTrackedBullet(const glm::vec3& direction, std::int32_t damage) override;

 protected:
  void OnCreate() override;
};

// The tank's larger collider on the "EnemySensor" layer, for explosions.
class TankSensor : public engine::Component, public ITakeDameExplosion {
  ENGINE_COMPONENT(TankSensor)

  engine::Handle<TankHealth> tankHealth;

  template <typename F>
  static void Describe(F& f) {
    f.Add("tankHealth", &TankSensor::tankHealth);
  }

  void TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) override;
};

}  // namespace game

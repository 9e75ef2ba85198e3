#pragma once
// A car on the battlefield: its body takes bullets (up to each bullet's cap)
// and explosions, catches fire at half health and then burns down on its
// own, and at the end blows up in a big explosion that hurts everything
// around it, throwing its parts about and taking on a burnt look.

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "game/enemies/BaseHealth.h"
#include "game/props/PropActions.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

class Car : public engine::Component {
  ENGINE_COMPONENT(Car)

  // The push on each part when the car blows up, and its reach.
  static constexpr float kPartForce = 50.0f;

  std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;  // the parts, kinematic until then
  std::vector<engine::Handle<engine::MeshRenderer>> renderers;
  glm::vec4 destructionMaterial{0.12f, 0.11f, 0.1f, 1.0f};  // the burnt look
  engine::Handle<engine::GameObject> explosionTrans;        // where the explosion goes
  std::vector<PropAction> onDestruction;

  template <typename F>
  static void Describe(F& f) {
    f.Add("rigidbodies", &Car::rigidbodies);
    f.Add("renderers", &Car::renderers);
    f.Add("destructionMaterial", &Car::destructionMaterial);
    f.Add("explosionTrans", &Car::explosionTrans);
    f.Add("onDestruction", &Car::onDestruction);
  }

  // The actions, the big explosion, the parts flung, the burnt look and the
  // destroyed-vehicle message.
  void Destruction();

 protected:
  // The parts hold together until the car blows up.
  void OnCreate() override;
};

class CarHealth : public BaseHealth {
  ENGINE_COMPONENT(CarHealth)

  // What the fire takes every second once the car burns.
  static constexpr std::int32_t kBurnDamage = 20;
  static constexpr float kBurnInterval = 1.0f;

  engine::Handle<Car> car;
  engine::Handle<engine::GameObject> healthBar;  // carries an IHealthBarView; hidden until hit
  engine::Handle<engine::GameObject> fireEffect;

  template <typename F>
  static void Describe(F& f) {
    BaseHealth::Describe(f);
    f.Add("car", &CarHealth::car);
    f.Add("healthBar", &CarHealth::healthBar);
    f.Add("fireEffect", &CarHealth::fireEffect);
  }

  // Ignored once destroyed. Health may go below 0; at half health the car
  // catches fire, at 0 or below it is destroyed.
  using BaseHealth::TakeDamageBullet;
  void TakeDamageBullet(std::int32_t damage) override;

 protected:
  void OnStart() override { health = totalHealth; }

 private:
  engine::Routine Burn();
  void ShowHit(std::int32_t damage);
};

// The car body's collider: bullets and explosions reach the car's health.
class CarBodySensor : public engine::Component, public ITakeDameBullet, public ITakeDameExplosion {
  ENGINE_COMPONENT(CarBodySensor)

  engine::Handle<CarHealth> carHealth;

  template <typename F>
  static void Describe(F& f) {
    f.Add("carHealth", &CarBodySensor::carHealth);
  }

  // The capped damage and a metal impact; the bullet stops here.
  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;
  void TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) override;
};

}  // namespace game

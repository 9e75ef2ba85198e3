#pragma once
// The one larger collider of an enemy, on the "EnemySensor" layer, that
// explosions and poison clouds find (bullets pass it and reach the body
// parts inside). It hands the harm to the enemy's health: an explosion with
// the direction from its centre to the spine, for the death impulse.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/enemies/BaseHealth.h"
#include "game/player/BodyPartControl.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

class EnemySensor : public engine::Component, public ITakeDameExplosion, public ITakeDamePoison {
  ENGINE_COMPONENT(EnemySensor)

  engine::Handle<BodyPartControl> spineControl;
  engine::Handle<BaseHealth> enemyHealth;

  template <typename F>
  static void Describe(F& f) {
    f.Add("spineControl", &EnemySensor::spineControl);
    f.Add("enemyHealth", &EnemySensor::enemyHealth);
  }

  void TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) override;
  void TakeDamagePoison(std::int32_t damage) override;
};

}  // namespace game

/*
 * Forwards area damage to the linked health, and drops it when none is linked.
 */
#include "game/enemies/EnemySensor.h"

#include "engine/core/GameObject.h"

namespace game {

void EnemySensor::TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) {
  BaseHealth* health = enemyHealth.Get();
  if (!health) return;
  const engine::Component* spine = spineControl.Get();
  // Without a spine the sensor's own position gives the direction; its length is left as it is.
  const glm::vec3 towards = spine ? spine->GetTransform().position() : GetTransform().position();
  health->TakeDamageExplosion(towards - location, damage, force);
}

void EnemySensor::TakeDamagePoison(std::int32_t damage) {
  if (BaseHealth* health = enemyHealth.Get()) health->TakeDamagePoison(damage);
}

}  // namespace game

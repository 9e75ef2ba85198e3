/*
 * Carries damage from a tank's colliders to its one health component. TankBodyPartControl takes
 * bullets and TankSensor takes explosions, and each passes them to the TankHealth it has a handle
 * to. TankHealth runs the hit first and goes on to death and the badge only when no health is
 * left.
 */
#include "game/enemies/TankHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/mission/GameManager.h"
#include "game/weapons/DamageTrace.h"

namespace game {

void TankHealth::TakeDamageBullet(std::int32_t damage) {
  // Stops when Hit reports false, or when the tank still has health after it.
  if (!Hit(damage, kDamagePartBody, false) || health > 0) return;
  engine::World& world = GetWorld();
  // Bullets give the wreck no push, unlike an explosion.
  Die(glm::vec3(0.0f));
  ShowBadge(world, BadgeType::Eliminated);
  if (GameManager* manager = RegisteredIn<GameManager>(&world)) ++manager->headshot;
}

void TankHealth::TakeDamageExplosion(const glm::vec3& direction, std::int32_t damage, float force) {
  if (!Hit(damage, kDamagePartBody, false) || health > 0) return;
  // Normalising makes the push exactly as strong as force, whatever the distance; a zero direction
  // gives no push.
  Die(NormalisedOrZero(direction) * force);
  ShowBadge(GetWorld(), BadgeType::Eliminated);
}

void TankBodyPartControl::OnCreate() {
  collider = GetGameObject().GetComponent<engine::Collider>();
}

void TankBodyPartControl::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                           const glm::vec3& /*direction*/, std::int32_t damage,
                                           std::int32_t /*maxDamage*/, std::int32_t& damageRemain) {
  // Set before the handle is looked at, so the bullet ends here even when no health is linked.
  damageRemain = 0;
  if (TankHealth* health = tankHealth.Get()) health->TakeDamageBullet(damage);
  if (ResourceHelper* resources = RegisteredIn<ResourceHelper>(&GetWorld()))
    resources->GetEffect(EffectType::MetalImpact, location,
                         engine::Transform::LookRotation(normal));
}

bool TankBodyPartControl::IsDead() const {
  const TankHealth* health = tankHealth.Get();
  // A part without a linked health counts as dead, which matches the 0 that CurrentHealth returns
  // for it.
  return !health || health->isDead;
}

std::int32_t TankBodyPartControl::CurrentHealth() const {
  const TankHealth* health = tankHealth.Get();
  return health ? health->health : 0;
}

void TankBodyPartControl::TakeTrackedBullet(const glm::vec3& /*direction*/, std::int32_t damage) {
  if (TankHealth* health = tankHealth.Get()) health->TakeDamageBullet(damage);
}

void TankSensor::TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) {
  // The direction runs from the blast to the sensor: a blast at the origin and a sensor at (3, 0,
  // 4) with force 10 end as a push of (6, 0, 8).
  if (TankHealth* health = tankHealth.Get())
    health->TakeDamageExplosion(GetTransform().position() - location, damage, force);
}

}  // namespace game

/*
 * Carries damage from a car's body into its health, and from there into fire and the final blast.
 * CarBodySensor passes bullets and explosions to CarHealth, whose Burn routine uses the same
 * damage method. Destruction has no guard of its own and relies on isDead to be called once.
 */
#include "game/props/Car.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/mission/FightLinks.h"
#include "game/weapons/DamageTrace.h"

namespace game {

void Car::OnCreate() {
  for (const auto& handle : rigidbodies)
    if (engine::Rigidbody* part = handle.Get()) part->SetIsKinematic(true);
}

void Car::Destruction() {
  RunActions(onDestruction);
  engine::World& world = GetWorld();
  const engine::Transform& at = explosionTrans ? explosionTrans->GetTransform() : GetTransform();
  SpawnPropEffect(world, EffectType::BigExplosion, at.position(), at.rotation());
  // The parts are flung from the car's own position, even when explosionTrans places the blast
  // elsewhere.
  BlowApart(rigidbodies, kPartForce, GetTransform().position(), kPieceRadius);
  for (const auto& handle : renderers)
    if (engine::MeshRenderer* renderer = handle.Get()) renderer->color = destructionMaterial;
  SendBus(world, VellMessageType::OnDestroyVehicles);
}

void CarHealth::ShowHit(std::int32_t damage) {
  engine::GameObject* bar = healthBar.Get();
  auto* view = bar ? bar->GetComponent<IHealthBarView>() : nullptr;
  if (!view) return;
  if (!bar->activeSelf()) bar->SetActive(true);
  view->UpdateHealth(damage, HealthFraction(), false);
}

void CarHealth::TakeDamageBullet(std::int32_t damage) {
  if (isDead) return;
  health -= damage;
  TraceDamage(GetGameObject(), kDamagePartBody, damage, health);
  engine::GameObject* fire = fireEffect.Get();
  // Doubling avoids a rounded half: of 25, the fire starts at 12 but not at 13. The activeSelf
  // test keeps Burn to one start.
  if (health * 2 <= totalHealth && fire && !fire->activeSelf()) {
    fire->SetActive(true);
    StartRoutine(Burn());
  }
  ShowHit(damage);
  if (health > 0) return;
  // Set before the blast, so damage coming back from it is ignored.
  isDead = true;
  if (fire) fire->SetActive(false);
  if (Car* body = car.Get()) body->Destruction();
}

engine::Routine CarHealth::Burn() {
  while (!isDead) {
    co_await engine::WaitForSeconds(kBurnInterval);
    // The car may have been destroyed during the wait. Left alone at 50, it burns through 30 and
    // 10 to -10 in three seconds.
    if (isDead) break;
    TakeDamageBullet(kBurnDamage);
  }
}

void CarBodySensor::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                     const glm::vec3& /*direction*/, std::int32_t damage,
                                     std::int32_t maxDamage, std::int32_t& damageRemain) {
  damageRemain = 0;
  if (CarHealth* health = carHealth.Get()) health->TakeDamageBullet(std::min(damage, maxDamage));
  SpawnPropEffect(GetWorld(), EffectType::MetalImpact, location, FacingNormal(normal));
}

void CarBodySensor::TakeDamageExplosion(const glm::vec3& /*location*/, std::int32_t damage,
                                        float /*force*/) {
  if (CarHealth* health = carHealth.Get()) health->TakeDamageBullet(damage);
}

}  // namespace game

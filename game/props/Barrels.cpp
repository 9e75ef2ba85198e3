/*
 * Turns bullet hits on three kinds of barrel into damage, leaks and blasts, and runs the cloud
 * that poisons what stands near it. A fuel or poison barrel is decided inside the hit itself,
 * while a gas barrel's hits only add holes that its Leak routine reads at each step. The
 * isDestruction flag keeps each barrel's end to a single run. The cloud starts over whenever it is
 * enabled: Run times its life and calls Tick for the damage.
 */
#include "game/props/Barrels.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LayerConfig.h"
#include "game/core/SmartPool.h"
#include "game/weapons/DamageTrace.h"
#include "game/weapons/OverlapAll.h"

namespace game {

namespace {

void Trace(engine::GameObject& barrel, std::int32_t amount, float health) {
  TraceDamage(barrel, kDamagePartBody, amount, static_cast<std::int32_t>(health));
}

}  // namespace

// ---- FuelBarrel ----

void FuelBarrel::TakeDamageBullet(const glm::vec3& location, const glm::vec3& /*normal*/,
                                  const glm::vec3& /*direction*/, std::int32_t damage,
                                  std::int32_t maxDamage, std::int32_t& damageRemain) {
  // Set before the early return, so a destroyed barrel still stops the bullet.
  damageRemain = 0;
  if (isDestruction) return;
  // The bullet's cap limits the loss: damage 80 with a cap of 30 takes a fresh barrel from 50 to
  // 20.
  const std::int32_t dealt = std::min(damage, maxDamage);
  health -= static_cast<float>(dealt);
  Trace(GetGameObject(), dealt, health);
  if (health > 0.0f) return;
  isDestruction = true;
  engine::World& world = GetWorld();
  DisableColliders(GetGameObject());
  SpawnPropEffect(world, EffectType::BigExplosion, location, glm::quat(1, 0, 0, 0));
  if (engine::GameObject* intact = originBarrel.Get()) intact->SetActive(false);
  if (engine::GameObject* broken = destructionBarrel.Get()) broken->SetActive(true);
  BlowApart(rigidbodies, kPieceForce, location, kPieceRadius);
  MediumHaptic(world);
  BigExplosionShake(world);
}

// ---- GasBarrel ----

void GasBarrel::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                 const glm::vec3& /*direction*/, std::int32_t /*damage*/,
                                 std::int32_t /*maxDamage*/, std::int32_t& damageRemain) {
  damageRemain = 0;
  if (isDestruction) return;
  ++numberHit;
  Trace(GetGameObject(), 0, health);
  // One routine serves all the holes; a second one would drain the same health twice over.
  if (!leaking_) {
    leaking_ = true;
    StartRoutine(Leak());
  }
  // Handles are not removed from this list, so it counts the jets ever spawned. Later hits have
  // already raised numberHit and still speed up the leak.
  if (pressurisedSteams.size() >= kMaxSteams) return;
  engine::GameObject* steam = SpawnPropEffect(GetWorld(), EffectType::PressurisedSteam, location,
                                              FacingNormal(normal), &GetGameObject());
  if (steam) pressurisedSteams.emplace_back(steam);
}

engine::Routine GasBarrel::Leak() {
  while (true) {
    co_await engine::WaitForSeconds(kLeakInterval);
    // Tested before the drain, so the blast comes one interval after health has dropped below 0.
    // With one hole a step costs 0.01, which takes 30 down to the flame's 15 in about 15 s.
    if (health < 0.0f) {
      if (!isDestruction) Destruction();
      co_return;
    }
    health -= static_cast<float>(numberHit) * kLeakPerHole;
    if (health <= kFlameHealth)
      if (engine::GameObject* flame = goFlameBurn.Get()) flame->SetActive(true);
  }
}

void GasBarrel::Destruction() {
  isDestruction = true;
  engine::World& world = GetWorld();
  DisableColliders(GetGameObject());
  if (engine::GameObject* blast = goExplosive.Get()) blast->SetActive(true);
  if (engine::GameObject* flame = goFlameBurn.Get()) flame->SetActive(false);
  for (const auto& handle : pressurisedSteams)
    if (engine::GameObject* steam = handle.Get()) steam->SetActive(false);
  MediumHaptic(world);
  SmallExplosionShake(world);
  RunActions(onDestruction);
}

// ---- PoisonBarrel ----

void PoisonBarrel::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                    const glm::vec3& /*direction*/, std::int32_t damage,
                                    std::int32_t maxDamage, std::int32_t& damageRemain) {
  damageRemain = 0;
  engine::World& world = GetWorld();
  // Only a hit that shows a leak uses up maxHit. This part also runs after destruction, for as
  // long as the sinking fullness allows.
  if (maxHit > 0 && currentWeight >= kLeakWeight) {
    --maxHit;
    SpawnPropEffect(world, EffectType::PoisonBarretImpact, location, FacingNormal(normal));
  }
  const std::int32_t dealt = std::min(damage, maxDamage);
  health -= static_cast<float>(dealt);
  Trace(GetGameObject(), dealt, health);
  // Health goes on falling with later hits, so the flag is what keeps the cloud and the sagging to
  // one start.
  if (health > 0.0f || isDestruction) return;
  isDestruction = true;
  SpawnPropEffect(world, EffectType::PoisonCloud, GetTransform().position(), glm::quat(1, 0, 0, 0));
  empty_ = engine::To(
      world, [this] { return currentWeight; },
      [this](float weight) {
        currentWeight = weight;
        ApplyWeight();
      },
      0.0f, kEmptyTime);
}

// At fullness 50 the height is 0.35 + 0.65 * 0.5 = 0.675. The result replaces the y scale instead
// of multiplying it, so the shell must have a y scale of 1 when full.
void PoisonBarrel::ApplyWeight() {
  engine::MeshRenderer* shell = renderer.Get();
  if (!shell) return;
  engine::Transform& trans = shell->GetTransform();
  glm::vec3 scale = trans.localScale();
  scale.y = kEmptyHeight + (1.0f - kEmptyHeight) * std::clamp(currentWeight, 0.0f, 100.0f) / 100.0f;
  trans.SetLocalScale(scale);
}

// ---- PoisonCloud ----

void PoisonCloud::OnEnable() {
  if (engine::ParticleSystem* system = particle.Get()) {
    // Both timings are set before Play. A lifeTime of 60 gives 55 s of particles.
    system->duration = lifeTime - kFadeTime;
    system->startDelay = startDelay;
    system->Play();
  }
  currentLifeTime = lifeTime;
  currentRad = 0.0f;
  StartRoutine(Run());
}

int PoisonCloud::Tick() {
  engine::World& world = GetWorld();
  const LayerConfig* config = RegisteredIn<LayerConfig>(&world);
  // With no config registered, the mask comes from a default-built one.
  const std::uint32_t mask = config ? config->poisonMask : LayerConfig{}.poisonMask;
  auto& physics = world.Service<engine::PhysicsWorld>();
  const glm::vec3 centre = GetTransform().position();
  int hit = 0;
  for (engine::Collider* collider : OverlapAll(physics, centre, currentRad, mask, found_)) {
    auto* receiver = collider->GetGameObject().GetComponent<ITakeDamePoison>();
    if (!receiver) continue;
    receiver->TakeDamagePoison(damage);
    ++hit;
  }
  return hit;
}

// The first tick comes one second into the spread, when the radius is only about 6 of 20, so
// victims near the centre suffer first. A lifeTime of 60 gives 60 ticks, and with the delay and
// the fade the cloud is back in the pool after about 67 s.
engine::Routine PoisonCloud::Run() {
  co_await engine::WaitForSeconds(startDelay);
  spread_ = engine::To(
                GetWorld(), [this] { return currentRad; }, [this](float r) { currentRad = r; }, rad,
                kSpreadTime)
                .SetEase(engine::Ease::OutSine);
  while (currentLifeTime > 0.0f) {
    co_await engine::WaitForSeconds(kTick);
    Tick();
    currentLifeTime -= kTick;
  }
  co_await engine::WaitForSeconds(kFadeTime);
  Korvane::Tools::DespawnThroughPool(GetGameObject());
}

}  // namespace game

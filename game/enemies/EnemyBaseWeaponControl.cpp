/*
 * Turns a shot into rays from the muzzle, and their results into damage, tracers, surface impacts
 * and a trace record. Both Shooting methods pick a direction, call Cast, then branch on nothing
 * hit, the player or scenery, and play the muzzle effect after the rays are done. DamageablePlayer
 * decides whether a ray on the player counts or becomes a near miss. The single shot deals its
 * damage at once, while the shotgun counts pellets and settles the damage after its loop. Impacts,
 * tracers and flashes need a registered ResourceHelper and are left out without one.
 */
#include "game/enemies/EnemyBaseWeaponControl.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LayerConfig.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/mission/MissionInterfaces.h"
#include "game/player/PlayerHealth.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ShotEffects.h"

namespace game {

namespace {

// Without a registered LayerConfig the mask comes from a default-built one, so rays still have
// layers to test.
std::uint32_t EnemyRayCastMask(engine::World& world) {
  const LayerConfig* config = RegisteredIn<LayerConfig>(&world);
  return config ? config->enemyRayCastMask : LayerConfig{}.enemyRayCastMask;
}

bool HitsPlayer(const engine::RaycastHit& hit) {
  return hit.collider && IsOnLayer(*hit.collider, GameLayers::Player);
}

// A vector shorter than 1e-5 has no usable direction and would divide by nearly zero, so +z stands
// in for it.
glm::vec3 DirectionOrForward(const glm::vec3& v) {
  const float length = glm::length(v);
  return length < 1e-5f ? glm::vec3(0.0f, 0.0f, 1.0f) : v / length;
}

}  // namespace

glm::vec3 EnemyBaseWeaponControl::MuzzlePosition() const {
  const engine::GameObject* muzzle = muzzleTrans.Get();
  // A weapon with no muzzle object fires from its own origin.
  return muzzle ? muzzle->GetTransform().position() : GetTransform().position();
}

// True only when the ray hit something that has a collider, so callers may go straight on to the
// layer test or the surface.
bool EnemyBaseWeaponControl::Cast(const glm::vec3& direction, engine::RaycastHit& hit) const {
  engine::World& world = GetWorld();
  return world.Service<engine::PhysicsWorld>().Raycast(MuzzlePosition(), direction, kRange, hit,
                                                       EnemyRayCastMask(world)) &&
         hit.collider;
}

// Null covers three cases alike: no player, no health component, or canTakeDame off. Callers treat
// each of them as a near miss.
PlayerHealth* EnemyBaseWeaponControl::DamageablePlayer() const {
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  PlayerHealth* health = player ? player->GetPlayerHealth() : nullptr;
  return health && health->canTakeDame ? health : nullptr;
}

glm::vec3 EnemyBaseWeaponControl::NearMiss(const glm::vec3& aim) const {
  // With safe at 1, an aim at x = 3 moves to 4 and one at x = -3 to -4; exactly 0 counts as
  // negative and moves to -1.
  return aim + glm::vec3(aim.x > 0.0f ? safe : -safe, 0.0f, 0.0f);
}

void EnemyBaseWeaponControl::SpawnSurfaceImpact(const engine::RaycastHit& hit) const {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  if (!helper || !hit.collider) return;
  engine::GameObject& surface = hit.collider->GetGameObject();
  helper->GetEffect(ImpactFor(surface.GetTag(), ImpactFallback::Soil), surface, hit.point,
                    engine::Transform::LookRotation(hit.normal));
}

void EnemyBaseWeaponControl::TracerTo(const glm::vec3& point) const {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  engine::GameObject* bullet = helper ? helper->GetBullet(weaponType) : nullptr;
  if (auto* tracer = bullet ? bullet->GetComponent<Projectile>() : nullptr)
    tracer->Init(MuzzlePosition(), point, true);
}

void EnemyBaseWeaponControl::TracerAlong(const glm::vec3& direction) const {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  engine::GameObject* bullet = helper ? helper->GetBullet(weaponType) : nullptr;
  if (auto* tracer = bullet ? bullet->GetComponent<Projectile>() : nullptr)
    tracer->Init(MuzzlePosition(), direction);
}

void EnemyBaseWeaponControl::PlayMuzzle(EffectType flash) {
  engine::World& world = GetWorld();
  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&world)) {
    const engine::GameObject* muzzle = muzzleTrans.Get();
    // The flash takes its position and rotation from the same transform, the muzzle's or else the
    // weapon's own, so the two cannot disagree.
    const engine::Transform& at = muzzle ? muzzle->GetTransform() : GetTransform();
    helper->GetEffect(flash, at.position(), at.rotation());
  }
  PlayRandomClip(world, audioClips, kShotVolume);
  if (engine::ParticleSystem* casing = casingFx.Get()) casing->Emit(1);
}

void EnemyBaseWeaponControl::PlayMuzzleEffect() {
  PlayMuzzle(EffectType::SMGMuzzleFlash);
}

void EnemyBaseWeaponControl::Trace(EnemyShotResult result, std::int32_t dealt) const {
  if (const EnemyBase* enemy = owner.Get()) TraceEnemyShot(*enemy, weaponType, result, dealt);
}

void EnemyBaseWeaponControl::Shooting(const glm::vec3& target) {
  engine::Random& random = GetWorld().GetRandom();
  // Three separate statements fix the order of the draws. Written as constructor arguments they
  // could be evaluated in any order, and the same random sequence could scatter differently from
  // one compiler to another.
  const float a = random.Range(-spread, spread);
  const float b = random.Range(0.0f, spread);
  const float c = random.Range(-spread, spread);
  const glm::vec3 aim = target + glm::vec3(a, b, c);
  const glm::vec3 direction = DirectionOrForward(aim - MuzzlePosition());
  engine::RaycastHit hit;
  if (!Cast(direction, hit)) {
    TracerAlong(direction);
    Trace(EnemyShotResult::Miss, 0);
  } else if (HitsPlayer(hit)) {
    if (PlayerHealth* health = DamageablePlayer()) {
      health->TakeDamageBullet(damage);
      TracerTo(hit.point);
      Trace(EnemyShotResult::Hit, damage);
    } else {
      // The shift starts from the scattered aim, not from hit.point, and the tracer gets a
      // direction instead of an end point, so it does not stop beside the player.
      TracerAlong(DirectionOrForward(NearMiss(aim) - MuzzlePosition()));
      Trace(EnemyShotResult::Near, 0);
    }
  } else {
    SpawnSurfaceImpact(hit);
    TracerTo(hit.point);
    Trace(EnemyShotResult::Cover, 0);
  }
  PlayMuzzleEffect();
}

void EnemyShotgunControl::Shooting(const glm::vec3& target) {
  numberHitToPlayer = 0;
  engine::Random& random = GetWorld().GetRandom();
  // Carried from pellet to pellet: a near miss shifts it sideways and a scenery hit moves it to
  // the point struck, so later pellets spread around the new aim.
  glm::vec3 aim = target;
  bool near = false;
  bool stopped = false;
  for (std::int32_t i = 0; i < bulletsPerShot; ++i) {
    const glm::vec3 pellet = RandomDirectionInCone(random, aim - MuzzlePosition(), spread);
    engine::RaycastHit hit;
    if (!Cast(pellet, hit)) {
      TracerAlong(pellet);
    } else if (HitsPlayer(hit)) {
      if (DamageablePlayer()) {
        TracerTo(hit.point);
        ++numberHitToPlayer;
      } else {
        aim = NearMiss(aim);
        near = true;
        TracerAlong(DirectionOrForward(aim - MuzzlePosition()));
      }
    } else {
      aim = hit.point;
      stopped = true;
      SpawnSurfaceImpact(hit);
      TracerTo(hit.point);
    }
  }
  PlayMuzzleEffect();
  std::int32_t dealt = 0;
  if (numberHitToPlayer > 0 && bulletsPerShot > 0) {
    // Multiplying before dividing keeps the share in whole numbers: damage 20 with 3 of 8 pellets
    // gives 60 / 8 = 7, where 3 / 8 first would give 0. Damage 2 with 1 pellet rounds down to 0
    // and is raised to 1.
    dealt = std::max(1, damage * numberHitToPlayer / bulletsPerShot);
    if (PlayerHealth* health = DamageablePlayer()) health->TakeDamageBullet(dealt);
  }
  // One shot leaves one record, so mixed pellets are ranked: damage dealt outranks a near miss,
  // which outranks scenery. Miss remains when no pellet met anything.
  const EnemyShotResult result = dealt > 0 ? EnemyShotResult::Hit
                                 : near    ? EnemyShotResult::Near
                                 : stopped ? EnemyShotResult::Cover
                                           : EnemyShotResult::Miss;
  Trace(result, dealt);
}

void EnemyShotgunControl::PlayMuzzleEffect() {
  PlayMuzzle(EffectType::ShotGunMuzzleFlash);
}

}  // namespace game

/*
 * Fires single shots for a tank's gun: Shooting scatters the aim, casts one ray and sorts the
 * outcome into miss, player or scenery. Each outcome draws the shot through DrawShot and, if an
 * EnemyBase is found from this object upwards, writes one trace line. Damage is dealt at the
 * moment of the ray, so the tracer is only for show. When to fire is left to the caller;
 * startDelay and fireRate are not read here.
 */
#include "game/enemies/MainGunControl.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LayerConfig.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/EnemyTrace.h"
#include "game/mission/FightLinks.h"
#include "game/mission/MissionInterfaces.h"
#include "game/player/PlayerHealth.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ShotEffects.h"

namespace game {

glm::vec3 MainGunControl::MuzzlePosition() const {
  const engine::GameObject* muzzle = muzzleTrans.Get();
  // Without a muzzle object, shots start at this component's own position.
  return muzzle ? muzzle->GetTransform().position() : GetTransform().position();
}

void MainGunControl::Shooting(const glm::vec3& target) {
  engine::World& world = GetWorld();
  engine::Random& random = world.GetRandom();
  glm::vec3 aim = target;
  // Only x and y scatter. With a spread of 1, a target at (3, 1.5, 10) becomes an aim with x from
  // 2 to 4, y from 0.5 to 2.5 and z still 10.
  aim.x += random.Range(-spread, spread);
  aim.y += random.Range(-spread, spread);
  const glm::vec3 origin = MuzzlePosition();
  // The aim must not coincide with the muzzle, since a vector of zero length has no direction to
  // normalise.
  const glm::vec3 direction = glm::normalize(aim - origin);
  const LayerConfig* layers = RegisteredIn<LayerConfig>(&world);
  // With no LayerConfig registered, a default-constructed one supplies the mask.
  const std::uint32_t mask = layers ? layers->enemyRayCastMask : LayerConfig().enemyRayCastMask;
  const EnemyBase* tank = GetGameObject().GetComponentInParent<EnemyBase>();

  engine::RaycastHit hit;
  if (!world.Service<engine::PhysicsWorld>().Raycast(origin, direction, kRange, hit, mask)) {
    // Nothing was struck, so there is no end point and the tracer gets a bare direction.
    DrawShot(direction, false);
    if (tank) TraceEnemyShot(*tank, WeaponType::Machinegun, EnemyShotResult::Miss, 0);
    return;
  }
  if (IsOnLayer(*hit.collider, GameLayers::Player)) {
    IFightPlayer* player = FightLinks::Of(world).player.Get();
    PlayerHealth* health = player ? player->GetPlayerHealth() : nullptr;
    // The ray can strike the player's layer in any state, but damage needs both his health and the
    // Shoot state; otherwise the shot counts as Near.
    if (player && health && player->CurrentState() == PlayerState::Shoot) {
      health->TakeDamageTank(damage);
      // The tracer ends at the scattered aim point, not at hit.point.
      DrawShot(aim, true);
      if (tank) TraceEnemyShot(*tank, WeaponType::Machinegun, EnemyShotResult::Hit, damage);
    } else {
      // Past his shoulder, on the side the scatter already leans to.
      aim.x += aim.x > 0.0f ? safe : -safe;
      // The direction is worked out again because aim.x has just moved; the one used for the ray
      // would lead straight to the player.
      DrawShot(glm::normalize(aim - origin), false);
      if (tank) TraceEnemyShot(*tank, WeaponType::Machinegun, EnemyShotResult::Near, 0);
    }
    return;
  }
  SpawnImpact(*hit.collider, hit.point, hit.normal, ImpactFallback::Soil);
  DrawShot(hit.point, true);
  if (tank) TraceEnemyShot(*tank, WeaponType::Machinegun, EnemyShotResult::Cover, 0);
}

// The flag says how to read `towards`: a world position when true, a unit direction when false.
// Passing one as the other would send the tracer the wrong way.
void MainGunControl::DrawShot(const glm::vec3& towards, bool toPoint) {
  engine::World& world = GetWorld();
  const glm::vec3 origin = MuzzlePosition();
  // Without a ResourceHelper the flash and the tracer are left out, but the sound below still
  // plays.
  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&world)) {
    const engine::GameObject* muzzle = muzzleTrans.Get();
    helper->GetEffect(EffectType::MachinegunMuzzleFlash, origin,
                      muzzle ? muzzle->GetTransform().rotation() : GetTransform().rotation());
    if (engine::GameObject* bullet = helper->GetBullet(WeaponType::Machinegun))
      if (auto* tracer = bullet->GetComponent<Projectile>()) {
        if (toPoint)
          tracer->Init(origin, towards, true);
        else
          tracer->Init(origin, towards);
      }
  }
  engine::AudioSource* source = audioSource.Get();
  if (source && !audioClips.empty()) {
    const int pick = world.GetRandom().Range(0, static_cast<int>(audioClips.size()));
    source->PlayOneShot(audioClips[static_cast<std::size_t>(pick)]);
  }
}

}  // namespace game

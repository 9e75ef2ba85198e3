/*
 * Fires one shell as several independent pellets. Shooting gives each pellet a random direction, a
 * tracer and a queued hit check; DelayCheckDame casts the ray for one such check and hands the
 * hits to ResolveBulletHits.
 */
#include "game/weapons/ShotGunControl.h"

#include <span>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mission/FightLinks.h"
#include "game/weapons/ShotEffects.h"

namespace game {

std::int32_t ShotGunControl::PelletDamage() const {
  // Whole-number division drops the rest: 100 over 8 pellets is 12 each, 96 in all.
  return bulletsPerShot > 0 ? Damage() / bulletsPerShot : 0;
}

bool ShotGunControl::Shooting() {
  IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  const glm::vec3 muzzle = MuzzlePosition();
  const glm::vec3 aim = AimPoint(camera);
  for (std::int32_t i = 0; i < bulletsPerShot; ++i) {
    const glm::vec3 d = GetRandomDirectionInCone(aim - muzzle);
    StartTracer(muzzle, d);
    HitCheck check;
    check.origin = muzzle;
    check.direction = d;
    QueueHitCheck(check);
    KickBullet(camera);
  }
  PlayMuzzleEffect();
  PlayRandomClip(GetWorld(), audioClips, kShotVolume);
  // Outside the loop, because the whole shell costs one round.
  SpendRound();
  return true;
}

void ShotGunControl::DelayCheckDame(const HitCheck& check) {
  const std::uint32_t mask = PlayerRayCastMask(GetWorld());
  const engine::QueryCount count = GetWorld().Service<engine::PhysicsWorld>().RaycastAll(
      check.origin, check.direction, kMuzzleScanLength, hitResults, mask);
  BulletScan scan;
  scan.damage = PelletDamage();
  scan.direction = check.direction;
  scan.fallback = ImpactFallback::Stone;
  // Entries past the written count may be left from an earlier cast, so just this ray's hits are
  // passed on.
  ResolveBulletHits(GetWorld(),
                    std::span(hitResults).first(static_cast<std::size_t>(count.written)), scan);
}

}  // namespace game

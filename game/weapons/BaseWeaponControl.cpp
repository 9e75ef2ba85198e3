/*
 * Carries a held weapon's shot from firing to impact. Shooting picks two jittered directions
 * towards one aim point, from the muzzle and from the camera rig, shows the shot at once and
 * stores both rays in pending_. Update later passes each check whose delay has elapsed to
 * DelayCheckDame, which tries the camera ray first and falls back to the muzzle sweep. OnStart
 * must load the owned weapon's data before the magazine is filled from it.
 */
#include "game/weapons/BaseWeaponControl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <span>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LayerConfig.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/player/MagazinHandle.h"
#include "game/weapons/DamageInterfaces.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ShotEffects.h"

namespace game {

void BaseWeaponControl::OnStart() {
  if (DataController* controller = RegisteredIn<DataController>(&GetWorld()))
    if (const WeaponInGameData* owned = controller->GetCurrentWeaponInGameData(type)) data = *owned;
  ReloadAmmo();
}

void BaseWeaponControl::ReloadAmmo() {
  amountAmmo = data.specification.magazine;
  SendAmmoChange();
}

void BaseWeaponControl::SendAmmoChange() {
  if (MessageManager* bus = RegisteredIn<MessageManager>(&GetWorld()))
    bus->SendMessage(Message(VellMessageType::OnAmmoChange, {type, amountAmmo}));
}

void BaseWeaponControl::SpendRound() {
  --amountAmmo;
  SendAmmoChange();
}

float BaseWeaponControl::GetShootDelay() const {
  // A table without a rate would never fire again; one round a second.
  if (data.specification.fireRate <= 0) return 1.0f;
  // fireRate is in rounds per minute: 600 gives 60 / 600 = 0.1 s between shots.
  return 60.0f / static_cast<float>(data.specification.fireRate);
}

glm::vec3 BaseWeaponControl::MuzzlePosition() const {
  const engine::GameObject* muzzle = muzzleTrans.Get();
  return muzzle ? muzzle->GetTransform().position() : GetTransform().position();
}

glm::vec3 BaseWeaponControl::GetRandomDirectionInCone(const glm::vec3& forward) {
  return RandomDirectionInCone(GetWorld().GetRandom(), forward, spread);
}

void BaseWeaponControl::PlayMuzzleFlash(EffectType flash) {
  // Emitted before the early return, so a weapon without a muzzle or resource helper still throws
  // its case.
  if (engine::ParticleSystem* casing = casingFx.Get()) casing->Emit(1);
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  const engine::GameObject* muzzle = muzzleTrans.Get();
  if (!helper || !muzzle) return;
  helper->GetEffect(flash, muzzle->GetTransform().position(), muzzle->GetTransform().rotation());
}

void BaseWeaponControl::PlayMuzzleEffect() {
  PlayMuzzleFlash(EffectType::SMGMuzzleFlash);
}

void BaseWeaponControl::StartTracer(const glm::vec3& origin, const glm::vec3& direction) {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  if (!helper) return;
  engine::GameObject* bullet = helper->GetBullet(type);
  if (!bullet) return;
  if (auto* tracer = bullet->GetComponent<Projectile>()) tracer->Init(origin, direction);
}

void BaseWeaponControl::DrawShoot(const glm::vec3& direction) {
  PlayMuzzleEffect();
  StartTracer(MuzzlePosition(), direction);
  PlayRandomClip(GetWorld(), audioClips, kShotVolume);
}

void BaseWeaponControl::KickPlayer() {
  if (IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get()) player->Recoil(type);
}

bool BaseWeaponControl::Shooting() {
  FightLinks& links = FightLinks::Of(GetWorld());
  IAimCamera* camera = links.camera.Get();
  const glm::vec3 muzzle = MuzzlePosition();
  engine::Transform* rig = camera ? camera->RigTransform() : nullptr;
  const glm::vec3 rigPosition = rig ? rig->position() : muzzle;
  const glm::vec3 aim = AimPoint(camera);

  // The two cones are drawn separately, so the rays differ in jitter as well as origin. The tracer
  // and the muzzle sweep share d, which keeps the visible bullet on the line that is tested.
  const glm::vec3 d = GetRandomDirectionInCone(aim - muzzle);
  const glm::vec3 e = GetRandomDirectionInCone(aim - rigPosition);
  DrawShoot(d);

  HitCheck check;
  // Kept from the moment of firing, because the view may have moved by the time the check is
  // resolved.
  if (camera) check.defaultHit = camera->AimHit();
  check.defaultOrigin = rigPosition;
  check.defaultDirection = e;
  check.origin = muzzle;
  check.direction = d;
  QueueHitCheck(check);

  KickBullet(camera);
  SpendRound();
  return true;
}

void BaseWeaponControl::KickBullet(IAimCamera* camera) {
  PlayShotHaptic(GetWorld());
  if (camera) camera->TriggerRecoilSMGImpulse();
  KickPlayer();
}

glm::vec3 BaseWeaponControl::AimPoint(const IAimCamera* camera) const {
  return camera ? camera->GetAimTargetPosition()
                : MuzzlePosition() + GetTransform().forward() * kMuzzleScanLength;
}

void BaseWeaponControl::QueueHitCheck(const HitCheck& check) {
  if (pending_.size() >= static_cast<std::size_t>(kPendingChecks)) {
    // Copied before the erase, which would leave a reference to the front element pointing at
    // another check. Resolving it early keeps its damage and holds the queue within the capacity
    // reserved in OnCreate.
    const HitCheck oldest = pending_.front();
    pending_.erase(pending_.begin());
    DelayCheckDame(oldest);
  }
  pending_.push_back(check);
  pending_.back().delay.Start(GetWorld().GetTime(), kHitCheckDelay);
}

void BaseWeaponControl::Update() {
  const engine::Time& now = GetWorld().GetTime();
  // Checks are queued in firing order, so the due ones lead.
  std::size_t due = 0;
  while (due < pending_.size() && pending_[due].delay.Elapsed(now)) ++due;
  // For shots at 0, 0.05 and 0.12 s, an update at 0.16 s resolves the first two and keeps the
  // third, due at 0.22 s. This relies on every check having the same delay.
  for (std::size_t i = 0; i < due; ++i) DelayCheckDame(pending_[i]);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(due));
}

void BaseWeaponControl::DelayCheckDame(const HitCheck& check) {
  engine::PhysicsWorld& physics = GetWorld().Service<engine::PhysicsWorld>();
  const std::uint32_t mask = PlayerRayCastMask(GetWorld());
  const std::int32_t damage = Damage();

  // The camera's centre ray decides when the jittered camera ray still
  // meets what it rested on: the bullet lands where the player aimed.
  engine::RaycastHit cameraHit;
  const engine::RaycastHit& aimed = check.defaultHit;
  // Colliders are compared, not points: if the jitter misses the aimed collider or something now
  // stands in front of it, the muzzle sweep decides instead.
  if (aimed.collider &&
      physics.Raycast(check.defaultOrigin, check.defaultDirection, kCameraRayLength, cameraHit,
                      mask) &&
      cameraHit.collider == aimed.collider) {
    if (auto* receiver = aimed.collider->GetGameObject().GetComponent<ITakeDameBullet>()) {
      std::int32_t remaining = 0;
      // The hit lands at the point stored when firing, not at cameraHit's. The remaining damage is
      // dropped, so on this path the bullet hurts one receiver at most.
      receiver->TakeDamageBullet(aimed.point, aimed.normal, check.direction, damage,
                                 kMaxBulletDamage, remaining);
    }
    if (IsOnLayer(*aimed.collider, GameLayers::Obstacle))
      SpawnImpact(*aimed.collider, aimed.point, aimed.normal, ImpactFallback::Soil);
    return;
  }

  const glm::vec3 direction =
      glm::length(check.direction) > 0.0f ? glm::normalize(check.direction) : check.direction;
  const engine::QueryCount count = physics.SphereCastAll(check.origin, kMuzzleScanRadius, direction,
                                                         kMuzzleScanLength, hitResults, mask);
  BulletScan scan;
  scan.damage = damage;
  scan.direction = check.direction;
  scan.fallback = ImpactFallback::Soil;
  scan.flashHitMarker = true;
  // hitResults is reused by every sweep, so entries past count.written may be left over from an
  // earlier one.
  ResolveBulletHits(GetWorld(),
                    std::span(hitResults).first(static_cast<std::size_t>(count.written)), scan);
}

}  // namespace game

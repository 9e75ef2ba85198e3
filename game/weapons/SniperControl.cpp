/*
 * Turns a trigger pull into one of two shots and keeps the rifle turned onto the aim point while
 * the scope is up. Shooting takes its ray from the camera rig, then either queues a hit check that
 * DelayCheckDame later resolves against what the ray meets, or hands the target and its damage
 * straight to a tracked bullet. SetActiveScope starts a chain of two delays that Update polls: the
 * first begins a short turn, the second hands the rotation over to per-frame following. Dropping
 * the scope or disabling the weapon has to clear that following state.
 */
#include "game/weapons/SniperControl.h"

#include <glm/geometric.hpp>

#include <span>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/LayerConfig.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/weapons/DamageInterfaces.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ShotEffects.h"

namespace game {

namespace {

// Without a manager or a level control the answer is false, so Shooting falls back to the ordinary
// shot that can hurt enemies.
bool IsLastEnemy(engine::World& world) {
  const GameManager* manager = RegisteredIn<GameManager>(&world);
  const LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
  return level && level->IsLastEnermy();
}

}  // namespace

void SniperControl::DrawShoot(const glm::vec3& /*direction*/) {
  PlayRandomClip(GetWorld(), audioClips, kShotVolume);
}

// Null covers a miss, a hit on another layer, a collider without a target component and a part
// that is already dead. On success hit is still needed: the tracked bullet takes its end point and
// normal from it.
IBulletCameraTarget* SniperControl::FindLastEnemyPart(const glm::vec3& origin,
                                                      const glm::vec3& forward,
                                                      engine::RaycastHit& hit) {
  if (!GetWorld().Service<engine::PhysicsWorld>().Raycast(origin, forward, kLastEnemyRange, hit,
                                                          PlayerRayCastMask(GetWorld())))
    return nullptr;
  if (!hit.collider || !IsOnLayer(*hit.collider, GameLayers::Enemy)) return nullptr;
  auto* part = hit.collider->GetGameObject().GetComponent<IBulletCameraTarget>();
  return part && !part->IsDead() ? part : nullptr;
}

// Deals no damage itself. The ray goes into the HitCheck as plain values, so DelayCheckDame traces
// the line of the shot rather than wherever the view points by then.
void SniperControl::OrdinaryShot(const glm::vec3& origin, const glm::vec3& forward,
                                 bool isIgnoreEnemy) {
  DrawShoot(forward);
  if (IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get())
    camera->TriggerRecoilSniperImpulse();
  PlayShotHaptic(GetWorld());
  HitCheck check;
  check.origin = origin;
  check.direction = forward;
  check.isIgnoreEnemy = isIgnoreEnemy;
  QueueHitCheck(check);
}

bool SniperControl::Shooting() {
  FightLinks& links = FightLinks::Of(GetWorld());
  IAimCamera* camera = links.camera.Get();
  engine::Transform* rig = camera ? camera->RigTransform() : nullptr;
  // Without a rig the ray starts at the muzzle and follows the rifle's own forward axis.
  const glm::vec3 origin = rig ? rig->position() : MuzzlePosition();
  const glm::vec3 forward = rig ? rig->forward() : GetTransform().forward();

  if (IsLastEnemy(GetWorld())) {
    engine::RaycastHit hit;
    if (IBulletCameraTarget* part = FindLastEnemyPart(origin, forward, hit)) {
      const std::int32_t dealt = part->GetDame(Damage(), kMaxBulletDamage);
      // Only a blow that leaves health over is ordinary. With 80 health, 79 dealt goes to
      // OrdinaryShot, while 80 or more starts the bullet camera.
      if (dealt < part->CurrentHealth()) {
        OrdinaryShot(origin, forward, false);
      } else {
        DrawShootTrackingBullet(*part, dealt, hit);
      }
    } else {
      // The last enemy falls only to the bullet camera.
      OrdinaryShot(origin, forward, true);
    }
  } else {
    OrdinaryShot(origin, forward, false);
  }
  // Reached from all three branches, so a tracked bullet costs a round like an ordinary one.
  SpendRound();
  return true;
}

// Queues no HitCheck: the damage worked out in Shooting travels with the projectile through Init,
// and queueing one too would count the shot twice.
void SniperControl::DrawShootTrackingBullet(IBulletCameraTarget& part, std::int32_t damage,
                                            const engine::RaycastHit& hit) {
  engine::World& world = GetWorld();
  FightLinks& links = FightLinks::Of(world);
  // hit.point was measured at the moment of the shot, so a part that kept moving would leave the
  // bullet's end point behind.
  part.FreezeAnimation();
  PlayShotHaptic(world);
  if (IAimCamera* camera = links.camera.Get())
    camera->SetBlend(engine::BlendStyle::EaseIn, kBulletCameraBlend);
  world.SetTimeScale(kBulletCameraTimeScale);
  // The physics keeps its real-time rate while the world crawls.
  world.SetFixedDeltaTime(0.02f / kBulletCameraTimeScale);

  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&world))
    if (engine::GameObject* bullet = helper->GetBullet(WeaponType::Sniper))
      if (auto* tracked = bullet->GetComponent<SniperProjectile>())
        tracked->Init(part, damage, MuzzlePosition(), hit.point, hit.normal);
  PlayMuzzleEffect();
  PlayRandomClip(world, audioClips, kShotVolume);
  if (IScopeCamera* scope = links.scope.Get()) scope->HideForBulletCamera();
  if (IAimCamera* camera = links.camera.Get())
    if (engine::Camera* main = camera->MainCamera()) main->SetEnabled(true);
}

void SniperControl::DelayCheckDame(const HitCheck& check) {
  const engine::QueryCount count = GetWorld().Service<engine::PhysicsWorld>().RaycastAll(
      check.origin, check.direction, kMuzzleScanLength, hitResults, PlayerRayCastMask(GetWorld()));
  BulletScan scan;
  scan.damage = Damage();
  scan.direction = check.direction;
  scan.fallback = ImpactFallback::Stone;
  scan.ignoreEnemy = check.isIgnoreEnemy;
  // Only the first count.written entries belong to this ray; the rest of hitResults is not passed
  // on.
  ResolveBulletHits(GetWorld(),
                    std::span(hitResults).first(static_cast<std::size_t>(count.written)), scan);
}

bool SniperControl::IsActiveScope() const {
  const IScopeCamera* scope = FightLinks::Of(GetWorld()).scope.Get();
  return scope && scope->IsActive();
}

void SniperControl::SetActiveScope(bool isActive) {
  engine::TweenManager& tweens = GetWorld().Tweens();
  IScopeCamera* scope = FightLinks::Of(GetWorld()).scope.Get();
  if (isActive) {
    // A turn back to rest may still be running from the last time the scope went down, and it
    // would pull against the new aim.
    tweens.Kill(GetGameObject());
    if (scope) {
      scope->SetParentTrans(scopeTrans.Get());
      scope->OnActive();
    }
    // The turn starts 0.55 s after this call and lasts 0.1 s, so following takes over at about
    // 0.65 s.
    lookAtTarget_.Start(GetWorld().GetTime(), kLookAtDelay);
    return;
  }
  followAim_.Stop();
  followingAim_ = false;
  // IsActiveScope looks up the same link, so getting past this line also proves scope is not null.
  // It must be asked before OnDeActive.
  if (!IsActiveScope()) return;
  scope->OnDeActive();
  lookAtTarget_.Stop();
  tweens.Kill(GetGameObject());
  engine::TweenLocalRotateQuaternion(GetTransform(), glm::identity<glm::quat>(), kLookBackTime);
}

std::optional<glm::quat> SniperControl::AimRotation() const {
  const IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  if (!camera) return std::nullopt;
  const glm::vec3 toAim = camera->GetAimTargetPosition() - MuzzlePosition();
  // A zero vector has no direction to look along. Callers treat the empty result as "leave the
  // rotation alone".
  if (glm::length(toAim) <= 0.0f) return std::nullopt;
  return engine::Transform::LookRotation(toAim);
}

void SniperControl::LookAtTarget() {
  const std::optional<glm::quat> aim = AimRotation();
  if (!aim) return;
  engine::TweenRotateQuaternion(GetTransform(), *aim, kLookAtTime);
  // The delay equals the tween's length, so Update does not set the rotation directly while the
  // tween is still turning the rifle.
  followAim_.Start(GetWorld().GetTime(), kLookAtTime);
}

void SniperControl::Update() {
  BaseWeaponControl::Update();
  if (lookAtTarget_.Elapsed(GetWorld().GetTime())) LookAtTarget();
  if (followAim_.Elapsed(GetWorld().GetTime())) followingAim_ = true;
  if (!followingAim_ || !IsActiveScope()) return;
  if (const std::optional<glm::quat> aim = AimRotation()) GetTransform().SetRotation(*aim);
}

// Clears both delays and the flag, so a rifle enabled again does not resume an old aim.
void SniperControl::OnDisable() {
  BaseWeaponControl::OnDisable();
  lookAtTarget_.Stop();
  followAim_.Stop();
  followingAim_ = false;
}

}  // namespace game

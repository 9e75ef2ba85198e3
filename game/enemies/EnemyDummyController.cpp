/*
 * Runs a target board that is raised for its wave, takes damage and falls over. Init sets the
 * health, StartWave tilts the board up and then switches the colliders on, and the body part and
 * sensor classes pass bullets, explosions and poison to the dummy. Every kind of damage ends in
 * Hurt, which calls Fall when the health reaches 0. Fall takes the dummy off the level's list and
 * starts delayed routines that may release the next wave and then hide the object.
 */
#include "game/enemies/EnemyDummyController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/mission/LevelControl.h"
#include "game/player/BodyPartControl.h"
#include "game/weapons/DamageTrace.h"

namespace game {

void EnemyDummyController::OnCreate() {
  // Flat and out of reach until its wave raises it.
  SetCollidersEnabled(false);
}

// Uses just the id and the health. The colliders are left alone, so a dummy that has been set up
// still cannot be hit through them before StartWave.
void EnemyDummyController::Init(std::int32_t enemyId, MoveType /*height*/, bool /*canChange*/,
                                std::int32_t maxHP, WeaponType /*weaponType*/,
                                std::int32_t /*damage*/, float /*fireRate*/) {
  id = enemyId;
  health = maxHP;
  totalHealth = maxHP;
  isDead = false;
}

void EnemyDummyController::StartWave(EnemyPoint* /*targetPoint*/) {
  engine::GameObject* board = goModel.Get();
  // With no board there is no tween whose end could switch the colliders on, so they come on at
  // once.
  if (!board) {
    SetCollidersEnabled(true);
    return;
  }
  engine::TweenLocalRotate(board->GetTransform(), glm::vec3(kStandingPitch, 0.0f, 0.0f), kRaiseTime)
      .SetTarget(*board)
      .OnComplete([self = engine::Handle<EnemyDummyController>(this)] {
        // The handle yields null if the dummy is gone by the time the tween ends, and the isDead
        // test keeps a dummy that died while rising from becoming solid again.
        if (EnemyDummyController* dummy = self.Get(); dummy && !dummy->isDead)
          dummy->SetCollidersEnabled(true);
      });
}

// The entries of colliders are game objects, not colliders; every collider found directly on one
// is switched, and empty handles are skipped.
void EnemyDummyController::SetCollidersEnabled(bool enabled) {
  std::vector<engine::Collider*> found;
  for (const auto& zone : colliders) {
    engine::GameObject* object = zone.Get();
    if (!object) continue;
    found.clear();
    object->GetComponents(found);
    for (engine::Collider* collider : found) collider->SetEnabled(enabled);
  }
}

void EnemyDummyController::TakeDamageBullet(BoneType boneType, std::int32_t damage) {
  Hurt(damage, BoneTypeName(boneType));
}

void EnemyDummyController::TakeDamage(std::int32_t damage) {
  Hurt(damage, kDamagePartBody);
}

// The isDead test makes Fall run once per life: hits on a fallen dummy change no health, play no
// sound and do not report a second death to the level.
void EnemyDummyController::Hurt(std::int32_t damage, std::string_view part) {
  if (isDead) return;
  health = std::max(0, health - damage);
  TraceDamage(GetGameObject(), part, damage, health);
  engine::World& world = GetWorld();
  // An empty sound list must be skipped, since the pick below would have no valid index.
  if (!sfxHitBodys.empty()) {
    const int pick = world.GetRandom().Range(0, static_cast<int>(sfxHitBodys.size()));
    PlayEnemySfx(world, sfxHitBodys[static_cast<std::size_t>(pick)]);
  }
  if (HealthBar* bar = healthBar.Get()) {
    if (!bar->GetGameObject().activeSelf()) bar->GetGameObject().SetActive(true);
    // The bar gets the damage as dealt and the share left after it: 25 off 100 sends 25 and 0.75.
    // A total of 0 sends 0 instead of dividing by it.
    bar->UpdateHealth(
        damage,
        totalHealth > 0 ? static_cast<float>(health) / static_cast<float>(totalHealth) : 0.0f,
        false);
  }
  if (health > 0) return;
  Fall();
}

// A level set on the dummy itself takes precedence over the one found through the world.
LevelControl* EnemyDummyController::Level() const {
  return levelControl ? levelControl.Get() : MissionLevel(GetWorld());
}

void EnemyDummyController::Fall() {
  isDead = true;
  currentState = EnemyState::Dead;
  SetCollidersEnabled(false);
  if (engine::GameObject* board = goModel.Get()) {
    engine::TweenLocalRotate(board->GetTransform(), glm::vec3(0.0f), kFallTime).SetTarget(*board);
  }
  RunActions(OnDead);
  LevelControl* level = Level();
  if (level) {
    // Removal has to come before the count below; otherwise this dummy would still be counted and
    // the last one to fall would not start the next group.
    level->RemoveEnemy(*this);
    level->ChangePlayerCoverPoint();
    if (level->GetEnemyCount() == 0)
      StartRoutine(NextGroupLater(engine::Handle<LevelControl>(level)));
  }
  StartRoutine(RemoveLater());
}

// Takes a handle because the level may be gone when the wait is over.
engine::Routine EnemyDummyController::NextGroupLater(engine::Handle<LevelControl> level) {
  co_await engine::WaitForSeconds(kNextGroupDelay);
  // Another dummy may have come up meanwhile (a group released by someone
  // else); only an empty field ends the group.
  if (LevelControl* control = level.Get(); control && control->GetEnemyCount() == 0)
    control->ActiveNextEnemiesWave();
}

engine::Routine EnemyDummyController::RemoveLater() {
  co_await engine::WaitForSeconds(kRemovalDelay);
  // The object is switched off, not destroyed.
  GetGameObject().SetActive(false);
}

void EnemyDummyBodyPart::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                          const glm::vec3& /*direction*/, std::int32_t damage,
                                          std::int32_t maxDamage, std::int32_t& damageRemain) {
  // Set even when no dummy is attached: the bullet carries no damage on past this part.
  damageRemain = 0;
  if (EnemyDummyController* dummy = enemyDummyController.Get())
    dummy->TakeDamageBullet(boneType, HeadShotDamage(boneType, damage, maxDamage));
  if (ResourceHelper* resources = RegisteredIn<ResourceHelper>(&GetWorld()))
    resources->GetEffect(EffectType::MetalImpact, GetGameObject(), location,
                         engine::Transform::LookRotation(normal));
}

std::int32_t EnemyDummyBodyPart::GetDame(std::int32_t damage, std::int32_t maxDamage) const {
  return HeadShotDamage(boneType, damage, maxDamage);
}

// A part with no dummy reports itself dead, in line with the 0 that CurrentHealth gives.
bool EnemyDummyBodyPart::IsDead() const {
  const EnemyDummyController* dummy = enemyDummyController.Get();
  return !dummy || dummy->isDead;
}

std::int32_t EnemyDummyBodyPart::CurrentHealth() const {
  const EnemyDummyController* dummy = enemyDummyController.Get();
  return dummy ? dummy->health : 0;
}

// Unlike TakeDamageBullet, this passes the damage on unchanged, so a caller that wants the
// head-shot rule must apply it first, for instance through GetDame.
void EnemyDummyBodyPart::TakeTrackedBullet(const glm::vec3& /*direction*/, std::int32_t damage) {
  if (EnemyDummyController* dummy = enemyDummyController.Get())
    dummy->TakeDamageBullet(boneType, damage);
}

// Location and force play no part: the board takes the plain damage, recorded as a body hit with
// no head-shot rule.
void EnemyDummySensor::TakeDamageExplosion(const glm::vec3& /*location*/, std::int32_t damage,
                                           float /*force*/) {
  if (EnemyDummyController* dummy = enemyDummyController.Get()) dummy->TakeDamage(damage);
}

void EnemyDummySensor::TakeDamagePoison(std::int32_t damage) {
  if (EnemyDummyController* dummy = enemyDummyController.Get()) dummy->TakeDamage(damage);
}

}  // namespace game

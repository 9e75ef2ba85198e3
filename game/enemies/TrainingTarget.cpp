#include "game/enemies/TrainingTarget.h"

#include <glm/geometric.hpp>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/core/MessageManager.h"
#include "game/enemies/KillCamera.h"
#include "game/mission/GameManager.h"
#include "game/mission/TimeController.h"
#include "game/weapons/DamageTrace.h"

namespace game {

namespace {

// The slow motion of the last kill of a group: half speed, in 0.2 s, held 0.5 s.
constexpr float kSlowScale = 0.5f;
constexpr float kSlowDuration = 0.2f;
constexpr float kSlowHold = 0.5f;
// Seconds the camera takes to ease over to the kill camera.
constexpr float kKillCameraBlend = 0.25f;

WeaponType PlayerWeapon(engine::World& world) {
  const IFightPlayer* player = FightLinks::Of(world).player.Get();
  return player ? player->CurrentWeaponType() : WeaponType::SMG;
}

void ShowBadge(engine::World& world, BadgeType type) {
  if (IFightHud* hud = FightLinks::Of(world).hud.Get()) hud->ShowBadge(type);
}

void PlaySfx(engine::World& world, std::string_view name) {
  if (IAudioPlayer* audio = MissionLinks::Of(world).audio.Get()) audio->PlaySfx(name, 1.0f);
}

void SendKill(engine::World& world, VellMessageType kind, EnemyType enemy) {
  if (MessageManager* bus = RegisteredIn<MessageManager>(&world))
    bus->SendMessage(Message(kind, MessageData{enemy, PlayerWeapon(world)}));
}

glm::vec3 Normalised(const glm::vec3& v) {
  return glm::length(v) < 0.00001f ? glm::vec3(0.0f) : glm::normalize(v);
}

}  // namespace

// ---- TrainingTargetHealth ----

void TrainingTargetHealth::OnCreate() {
  healthBar_.Reset();
  std::vector<engine::Component*> candidates;
  GetGameObject().GetComponentsInChildren(candidates, true);
  for (engine::Component* c : candidates)
    if (dynamic_cast<IHealthBarView*>(c)) {
      healthBar_ = c;
      break;
    }
}

IHealthBarView* TrainingTargetHealth::HealthBar() const {
  return dynamic_cast<IHealthBarView*>(healthBar_.Get());
}

void TrainingTargetHealth::ShowHit(std::int32_t damage, bool isHeadShot) {
  IHealthBarView* bar = HealthBar();
  if (!bar) return;
  engine::GameObject& barObject = healthBar_->GetGameObject();
  if (!barObject.activeSelf()) barObject.SetActive(true);
  bar->UpdateHealth(damage, HealthFraction(), isHeadShot);
}

bool TrainingTargetHealth::Hit(std::int32_t damage, std::string_view part, bool isHeadShot) {
  if (isDead) return false;
  LoseHealth(damage, part);
  ShowHit(damage, isHeadShot);
  return true;
}

void TrainingTargetHealth::TakeDamageBullet(BodyPartControl* bodyPart, const glm::vec3& direction,
                                            std::int32_t damage, bool isGetHit) {
  if (isDead) return;
  const bool isHead = bodyPart && bodyPart->boneType == BoneType::Head;
  LoseHealth(damage, bodyPart ? BoneTypeName(bodyPart->boneType) : kDamagePartBody);
  if (isGetHit)
    if (TrainingTarget* enemy = enemyController.Get()) enemy->GetHit(isHead ? 1 : 0);
  ShowHit(damage, isHead);
  if (health > 0) return;
  engine::World& world = GetWorld();
  Die(Normalised(direction) * kBulletImpulse);
  ShowBadge(world, BadgeType::Eliminated);
  if (isHead) {
    if (GameManager* manager = RegisteredIn<GameManager>(&world)) ++manager->headshot;
    PlaySfx(world, GameConstain::HEADSHOT);
    ShowBadge(world, BadgeType::HeadShoot);
    const TrainingTarget* enemy = enemyController.Get();
    SendKill(world, VellMessageType::OnHeadShoot, enemy ? enemy->currentType : EnemyType::Soldier1);
  }
}

void TrainingTargetHealth::TakeDamageExplosion(const glm::vec3& direction, std::int32_t damage,
                                               float force) {
  if (!Hit(damage, kDamagePartBody, false) || health > 0) return;
  Die(Normalised(direction) * force);
  ShowBadge(GetWorld(), BadgeType::Eliminated);
}

void TrainingTargetHealth::TakeDamagePoison(std::int32_t damage) {
  if (!Hit(damage, kDamagePartBody, false) || health > 0) return;
  Die(glm::vec3(0.0f));
  ShowBadge(GetWorld(), BadgeType::Eliminated);
}

void TrainingTargetHealth::Die(const glm::vec3& impulse) {
  isDead = true;
  if (TrainingTarget* enemy = enemyController.Get()) enemy->Dead(impulse);
  StartRoutine(RemoveLater());
}

engine::Routine TrainingTargetHealth::RemoveLater() {
  co_await engine::WaitForSeconds(kRemovalDelay);
  engine::GameObject& figure = enemyController ? enemyController->GetGameObject() : GetGameObject();
  figure.SetActive(false);
}

// ---- TrainingTarget ----

void TrainingTarget::Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
                          WeaponType weaponType, std::int32_t damage, float fireRate) {
  EnemyBase::Init(enemyId, height, canChange, maxHP, weaponType, damage, fireRate);
  if (TrainingTargetHealth* h = enemyHealth.Get()) h->InitHP(maxHP);
}

void TrainingTarget::StartWave(EnemyPoint* targetPoint) {
  if (!targetPoint) return;
  patrolPoint = targetPoint;
  targetPoint->isTargeted = true;
  GetTransform().SetPosition(targetPoint->GetTransform().position());
  GetTransform().SetRotation(targetPoint->GetTransform().rotation());
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    anim->Cover(targetPoint->coverType, targetPoint->coverDirection);
    anim->Cover();
  }
  currentState = EnemyState::Cover;
}

void TrainingTarget::GetHit(std::int32_t hitType) {
  CharactorAnimatorController* anim = animatorController.Get();
  if (anim && anim->IsPlayingState(kHitState, kHitLayer)) return;
  if (anim) anim->GetHit(hitType);
  if (sfxHitBodys.empty()) return;
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(sfxHitBodys.size()));
  PlaySfx(GetWorld(), sfxHitBodys[static_cast<std::size_t>(pick)]);
}

LevelControl* TrainingTarget::Level() const {
  if (levelControl) return levelControl.Get();
  const GameManager* manager = RegisteredIn<GameManager>(&GetWorld());
  return manager ? manager->levelControl.Get() : nullptr;
}

void TrainingTarget::Dead(const glm::vec3& direction) {
  engine::World& world = GetWorld();
  if (EnemyPoint* point = patrolPoint.Get()) point->isTargeted = false;
  currentState = EnemyState::Dead;
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->OnDead(direction);
  LevelControl* level = Level();
  if (level) {
    level->RemoveEnemy(*this);
    level->ChangePlayerCoverPoint();
  }
  PlaySfx(world,
          std::string(GameConstain::ENEMY_DEAD) + std::to_string(world.GetRandom().Range(1, 4)));
  if (level) {
    if (level->GetEnemyCount() == 0) {
      if (TimeController* time = RegisteredIn<TimeController>(&world))
        time->DoSlowMotion(kSlowScale, kSlowDuration, kSlowHold, true);
      if (level->IsLastWave())
        ShowKillCamera(world, GetTransform(), patrolPoint.Get(), animatorController.Get(),
                       kKillCameraBlend);
      level->ActiveNextEnemiesWave();
    }
  }
  SendKill(world, VellMessageType::OnKillEnermy, currentType);
}

}  // namespace game

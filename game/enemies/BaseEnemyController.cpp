/*
 * Runs an enemy's fight as a loop of states that Update steps once per frame. StartWave reserves a
 * point and sends the agent there, and arrival calls MoveToCover. After a wait CoverToShoot turns
 * the enemy to the player, UpdateShoot fires until the burst time is over, and Reload leads back
 * to cover or, after enough cycles, through Relocate to StartWave at another point. isCanShoot is
 * the gate between shots, reopened by the ready_ routine. Dead switches off the agent, the tweens
 * and that routine before the fall.
 */
#include "game/enemies/BaseEnemyController.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyTrace.h"
#include "game/enemies/TrooperReactions.h"
#include "game/mission/FightLinks.h"

namespace game {

namespace {

// The heading from `from` to `to` on the ground, pitch and roll zero.
glm::quat YawTowards(const glm::vec3& from, const glm::vec3& to) {
  glm::vec3 flat = to - from;
  flat.y = 0.0f;
  // A target straight above or below leaves no heading to turn to, so the result is no rotation
  // rather than one built from a near-zero vector.
  if (glm::length(flat) < 1e-4f) return glm::identity<glm::quat>();
  const float yaw = engine::Transform::ToEuler(engine::Transform::LookRotation(flat)).y;
  return engine::Transform::FromEuler({0.0f, yaw, 0.0f});
}

}  // namespace

void BaseEnemyController::Init(std::int32_t enemyId, MoveType height, bool canChange,
                               std::int32_t maxHP, WeaponType weaponType, std::int32_t damage,
                               float fireRate) {
  EnemyBase::Init(enemyId, height, canChange, maxHP, weaponType, damage, fireRate);
  moveType = height;
  if (EnemyBaseShootController* shooter = shootController.Get())
    shooter->Init(weaponType, damage, fireRate);
  // Until a patrol point is set by StartWave, the Move case in Update has nothing to measure and
  // does nothing.
  SetEnemyState(*this, EnemyState::Move);
}

void BaseEnemyController::StartWave(EnemyPoint* targetPoint) {
  if (!targetPoint) return;
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(true);
  // The reservation makes PatrolOrCover of other enemies pass this point over.
  targetPoint->isTargeted = true;
  patrolPoint = targetPoint;
  StartMove();
  if (engine::NavMeshAgent* agent = nav.Get())
    agent->SetDestination(targetPoint->GetTransform().position());
}

void BaseEnemyController::StartMove() {
  const bool sprint = moveType == MoveType::Sprint;
  if (engine::NavMeshAgent* agent = nav.Get()) agent->speed = sprint ? moveSpeed : moveSpeed * 0.5f;
  if (CharactorAnimatorController* anim = animatorController.Get())
    anim->Move(sprint ? kSprintAnimSpeed : kWalkAnimSpeed);
  SetEnemyState(*this, EnemyState::Move);
}

void BaseEnemyController::MoveToCover() {
  EnemyPoint* point = patrolPoint.Get();
  if (!point) return;
  // The agent goes off first so that it does not steer the transform while the tweens below settle
  // it on the point.
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(false);
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    anim->Cover(point->coverType, point->coverDirection);
    anim->StopMove(false);
  }
  const engine::Transform& at = point->GetTransform();
  engine::TweenMove(GetTransform(), at.position(), kSettleTime).SetEase(engine::Ease::OutSine);
  engine::TweenRotateQuaternion(GetTransform(), at.rotation(), kSettleTime)
      .SetEase(engine::Ease::OutSine);
  SetEnemyState(*this, EnemyState::Cover);
}

void BaseEnemyController::CoverToShoot() {
  const EnemyPoint* point = patrolPoint.Get();
  if (point && point->coverType != CoverType::None)
    if (CharactorAnimatorController* anim = animatorController.Get()) {
      anim->Aim(true, point->coverType, point->coverDirection);
      anim->SetBool(kLeanOut, true);
    }
  StartReadyDelay(shootController ? shootController->startDelay : 0.0f);
  SetEnemyState(*this, EnemyState::Shoot);
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  const engine::Transform* chest = player ? player->GetHeadTargetTrans() : nullptr;
  if (chest)
    engine::TweenRotateQuaternion(
        GetTransform(), YawTowards(GetTransform().position(), chest->position()), kTurnTime);
}

void BaseEnemyController::Reload() {
  timerToReload = 0.0f;
  const EnemyPoint* point = patrolPoint.Get();
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    anim->Reload(0);
    if (point) anim->Aim(false, point->coverType, point->coverDirection);
    anim->SetBool(kLeanOut, false);
  }
  // Undoes the turn towards the player made by CoverToShoot.
  if (point)
    engine::TweenRotateQuaternion(GetTransform(), point->GetTransform().rotation(), kTurnTime);
  SetEnemyState(*this, EnemyState::Reload);
  PatrolOrCover();
}

void BaseEnemyController::PatrolOrCover() {
  if (!canChangePatrolPoint) return;
  ++numberCover;
  if (numberCover < kCyclesBeforeRelocation) return;
  const EnemyPoint* point = patrolPoint.Get();
  EnemyPoint* next = point ? point->GetNextPoint() : nullptr;
  // numberCover is not reset here, so when the next point is missing or taken, the following
  // reload tries again at once.
  if (!next || next->isTargeted) return;
  StartRoutine(Relocate(engine::Handle<EnemyPoint>(next)));
}

engine::Routine BaseEnemyController::Relocate(engine::Handle<EnemyPoint> next) {
  co_await engine::WaitForSeconds(kRelocateDelay);
  // The wait gives the enemy time to die and the point time to vanish, so both are checked before
  // anything changes.
  if (currentState == EnemyState::Dead || !next) co_return;
  numberCover = 0;
  if (EnemyPoint* old = patrolPoint.Get()) old->isTargeted = false;
  StartWave(next.Get());
}

void BaseEnemyController::StartReadyDelay(float seconds) {
  isCanShoot = false;
  // A delay still pending from before would open the gate early: with 0.2 s left of it, a new 1 s
  // delay would end after 0.2 s.
  StopRoutine(ready_);
  ready_ = StartRoutine(ReadyAfter(seconds));
}

engine::Routine BaseEnemyController::ReadyAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  isCanShoot = true;
}

void BaseEnemyController::Update() {
  const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  // Without a player the state counts as Ready, so the enemy keeps cycling.
  const PlayerState playerState = player ? player->CurrentState() : PlayerState::Ready;
  if (playerState == PlayerState::Win || playerState == PlayerState::Dead) return;
  const float deltaTime = GetWorld().GetTime().deltaTime;
  switch (currentState) {
    case EnemyState::Move:
      if (const EnemyPoint* point = patrolPoint.Get())
        if (glm::distance(GetTransform().position(), point->GetTransform().position()) <=
            kArrivalDistance)
          MoveToCover();
      break;
    case EnemyState::Cover:
      coverTime += deltaTime;
      // coverTime goes on counting while the player moves, so an enemy that has waited long enough
      // steps out on the first frame after the player stops.
      if (coverTime >= kCoverWait && playerState != PlayerState::Move) {
        CoverToShoot();
        coverTime = 0.0f;
      }
      break;
    case EnemyState::Reload:
      timerToReload += deltaTime;
      if (timerToReload >= kReloadTime) {
        timerToReload = 0.0f;
        SetEnemyState(*this, EnemyState::Cover);
      }
      break;
    case EnemyState::Shoot:
      UpdateShoot(deltaTime);
      break;
    default:
      break;
  }
}

void BaseEnemyController::UpdateShoot(float deltaTime) {
  timerToShoot += deltaTime;
  // The burst is measured in time, start delay included, not in shots: 3 s with a 0.5 s delay and
  // a 1 s interval gives shots near 0.5, 1.5 and 2.5 s.
  if (timerToShoot >= kBurstTime) {
    timerToShoot = 0.0f;
    Reload();
  }
  if (!isCanShoot) return;
  EnemyBaseShootController* shooter = shootController.Get();
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    const EnemyBaseWeaponControl* weapon = shooter ? shooter->weaponControl.Get() : nullptr;
    anim->Recoil(weapon ? weapon->weaponType : WeaponType::SMG);
  }
  if (shooter) shooter->Shoot();
  StartReadyDelay(shooter ? shooter->ShotInterval() : 1.0f);
}

void BaseEnemyController::GetHit(std::int32_t hitType) {
  PlayHitReaction(*this, animatorController.Get(), hitType);
}

LevelControl* BaseEnemyController::Level() const {
  return levelControl ? levelControl.Get() : MissionLevel(GetWorld());
}

void BaseEnemyController::Dead(const glm::vec3& direction) {
  RunActions(OnDead);
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(false);
  // Stops a settling or turning tween that would otherwise keep moving the falling body.
  GetWorld().Tweens().Kill(GetGameObject());
  // Otherwise a pending ReadyAfter would set isCanShoot back to true after the next line.
  StopRoutine(ready_);
  isCanShoot = false;
  FallAndReport(*this, patrolPoint.Get(), animatorController.Get(), Level(), direction);
}

}  // namespace game

/*
 * Drives a flamethrower trooper with one handler a frame, chosen by currentState, until he is
 * Dead. StartWave sets him walking, Walk hands over to Crouch on arrival, and Crouch to Burn.
 * PatrolOrCover then decides whether he stays, takes cover or relocates. Delayed steps run as
 * routines beside these states, so the state may have changed by the time they wake. timerToShoot
 * measures the burst and also sets the sweep angle that EnemyFlameThrowerLK puts on the spine.
 */
#include "game/enemies/FlameThrowerEnemyController.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/GameConstain.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyTrace.h"
#include "game/enemies/KillCamera.h"
#include "game/enemies/PointTravel.h"
#include "game/enemies/TrooperReactions.h"
#include "game/mission/FightLinks.h"
#include "game/mission/LevelControl.h"

namespace game {

namespace {

// Half the sweep of the upper body, degrees.
constexpr float kSweepAngle = 25.0f;
constexpr float kTwoPi = 6.28318530718f;
// Bursts at one point before a trooper allowed to move on does.
constexpr std::int32_t kBurstsBeforeRelocation = 2;

}  // namespace

void FlameThrowerEnemyController::Init(std::int32_t enemyId, MoveType height, bool canChange,
                                       std::int32_t maxHP, WeaponType weaponType,
                                       std::int32_t damage, float fireRate) {
  EnemyBase::Init(enemyId, height, canChange, maxHP, weaponType, damage, fireRate);
  if (EnemyFlameThrowerShootController* gun = flameThrowerShootController.Get())
    gun->Init(damage, fireRate);
  // Move alone gives him no destination: until StartWave fills patrolPoint, Walk animates him but
  // returns before the arrival steps.
  SetEnemyState(*this, EnemyState::Move);
}

void FlameThrowerEnemyController::StartWave(EnemyPoint* targetPoint) {
  SetOffToPoint(*this, nav.Get(), targetPoint, patrolPoint);
}

void FlameThrowerEnemyController::Update() {
  engine::World& world = GetWorld();
  if (IsFightOver(world)) return;
  const float dt = world.GetTime().deltaTime;
  // States without a handler, Dead among them, fall to the default and do nothing, which is what
  // stops the trooper after his death.
  switch (currentState) {
    case EnemyState::Move:
      Walk();
      break;
    case EnemyState::Cover:
      Crouch(dt);
      break;
    case EnemyState::Shoot:
      Burn(dt);
      break;
    default:
      break;
  }
}

void FlameThrowerEnemyController::Walk() {
  // Written again on each frame of the walk, so a moveSpeed changed on the way takes effect.
  if (engine::NavMeshAgent* agent = nav.Get()) agent->speed = moveSpeed;
  CharactorAnimatorController* anim = animatorController.Get();
  if (anim) {
    anim->Move(1.0f);
    anim->SetBool(GameConstain::ALARM, true);
  }
  const EnemyPoint* point = patrolPoint.Get();
  if (!point || !IsAtPoint(*this, *point)) return;
  // The agent goes off before the tweens start, so that the two do not both move the transform.
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(false);
  if (anim) anim->Move(0.0f);
  engine::Transform& self = GetTransform();
  // Only x and z come from the point. A trooper at height 0.1 keeps 0.1 even if the point lies at
  // 0.
  const glm::vec3 spot = point->GetTransform().position();
  // Tying both tweens to the game object lets Dead end them with a single Kill if he falls while
  // settling.
  engine::TweenMove(self, glm::vec3(spot.x, self.position().y, spot.z), kPointSettleTime)
      .SetEase(engine::Ease::OutSine)
      .SetTarget(GetGameObject());
  engine::TweenRotateQuaternion(self, point->GetTransform().rotation(), kPointSettleTime)
      .SetTarget(GetGameObject());
  // The cover time starts with the slide onto the point, so the 0.5 s of settling counts towards
  // the 2.5 s.
  coverTime = 0.0f;
  SetEnemyState(*this, EnemyState::Cover);
}

void FlameThrowerEnemyController::Crouch(float dt) {
  coverTime += dt;
  if (coverTime < kCoverTime) return;
  const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  // coverTime is kept while the player moves, so after a long wait the burst starts on the first
  // frame he is no longer in Move. A missing player does not hold it back.
  if (player && player->CurrentState() == PlayerState::Move) return;
  coverTime = 0.0f;
  // Starting from zero also starts the sweep at 0 degrees, so the upper body does not jump
  // sideways.
  timerToShoot = 0.0f;
  SetEnemyState(*this, EnemyState::Shoot);
  if (EnemyFlameThrowerShootController* gun = flameThrowerShootController.Get()) gun->StartShoot();
}

void FlameThrowerEnemyController::Burn(float dt) {
  timerToShoot += dt;
  if (timerToShoot < kBurstTime) return;
  timerToShoot = 0.0f;
  // This may leave the state at Shoot, in which case the timer just reset counts another 4 s with
  // no new StartShoot.
  PatrolOrCover();
  // The flame outlasts the burst by 0.5 s. That tail must stay shorter than kCoverTime, or the
  // late FinishShoot would cut into the next burst.
  StartRoutine(StopFlameLater());
}

float FlameThrowerEnemyController::SweepAngle() const {
  // One full sine wave per burst: 25 degrees at 1 s, 0 at 2 s, -25 at 3 s and back to 0 at 4 s.
  return kSweepAngle * std::sin(kTwoPi * timerToShoot / kBurstTime);
}

void FlameThrowerEnemyController::PatrolOrCover() {
  if (canChangePatrolPoint) {
    // After the first burst the count is 1 and he stays in Shoot. When the silent 4 s run out it
    // is 2, and the search for a next point begins. It returns to zero only on relocation, so a
    // trooper who finds no free point goes to cover and tries again after each later burst.
    ++numberCover;
    // The first time he stays on, silent, for one more burst's length.
    if (numberCover < kBurstsBeforeRelocation) return;
    const EnemyPoint* here = patrolPoint.Get();
    EnemyPoint* next = here ? here->GetNextPoint() : nullptr;
    if (next && !next->isTargeted) {
      // He stays in Shoot until the routine wakes. The 0.5 s delay is well below kBurstTime, so
      // Burn cannot end another burst meanwhile.
      StartRoutine(RelocateLater(engine::Handle<EnemyPoint>(next)));
      return;
    }
  }
  SetEnemyState(*this, EnemyState::Cover);
}

engine::Routine FlameThrowerEnemyController::StopFlameLater() {
  co_await engine::WaitForSeconds(kFlameTail);
  if (EnemyFlameThrowerShootController* gun = flameThrowerShootController.Get()) gun->FinishShoot();
}

engine::Routine FlameThrowerEnemyController::RelocateLater(engine::Handle<EnemyPoint> next) {
  co_await engine::WaitForSeconds(kRelocateDelay);
  // He may have been killed during the delay; StartWave would put a dead trooper back into Move.
  if (currentState == EnemyState::Dead) co_return;
  numberCover = 0;
  // The old point is released before StartWave replaces patrolPoint, since afterwards nothing here
  // would lead back to it and it would stay taken.
  if (EnemyPoint* old = patrolPoint.Get()) old->isTargeted = false;
  StartWave(next.Get());
}

void FlameThrowerEnemyController::GetHit(std::int32_t hitType) {
  PlayHitReaction(*this, animatorController.Get(), hitType);
}

LevelControl* FlameThrowerEnemyController::Level() const {
  return levelControl ? levelControl.Get() : MissionLevel(GetWorld());
}

void FlameThrowerEnemyController::Dead(const glm::vec3& direction) {
  engine::World& world = GetWorld();
  RunActions(OnDead);
  if (EnemyFlameThrowerShootController* gun = flameThrowerShootController.Get()) gun->FinishShoot();
  EnemyPoint* point = patrolPoint.Get();
  // Frees the point for other enemies. The local pointer is still needed below, where the kill
  // camera takes its stand from it.
  if (point) point->isTargeted = false;
  // From here on Update does nothing and a pending RelocateLater gives up when it wakes.
  SetEnemyState(*this, EnemyState::Dead);
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(false);
  // Ends a slide or turn onto the point that would otherwise go on moving the body.
  world.Tweens().Kill(GetGameObject());
  CharactorAnimatorController* anim = animatorController.Get();
  if (anim) anim->OnDead(direction);
  ReportEnemyDeath(*this, Level(), LastKillSlowMotion{},
                   [&] { ShowKillCamera(world, GetTransform(), point, anim, kKillCameraBlend); });
  SendEnemyMessage(world, VellMessageType::OnKillEnermy, EnemyType::Flamethrower);
}

void FlameThrowerEnemyController::FlameThrowerGunDestruction() {
  EnemyHealth* health = enemyHealth.Get();
  // Dead has no guard of its own, so this check keeps a second call from reporting the same death
  // twice.
  if (currentState == EnemyState::Dead || (health && health->isDead)) return;
  if (health) {
    // This death does not come from counted damage, so the health, the flag and the bar are
    // brought to their final values by hand before Dead runs.
    health->health = 0;
    health->isDead = true;
    if (IHealthBarView* bar = health->HealthBarView())
      bar->UpdateHealth(kGunDestructionDamage, 0.0f, false);
  }
  Dead(glm::vec3(0.0f));
  // Dead itself does not schedule a removal; this path switches the object off after 5 s.
  StartRoutine(RemoveLater());
}

bool FlameThrowerEnemyController::Call(std::string_view name) {
  // False tells the caller that the name is not one this component handles.
  if (name != "FlameThrowerGunDestruction") return false;
  FlameThrowerGunDestruction();
  return true;
}

engine::Routine FlameThrowerEnemyController::RemoveLater() {
  co_await engine::WaitForSeconds(kRemovalDelay);
  GetGameObject().SetActive(false);
}

void EnemyFlameThrowerLK::OnAnimatorIK(int layerIndex) {
  engine::Animator* rig = animator.Get();
  const FlameThrowerEnemyController* trooper = enemyController.Get();
  // Acting on layer 0 alone keeps the sweep from being multiplied in again if the pass runs for
  // further layers.
  if (layerIndex != 0 || !rig || !trooper || trooper->currentState != EnemyState::Shoot) return;
  const engine::Transform* spine = rig->GetBoneTransform(engine::HumanBone::Spine);
  if (!spine) return;
  const glm::quat sweep =
      glm::angleAxis(glm::radians(trooper->SweepAngle()), glm::vec3(0.0f, 1.0f, 0.0f));
  // With the sweep on the right of the product, the turn is about the spine's own up axis, on top
  // of its current local rotation.
  rig->SetBoneLocalRotation(engine::HumanBone::Spine, spine->localRotation() * sweep);
}

}  // namespace game

#pragma once
// The flamethrower trooper: walks to his point on the alert, crouches there
// for 2.5 s and, once the player stands still, sweeps a 4 s burst of flame
// across him. A trooper whose point lets him move on holds his ground for
// one more silent 4 s after his first burst before he relocates; bursts
// after that move him on (or back to cover when no next point is free).
// Bullets, explosions and poison reach him through his body parts and
// sensor exactly as a soldier's; a shot through his fuel tank may kill him
// outright (FlameThrowerGunDestruction, bound by the template).

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorIK.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "game/enemies/FlameThrower.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"
#include "game/props/PropActions.h"

namespace engine {
class Animator;
}

namespace game {

class LevelControl;

class FlameThrowerEnemyController : public EnemyBase, public IPropCall {
  ENGINE_COMPONENT(FlameThrowerEnemyController)

  static constexpr float kCoverTime = 2.5f;
  static constexpr float kBurstTime = 4.0f;
  // Seconds the flame burns on after a burst's timer ran out.
  static constexpr float kFlameTail = 0.5f;
  static constexpr float kRelocateDelay = 0.5f;
  // Seconds the camera takes to ease over to the kill camera.
  static constexpr float kKillCameraBlend = 0.35f;
  // The bar a destroyed fuel tank shows: more than any trooper has.
  static constexpr std::int32_t kGunDestructionDamage = 300;
  static constexpr float kRemovalDelay = 5.0f;

  engine::Handle<engine::NavMeshAgent> nav;
  engine::Handle<EnemyPoint> patrolPoint;
  float shootRotationOffsetY = 0.0f;
  std::vector<PropAction> OnDead;
  engine::Handle<CharactorAnimatorController> animatorController;
  engine::Handle<EnemyFlameThrowerShootController> flameThrowerShootController;
  std::int32_t numberCover = 0;  // bursts since the last relocation
  // The level told of the death; the game manager's when empty.
  engine::Handle<LevelControl> levelControl;

  template <typename F>
  static void Describe(F& f) {
    EnemyBase::Describe(f);
    f.Add("nav", &FlameThrowerEnemyController::nav);
    f.Add("shootRotationOffsetY", &FlameThrowerEnemyController::shootRotationOffsetY);
    f.Add("OnDead", &FlameThrowerEnemyController::OnDead);
    f.Add("animatorController", &FlameThrowerEnemyController::animatorController);
    f.Add("flameThrowerShootController", &FlameThrowerEnemyController::flameThrowerShootController);
  }

  // Health from the mission; the flame burns with the record's damage and rate.
  void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
            WeaponType weaponType, std::int32_t damage, float fireRate) override;
  void StartWave(EnemyPoint* targetPoint) override;
  void Dead(const glm::vec3& direction) override;
  void GetHit(std::int32_t hitType) override;

  // Kills the trooper at once (his fuel tank went up).
  void FlameThrowerGunDestruction();
  // "FlameThrowerGunDestruction", for an action list.
  bool Call(std::string_view name) override;

  // The upper body's sweep now, degrees about the spine's up axis.
  float SweepAngle() const;

 protected:
  void Update() override;

 private:
  void Walk();
  void Crouch(float dt);
  void Burn(float dt);
  void PatrolOrCover();
  LevelControl* Level() const;
  engine::Routine StopFlameLater();
  engine::Routine RelocateLater(engine::Handle<EnemyPoint> next);
  engine::Routine RemoveLater();
};

// The sweep of the trooper's upper body while he burns, applied to the
// spine in the animation's inverse-kinematics pass.
class EnemyFlameThrowerLK : public engine::Component, public engine::AnimatorIKReceiver {
  ENGINE_COMPONENT(EnemyFlameThrowerLK)

  engine::Handle<engine::Animator> animator;
  engine::Handle<FlameThrowerEnemyController> enemyController;

  template <typename F>
  static void Describe(F& f) {
    f.Add("animator", &EnemyFlameThrowerLK::animator);
    f.Add("enemyController", &EnemyFlameThrowerLK::enemyController);
  }

  void OnAnimatorIK(int layerIndex) override;
};

}  // namespace game

#pragma once
// An enemy soldier (the kinds Soldier1 to Soldier4, BlackSoldier and
// Officer). The level controller sets him up and sends him to a patrol
// point; from then on he runs a small timed machine of his own:
//
//   Move    walks (or runs) to the point; within 0.5 m he settles onto it
//           (0.5 s) and takes cover.
//   Cover   after 2 s, and only while the player is not moving between
//           covers, he leans out, turns to the player and starts a burst.
//   Shoot   the first shot `startDelay` after leaning out, then one every
//           1 / fireRate s; after 3 s he ducks back to reload (a ready
//           weapon still fires once in that frame).
//   Reload  2 s, then cover again. A soldier that may relocate moves on
//           after his second burst at a point to a random free neighbour
//           of it (0.5 s after ducking back).
//   Dead    the OnDead actions (drop the weapon, the helmet), the ragdoll,
//           the report to the level, the kill message.
//
// Nothing runs while the player has won or is dead.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/GameConstain.h"
#include "game/enemies/EnemyBaseShootController.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemyLK.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"
#include "game/props/PropActions.h"

namespace game {

class BaseEnemyController : public EnemyBase {
  ENGINE_COMPONENT(BaseEnemyController)

  static constexpr float kArrivalDistance = 0.5f;  // metres from the point
  static constexpr float kSettleTime = 0.5f;       // onto the point, out-sine
  static constexpr float kCoverWait = 2.0f;        // in cover before leaning out
  static constexpr float kBurstTime = 3.0f;
  static constexpr float kReloadTime = 2.0f;
  static constexpr float kTurnTime = 0.25f;      // to the player and back
  static constexpr float kRelocateDelay = 0.5f;  // after ducking back
  static constexpr std::int32_t kCyclesBeforeRelocation = 2;
  // Animation speeds of the two gaits, and the walk's share of moveSpeed.
  static constexpr float kSprintAnimSpeed = 1.0f;
  static constexpr float kWalkAnimSpeed = 0.5f;
  // The animation's flag for standing up over (or stepping out beside) the
  // cover while firing, so that the shots clear it.
  static constexpr std::string_view kLeanOut = GameConstain::LEAN_OUT;

  MoveType moveType = MoveType::Walk;
  engine::Handle<engine::NavMeshAgent> nav;
  engine::Handle<EnemyPoint> patrolPoint;
  engine::Handle<EnemyLK> enemyLK;
  engine::Handle<CharactorAnimatorController> animatorController;
  std::vector<PropAction> OnDead;  // run first thing at death
  engine::Handle<EnemyBaseShootController> shootController;
  std::int32_t numberCover = 0;  // bursts fired at the current point
  // The level told of the death; the game manager's when empty.
  engine::Handle<LevelControl> levelControl;

  template <typename F>
  static void Describe(F& f) {
    EnemyBase::Describe(f);
    f.Add("nav", &BaseEnemyController::nav);
    f.Add("enemyLK", &BaseEnemyController::enemyLK);
    f.Add("animatorController", &BaseEnemyController::animatorController);
    f.Add("OnDead", &BaseEnemyController::OnDead);
    f.Add("shootController", &BaseEnemyController::shootController);
  }

  void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
            WeaponType weaponType, std::int32_t damage, float fireRate) override;
  // Takes the point and heads for it; nothing without a point.
  void StartWave(EnemyPoint* targetPoint) override;
  void Dead(const glm::vec3& direction) override;
  void GetHit(std::int32_t hitType) override;

  void StartMove();
  void MoveToCover();
  void CoverToShoot();
  void Reload();
  void PatrolOrCover();

 protected:
  void Update() override;

 private:
  // isCanShoot comes on after `seconds`; a delay already running is dropped.
  void StartReadyDelay(float seconds);
  engine::Routine ReadyAfter(float seconds);
  engine::Routine Relocate(engine::Handle<EnemyPoint> next);
  void UpdateShoot(float deltaTime);
  LevelControl* Level() const;

  engine::RoutineHandle ready_;
};

}  // namespace game

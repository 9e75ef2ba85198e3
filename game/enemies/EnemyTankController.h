#pragma once
// The tank: drives to its point with its tracks rolling, swings its turret
// and barrel onto the player once it stands, and then cycles: 2 s reloading,
// 2 s making ready, and fire at the gun's rate until 5 s into the burst. Its
// health comes from the mission (difficulty makes it tougher), its gun's
// damage from its own template. Destroyed, it bursts into its wreck parts
// and, as the last enemy of the mission, slows time while the camera turns
// to its turret.

#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/MainGunControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/props/PropActions.h"

namespace game {

class LevelControl;

class EnemyTankController : public EnemyBase {
  ENGINE_COMPONENT(EnemyTankController)

  static constexpr float kReloadTime = 2.0f;
  static constexpr float kReadyTime = 2.0f;
  static constexpr float kBurstEnd = 5.0f;  // seconds into Shoot when it reloads again
  static constexpr float kBarrelAimTime = 1.0f;
  // Each piece of the wreck weighs this much, so a blast tumbles it rather
  // than flinging it out of sight.
  static constexpr float kWreckPieceMass = 40.0f;

  engine::Handle<MainGunControl> mainGunControl;  // the turret
  engine::Handle<EnemyPoint> patrolPoint;
  engine::Handle<engine::NavMeshAgent> nav;
  std::vector<PropAction> OnDead;
  // The tracks, whose pictures roll while it drives.
  std::vector<engine::Handle<engine::MeshRenderer>> material;
  float offsetY = 0.0f;  // how far the tracks have rolled, in picture lengths
  // The wreck's pieces, hidden until it is destroyed.
  std::vector<engine::Handle<engine::Rigidbody>> destructionRbs;
  // The level told of its destruction; the game manager's when empty.
  engine::Handle<LevelControl> levelControl;

  template <typename F>
  static void Describe(F& f) {
    EnemyBase::Describe(f);
    f.Add("mainGunControl", &EnemyTankController::mainGunControl);
    f.Add("nav", &EnemyTankController::nav);
    f.Add("OnDead", &EnemyTankController::OnDead);
    f.Add("material", &EnemyTankController::material);
    f.Add("destructionRbs", &EnemyTankController::destructionRbs);
  }

  // Health from the mission; the record's weapon, damage and rate are not
  // used (the gun keeps its own).
  void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
            WeaponType weaponType, std::int32_t damage, float fireRate) override;
  void StartWave(EnemyPoint* targetPoint) override;
  void Dead(const glm::vec3& direction) override;

 protected:
  void OnCreate() override;
  void Update() override;

 private:
  void Drive(float dt);
  void Arrive();
  // Turret to the player's yaw, barrel to his pitch.
  void AimTurret();
  void HoldFire(float seconds);
  LevelControl* Level() const;

  float canShootIn_ = 0.0f;  // seconds until isCanShoot comes back
};

}  // namespace game

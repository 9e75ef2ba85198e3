#pragma once
// The player's soldier during a mission: walks him along each leg to its
// cover, and runs the cover cycle that is the heart of the game. In cover he
// is safe; holding fire leans him out to aim and shoot; letting go (or an
// empty magazine, or a reload) takes him back. It also runs reloading,
// healing, swapping weapons, grenades, the fixed machine gun, the rocket
// launcher, and the end states Win and Dead with revival.
//
// Its inputs are the three flags of the HUD's controls (fire held, reload
// requested, heal running), read every frame; enemies read its state to
// decide when to fire.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"
#include "game/data/GameDataSave.h"
#include "game/mission/FightLinks.h"
#include "game/mission/LevelDataRecords.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"
#include "game/player/ModelBoneRefrences.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerShootController.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class BaseWeaponControl;
class MachinegunControl;
class PlayerGrenadeThrowHandle;
class PlayerSwapHandle;
class RocketControl;

class PlayerController : public Singleton<PlayerController>,
                         public IMissionPlayer,
                         public IFightPlayer {
  ENGINE_COMPONENT(PlayerController)

  // Seconds the controller waits between two looks at a condition
  // (the cover animation reached, the soldier back in cover).
  static constexpr float kPollInterval = 0.1f;
  // Seconds of the reload ring, for every soldier and weapon.
  static constexpr float kReloadTime = 2.0f;
  // How near a way point or the cover point counts as reached, metres.
  static constexpr float kReachDistance = 0.5f;

  engine::Handle<engine::GameObject> playerModel;
  PlayerState currentState = PlayerState::Ready;
  WeaponType currentweaponType = WeaponType::SMG;
  SoldierInGameData data;
  engine::Handle<CharactorAnimatorController> animatorController;
  engine::Handle<ModelBoneRefrences> boneRefrences;
  engine::Handle<PlayerShootController> playerShootController;
  engine::Handle<PlayerSwapHandle> swapHandle;
  engine::Handle<PlayerGrenadeThrowHandle> grenadeThrowHandle;
  engine::Handle<PlayerHealth> playerHealth;
  engine::Handle<engine::NavMeshAgent> nav;
  TargetCover targetCover;
  std::vector<engine::Handle<engine::GameObject>> patrolPath;
  engine::Handle<PlayerPoint> coverPoint;
  std::int32_t currentPathIndex = 0;
  std::vector<bool> reachNode;
  float moveSpeed = 5.0f;
  float rotationSlerp = 5.0f;
  float rotationYOffset = 0.0f;
  float maxHorizontalAngle = -10.0f;
  float minHorizontalAngle = 110.0f;
  bool isCanShoot = false;
  bool canOutToShoot = false;
  bool isOutShoot = false;
  engine::RoutineHandle delayCanShoot;
  engine::RoutineHandle delayShootToCover;
  engine::Tween navSpeedTween;

  // What the mission asks (IMissionPlayer).
  void Init(const engine::Transform& spawnPoint, WeaponType mainType, float safeTime) override;
  void StartWave(const TargetCover& leg) override;
  void ChangeMainWeapon(std::string_view weaponID) override { TryWeapon(weaponID); }
  void EquipWeapon(WeaponType type) override;
  void OnWin() override;
  void ChangeToStateMachinegun(engine::GameObject& machineGun) override;
  void ChangeToStateRocket(engine::GameObject& rocketLauncher) override;

  // What the fight asks (IFightPlayer).
  PlayerState CurrentState() const override { return currentState; }
  WeaponType CurrentWeaponType() const override { return currentweaponType; }
  CoverType GetCoverType() const override;
  CoverDirection GetCoverDirection() const override;
  engine::Transform* GetHeadTargetTrans() override;
  void OnSwap() override;
  void OnGrenade() override;
  void OnEndSwap() override;
  void OnEndGrenade() override;
  void GetHit() override;
  void OnDead() override;
  void Revive() override;
  void Recoil(WeaponType type) override;
  std::int32_t Health() const override;
  PlayerHealth* GetPlayerHealth() override { return playerHealth.Get(); }

  void TryWeapon(std::string_view weaponId);
  // The grenade start without a target: the yaw follows the camera.
  void CoverToGrenade();
  // Back to Cover from Reload.
  void OnEndReload();

  template <typename F>
  static void Describe(F& f) {
    f.Add("animatorController", &PlayerController::animatorController);
    f.Add("boneRefrences", &PlayerController::boneRefrences);
    f.Add("playerShootController", &PlayerController::playerShootController);
    f.Add("playerHealth", &PlayerController::playerHealth);
    f.Add("nav", &PlayerController::nav);
    f.Add("moveSpeed", &PlayerController::moveSpeed);
    f.Add("rotationSlerp", &PlayerController::rotationSlerp);
    f.Add("rotationYOffset", &PlayerController::rotationYOffset);
    f.Add("maxHorizontalAngle", &PlayerController::maxHorizontalAngle);
    f.Add("minHorizontalAngle", &PlayerController::minHorizontalAngle);
  }

 protected:
  void OnRegistration() override;
  void OnDestroy() override;
  void Update() override;

 private:
  FightLinks& Fight() const { return FightLinks::Of(GetWorld()); }
  IPlayerControls* Controls() const { return Fight().controls.Get(); }
  IAimCamera* Camera() const { return Fight().camera.Get(); }
  ICrosshairs* Crosshairs() const { return Fight().crosshairs.Get(); }
  BaseWeaponControl* CurrentWeapon() const;
  bool IsAim() const;
  void SetState(PlayerState state);
  void PlaySfx(std::string_view name) const;

  void FollowPath(float dt);
  void StartMove();
  void MoveToCover();
  void CoverInputs();
  void ShootInputs(float dt);
  void CoverToShoot();
  void ShootToCover(float timeDelay);
  void CoverToReload();
  void ShootToReload();
  void StartReload();
  void ShowCoverCrosshair();
  void CoverCamera();
  void EndSlowMotion();
  void StopAim();
  void ShowWeaponState();
  void SendAgentTo(const glm::vec3& point);
  void SetHorizontalYaw(float degrees);
  void TraceState();

  engine::Routine StartDelayCanShoot();
  engine::Routine DelayShootToCover(float timeDelay);
  engine::Routine DelayShootToMove();
  engine::Routine WaitCoverToMove();
  engine::Routine DelayActiveUI();
  engine::Routine SetOutAfter(float seconds);
  engine::Routine DelayChangeToGrenadeState(glm::vec3 target, bool hasTarget);
  engine::Routine DelaySwap();
  engine::Routine DelayEquipAfterCancel();
  engine::Routine DelayPickUpRocket(engine::Handle<RocketControl> rocket);
  engine::Routine ReloadMachineGun(engine::Handle<BaseWeaponControl> weapon);

  float safeTime_ = 0.0f;
  float speedRamp_ = 0.0f;  // the walking speed's share of moveSpeed, ramped by navSpeedTween
  PlayerState tracedState_ = PlayerState::Ready;
  WeaponType tracedWeapon_ = WeaponType::SMG;
  std::int32_t tracedHealth_ = -1;
  bool traced_ = false;
};

}  // namespace game

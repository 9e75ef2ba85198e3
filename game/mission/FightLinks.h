#pragma once
// How the pieces of the fight reach each other: the player, his controls on
// the HUD, the HUD's read-outs, the mission camera, the crosshair and the
// rewarded adverts. Each real component implements its interface and plugs
// itself into the world's FightLinks when it is created, and unplugs with
// ClearIf when it goes (the same pattern as MissionLinks):
//
//   void CameraManager::OnCreate() {
//     FightLinks::Of(GetWorld()).camera.Set(*this, *this);
//   }
//
// Tests plug in small fakes instead, so each piece is tested on its own.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "engine/camera/CameraBlend.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/GameEnums.h"
#include "game/mission/MissionInterfaces.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class PlayerHealth;
struct WeaponInGameData;

// The player's soldier as the cameras, the HUD, the weapons, the handles and
// the enemies see him (PlayerController).
class IFightPlayer {
 public:
  virtual ~IFightPlayer() = default;
  virtual PlayerState CurrentState() const = 0;      // currentState
  virtual WeaponType CurrentWeaponType() const = 0;  // currentweaponType
  virtual CoverType GetCoverType() const = 0;        // of the current cover point
  virtual CoverDirection GetCoverDirection() const = 0;
  // The chest bone enemies aim at; null before the soldier is loaded.
  virtual engine::Transform* GetHeadTargetTrans() = 0;
  virtual void OnSwap() = 0;        // the HUD's weapon button
  virtual void OnGrenade() = 0;     // the HUD's grenade button (only with grenades in stock)
  virtual void OnEndSwap() = 0;     // the swap handle: the equip animation ended
  virtual void OnEndGrenade() = 0;  // the grenade handle: the throw animation ended
  virtual void GetHit() = 0;        // PlayerHealth: the hit reaction
  virtual void OnDead() = 0;        // PlayerHealth: health reached 0
  virtual void Revive() = 0;        // the revive offer
  virtual void Recoil(WeaponType type) = 0;  // the soldier's recoil animation
  // His health points; what a run reports at its end.
  virtual std::int32_t Health() const { return 0; }
  // Where enemy fire hurts him (canTakeDame and the three intakes); null
  // before he is set up.
  virtual PlayerHealth* GetPlayerHealth() { return nullptr; }
};

// The player's controls on the mission HUD (PlayerUIControl): the three flags
// the player's state machine reads every frame, and the control states it
// switches between.
class IPlayerControls {
 public:
  virtual ~IPlayerControls() = default;
  virtual bool IsAim() const = 0;  // the fire button is held
  virtual void SetAim(bool isAim) = 0;
  virtual bool IsReloading() const = 0;  // a reload requested or running
  virtual bool IsHeal() const = 0;       // a heal running
  virtual void OnClickReloadBtn() = 0;   // requests a reload unless one is requested
  // Shows the reload dial and clears the reload flag after `time` seconds.
  virtual void Reloading(float time) = 0;
  virtual void SetDisplay(bool onDisplay) = 0;
  virtual void HideState() = 0;
  virtual void DisplayState() = 0;
  virtual void ShootState() = 0;
  virtual void MachineState() = 0;
  virtual void RoketState() = 0;
  virtual void SetUpWeaponUIEquipments(std::span<const WeaponInGameData> datas) = 0;
  virtual void TakeDameEffect() = 0;
  virtual void HealEffect() = 0;
};

// The mission HUD's read-outs and screens that the fight drives
// (GamePlayMenu and GamePlayUIManager).
class IFightHud {
 public:
  virtual ~IFightHud() = default;
  // The safe-time bar: fills over `time` then calls onComplete; does nothing
  // at all while its own object is inactive. isActive false fades it out.
  virtual void SetAlarm(bool isActive, float time, std::function<void()> onComplete) = 0;
  virtual void UpdateHealthText(std::int32_t health) = 0;
  virtual void UpdateGrenadeText() = 0;
  virtual void UpdateMedKitText() = 0;
  virtual void ShowBadge(BadgeType type) = 0;
  virtual void OnFail() = 0;  // the player died: the revive offer follows
};

// A world-space health bar above a target (HealthBar).
class IHealthBarView {
 public:
  virtual ~IHealthBarView() = default;
  // damage: this hit's; fillAmount: the health left, 0 to 1.
  virtual void UpdateHealth(std::int32_t damage, float fillAmount, bool isHeadShot) = 0;
};

// The mission camera (CameraManager): where the player aims, the framing
// presets, the shakes, and the current virtual camera's framing tweens.
class IAimCamera {
 public:
  virtual ~IAimCamera() = default;
  // The point the centre ray hit, or the point 50 m ahead.
  virtual glm::vec3 GetAimTargetPosition() const = 0;
  // The last centre-ray hit; its collider is null when the ray met nothing.
  virtual const engine::RaycastHit& AimHit() const = 0;
  virtual bool IsAimTarget(std::uint32_t mask) const = 0;  // a layer mask
  // The current look: pitch angleV, yaw angleH, no roll.
  virtual glm::quat GetTargetRotation() = 0;
  virtual float GetStability() const = 0;
  // The rig the bullets start from (position C and forward F of the shots).
  virtual engine::Transform* RigTransform() = 0;
  virtual engine::Camera* MainCamera() = 0;

  virtual void ChangeCamera(CameraType type) = 0;
  virtual void ChangeCamera(CameraType type, engine::Transform& target) = 0;
  // The pivots of the cameras that ride with the soldier (Base, Sniper,
  // Rocket, Dead) go under `player`, keeping their offsets, so those cameras
  // follow him from cover to cover.
  virtual void FollowPlayer(engine::Transform& player) = 0;
  virtual void SetBlend(engine::BlendStyle style, float time) = 0;
  virtual void SetActive(bool isActive) = 0;
  virtual void SetActiveLensRenderCamera(bool isActive) = 0;

  virtual void MoveState() = 0;
  virtual void CoverState(CoverType coverType, CoverDirection coverDirection) = 0;
  virtual void CoverSunCamState(CoverType coverType, CoverDirection coverDirection,
                                float distance) = 0;
  virtual void AimState(CoverType coverType, CoverDirection coverDirection) = 0;

  virtual void TriggerRecoilSMGImpulse() = 0;
  virtual void TriggerRecoilSniperImpulse() = 0;
  virtual void TriggerRecoilMachinegunImpulse() = 0;
  virtual void TriggerRecoilRocketImpulse() = 0;
  virtual void TriggerSmallExplosionImpulse() = 0;
  virtual void TriggerBigExplosionImpulse() = 0;
  virtual void TriggerDeadImpulse() = 0;

  // On the current virtual camera.
  virtual void SetCamSideUseTween(float value, float duration) = 0;
  virtual void SetVerticalArmLengthUseTween(float value, float duration) = 0;
  virtual void SetVerticalFOVUseTween(float fov, float duration,
                                      std::function<void()> onComplete) = 0;
  virtual void SetCamDistanceUseTween(float value, float duration) = 0;
  virtual void SetDamping(const glm::vec3& target, float wait) = 0;
  virtual void SetLookAt(engine::Transform* lookAt) = 0;
};

// The aiming reticle (CrosshairControl).
class ICrosshairs {
 public:
  virtual ~ICrosshairs() = default;
  // 0 in cover (not shotgun), 1 in cover with the shotgun, 2 aiming the SMG
  // or the rocket launcher, 3 aiming the shotgun, 4 on the machine gun.
  virtual void ChangeCrosshair(std::int32_t index) = 0;
  virtual void ToggleCrossHair(bool active) = 0;
  virtual void OnShoot() = 0;          // the shot kick
  virtual void GetHitCrosshair() = 0;  // flashes the hit marker
};

// The sniper rifle's scope camera (SniperAimCamera).
class IScopeCamera {
 public:
  virtual ~IScopeCamera() = default;
  virtual void OnActive() = 0;        // activates the scope camera and starts its blend
  virtual void OnDeActive() = 0;      // ends the scope view
  virtual bool IsActive() const = 0;  // its object is active
  // The bullet camera takes over: the scope's object goes at once and the
  // main camera is enabled.
  virtual void HideForBulletCamera() = 0;
  // The scope socket on the rifle in hand, where the camera settles.
  virtual void SetParentTrans(engine::GameObject* /*socket*/) {}
};

// Rewarded adverts (the heal and grenade buttons with an empty stock).
class IRewardedAdverts {
 public:
  virtual ~IRewardedAdverts() = default;
  // Shows a rewarded advert for `placement`; onReward runs only when the
  // viewer earned the reward, onFail when none could be shown or it was cut
  // short.
  virtual void ShowRewarded(std::string_view placement, std::function<void()> onReward,
                            std::function<void()> onFail) = 0;
};

// The world's plugged-in pieces of the fight.
class FightLinks final : public engine::WorldService {
 public:
  explicit FightLinks(engine::World& /*world*/) {}
  static FightLinks& Of(engine::World& world) { return world.Service<FightLinks>(); }

  MissionLink<IFightPlayer> player;
  MissionLink<IPlayerControls> controls;
  MissionLink<IFightHud> hud;
  MissionLink<IAimCamera> camera;
  MissionLink<ICrosshairs> crosshairs;
  MissionLink<IRewardedAdverts> adverts;
  MissionLink<IScopeCamera> scope;
};

}  // namespace game

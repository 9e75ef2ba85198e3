#pragma once
// The sniper rifle: one bullet along the scope's view, no cone and no
// tracer. When the shot would kill the mission's last enemy, the bullet
// camera takes over: the world slows to a tenth and a tracked bullet flies
// to the body part and deals the kill on arrival.
//
// The scope camera is reached through FightLinks::scope.

#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>

#include "game/core/GameTimeDelay.h"
#include "game/weapons/BaseWeaponControl.h"

namespace game {

class IBulletCameraTarget;

class SniperControl : public BaseWeaponControl {
  ENGINE_COMPONENT(SniperControl)

  static constexpr float kLastEnemyRange = 50.0f;
  static constexpr float kBulletCameraTimeScale = 0.1f;
  static constexpr float kBulletCameraBlend = 0.1f;
  static constexpr float kLookAtDelay = 0.55f;
  static constexpr float kLookAtTime = 0.1f;
  static constexpr float kLookBackTime = 0.5f;

  // The scope's rear lens on this rifle, where the scope camera settles.
  engine::Handle<engine::GameObject> scopeTrans;

  SniperControl() { type = WeaponType::Sniper; }

  template <typename F>
  static void Describe(F& f) {
    BaseWeaponControl::Describe(f);
    f.Add("scopeTrans", &SniperControl::scopeTrans);
  }

  bool Shooting() override;
  // Only the shot sound: the sniper draws no tracer.
  void DrawShoot(const glm::vec3& direction) override;
  void PlayMuzzleEffect() override { PlayMuzzleFlash(EffectType::SniperMuzzleFlash); }
  void SetActiveScope(bool isActive) override;
  bool IsActiveScope() const override;

 protected:
  void Update() override;
  void OnDisable() override;
  // A ray along the rig's view, through helmets, stopped by scenery.
  void DelayCheckDame(const HitCheck& check) override;

 private:
  // The living enemy body part on the rig's ray within kLastEnemyRange, if any.
  IBulletCameraTarget* FindLastEnemyPart(const glm::vec3& origin, const glm::vec3& forward,
                                         engine::RaycastHit& hit);
  void DrawShootTrackingBullet(IBulletCameraTarget& part, std::int32_t damage,
                               const engine::RaycastHit& hit);
  void OrdinaryShot(const glm::vec3& origin, const glm::vec3& forward, bool isIgnoreEnemy);
  void LookAtTarget();
  // The way from the muzzle to the aim point, or nothing without a camera.
  std::optional<glm::quat> AimRotation() const;

  GameTimeDelay lookAtTarget_;
  // Once the rifle has turned onto the aim point it keeps on it while the
  // scope is up, so the scope's picture turns with the view that the finger
  // drags and its centre stays where the shot goes.
  GameTimeDelay followAim_;
  bool followingAim_ = false;
};

}  // namespace game

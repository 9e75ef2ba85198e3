#pragma once
// The mission camera: the main camera's brain shows one virtual camera per
// camera mode; this manager switches between them, frames them for cover, aim
// and move, shakes them for recoil and explosions, and casts the centre ray
// that says where the player aims.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/tween/Tween.h"
#include "game/cameras/CameraBaseControl.h"
#include "game/core/Singleton.h"
#include "game/mission/FightLinks.h"

namespace game {

// "Base", "Sniper", ... as the trace and the logs write the mode.
std::string_view CameraTypeName(CameraType type);

// How the player's camera frames him behind a cover: its side (0 on his
// left, 1 on his right) and the height of its arm; and how far it stands
// off him while he aims from that cover.
struct CoverFrame {
  float side = 0.5f;
  float verticalArm = 0.4f;
  float aimDistance = 1.5f;
};
CoverFrame CoverFrameOf(CoverType coverType, CoverDirection coverDirection);

class CameraManager final : public Singleton<CameraManager>, public IAimCamera {
  ENGINE_COMPONENT(CameraManager)

  // How far the centre ray looks.
  static constexpr float kAimDistance = 50.0f;

  engine::Handle<engine::ImpulseSource> impulseSource;
  // One per camera mode, in the order of CameraType.
  std::vector<engine::Handle<CameraBaseControl>> virtualCameras;
  engine::Handle<CameraBaseControl> currentVirtualCamnera;
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::Camera> lensRenderTextureCamera;
  // Moved to the aim point every frame; made at creation when not set.
  engine::Handle<engine::GameObject> aimTargetTrans;
  // Its collider reads as null once that collider is gone.
  mutable engine::RaycastHit aimHit;
  // The priority of the running shake: 1 recoil, 2 small and 3 big explosion.
  int impluseRank = 0;
  bool isActive = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("impulseSource", &CameraManager::impulseSource);
    f.Add("virtualCameras", &CameraManager::virtualCameras);
    f.Add("mainCamera", &CameraManager::mainCamera);
    f.Add("lensRenderTextureCamera", &CameraManager::lensRenderTextureCamera);
    f.Add("aimTargetTrans", &CameraManager::aimTargetTrans);
    f.Add("isActive", &CameraManager::isActive);
  }

  CameraBaseControl* Current() const { return currentVirtualCamnera.Get(); }
  CameraBaseControl* GetControl(CameraType type) const;

  // IAimCamera
  glm::vec3 GetAimTargetPosition() const override;
  const engine::RaycastHit& AimHit() const override;
  bool IsAimTarget(std::uint32_t mask) const override;
  bool IsAimTarget(std::uint32_t mask, engine::RaycastHit& hit) const;
  bool IsAimTarget(engine::RaycastHit& hit) const;
  glm::quat GetTargetRotation() override;
  float GetStability() const override;
  engine::Transform* RigTransform() override;
  engine::Camera* MainCamera() override { return mainCamera.Get(); }

  void ChangeCamera(CameraType type) override;
  void ChangeCamera(CameraType type, engine::Transform& target) override;
  void FollowPlayer(engine::Transform& player) override;
  void SetBlend(engine::BlendStyle style, float time) override;
  void SetActive(bool active) override;
  void SetActiveLensRenderCamera(bool active) override;

  void MoveState() override;
  void CoverState(CoverType coverType, CoverDirection coverDirection) override;
  void CoverSunCamState(CoverType coverType, CoverDirection coverDirection,
                        float distance) override;
  void AimState(CoverType coverType, CoverDirection coverDirection) override;

  void TriggerRecoilSMGImpulse() override;
  void TriggerRecoilSniperImpulse() override;
  void TriggerRecoilMachinegunImpulse() override;
  void TriggerRecoilRocketImpulse() override;
  void TriggerSmallExplosionImpulse() override;
  void TriggerBigExplosionImpulse() override;
  void TriggerDeadImpulse() override;

  void SetCamSideUseTween(float value, float duration) override;
  void SetVerticalArmLengthUseTween(float value, float duration) override;
  void SetVerticalFOVUseTween(float fov, float duration, std::function<void()> onComplete) override;
  void SetCamDistanceUseTween(float value, float duration) override;
  void SetDamping(const glm::vec3& target, float wait) override;
  void SetLookAt(engine::Transform* lookAt) override;

  // The centre ray, as every frame runs it.
  void CastCentreRay();

 protected:
  void OnRegistration() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  // False when a higher-ranked shake is running.
  bool Recoil(engine::ImpulseShape shape, float duration, const glm::vec3& velocity);
  void Explosion(int rank, float frequencyGain, float amplitudeGain, float duration,
                 const glm::vec3& velocity);
  void Fire(engine::ImpulseShape shape, float duration, const glm::vec3& velocity);
  void CoverFraming(CoverType coverType, CoverDirection coverDirection, float distance);

  engine::Handle<engine::Collider> aimCollider_;
  engine::Tween noiseTween_;
  engine::Tween kickTween_;
  bool hasMode_ = false;
  CameraType mode_ = CameraType::Base;
};

}  // namespace game

#pragma once
// The look of one mission camera: a virtual camera with a third-person follow
// body, whose pivot (targetTrans) the player turns by dragging a finger while
// in cover, and the framing tweens the camera manager drives.

#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEnums.h"

namespace game {

class CameraBaseControl : public engine::Component {
  ENGINE_COMPONENT(CameraBaseControl)

  // The camera this control drives; its own object's when not set.
  engine::Handle<engine::VirtualCamera> virtualCamera;
  float rotationLerp = 5.0f;
  // The rig pivot the camera follows and the look angles turn.
  engine::Handle<engine::GameObject> targetTrans;
  // Degrees per pixel of drag per second.
  float verticalSpeed = 6.0f;
  float horizontalSpeed = 6.0f;
  float verticalShootSpeed = 6.0f;
  float horizontalShootSpeed = 6.0f;
  float maxVerticalAngle = 45.0f;
  float minVerticalAngle = -45.0f;
  float maxHorizontalAngle = 110.0f;
  float minHorizontalAngle = -110.0f;
  float angleH = 0.0f;
  float angleV = 0.0f;
  // How far, in degrees, the smoothed view lags the finger: the crosshair's bloom.
  float stability = 0.0f;
  glm::quat targetRotation = glm::identity<glm::quat>();
  // Degrees added to pitch (x) and yaw (y): the sniper's kick.
  glm::vec2 offset{0.0f};

  template <typename F>
  static void Describe(F& f) {
    f.Add("virtualCamera", &CameraBaseControl::virtualCamera);
    f.Add("rotationLerp", &CameraBaseControl::rotationLerp);
    f.Add("targetTrans", &CameraBaseControl::targetTrans);
    f.Add("verticalSpeed", &CameraBaseControl::verticalSpeed);
    f.Add("horizontalSpeed", &CameraBaseControl::horizontalSpeed);
    f.Add("verticalShootSpeed", &CameraBaseControl::verticalShootSpeed);
    f.Add("horizontalShootSpeed", &CameraBaseControl::horizontalShootSpeed);
    f.Add("maxVerticalAngle", &CameraBaseControl::maxVerticalAngle);
    f.Add("minVerticalAngle", &CameraBaseControl::minVerticalAngle);
    f.Add("maxHorizontalAngle", &CameraBaseControl::maxHorizontalAngle);
    f.Add("minHorizontalAngle", &CameraBaseControl::minHorizontalAngle);
  }

  // The follow body of the camera; null without a virtual camera.
  engine::ThirdPersonFollow* thirdPersonFollow();
  engine::VirtualCamera* GetVirtualCamera();

  // The follow target and targetTrans.
  void SetTarget(engine::GameObject* target);
  void SetLookAt(engine::GameObject* lookAt);
  // Skipped when the side is already `value`.
  void SetCamSideUseTween(float value, float time);
  void SetCamSide(float value);
  float GetCamSide();
  void SetCamDistanceUseTween(float value, float time);
  void SetVerticalArmLengthUseTween(float value, float time);
  // Replaces a running field-of-view tween.
  void SetVerticalFOVUseTween(float value, float time, std::function<void()> onComplete = {});
  // Turns targetTrans back to no local rotation over `time`.
  void SetRotationToCenter(float time);
  // Pitch angleV, yaw angleH, no roll.
  glm::quat GetTargetRotation() const;
  // Puts the camera on targetTrans at once.
  void ForceCameraPositionToTarget();
  // After `wait` seconds the follow body's damping becomes `target`.
  void SetDamping(const glm::vec3& target, float wait);

 protected:
  void Update() override;
  // Whether the finger turns the view in `state`, and with the shoot speeds.
  virtual bool LooksIn(PlayerState state) const;
  virtual bool UsesShootSpeeds(PlayerState state) const;

 private:
  void Look(PlayerState state, float deltaTime);
  void Recentre(float deltaTime);
  engine::Tween TweenFollow(float engine::ThirdPersonFollow::*member, float value, float time);

  engine::Tween sideTween_;
  engine::Tween distanceTween_;
  engine::Tween armTween_;
  engine::Tween fovTween_;
};

// The machine-gun camera: its pivot is the gun's assembly, so the finger
// swivels the gun. It looks in Cover, Reload and Shoot, and takes the shoot
// speeds while the fire button is held.
class CameraMachineGunControl final : public CameraBaseControl {
  ENGINE_COMPONENT(CameraMachineGunControl)

  template <typename F>
  static void Describe(F& f) {
    CameraBaseControl::Describe(f);
  }

 protected:
  bool LooksIn(PlayerState state) const override;
  bool UsesShootSpeeds(PlayerState state) const override;
};

// The camera of the player's death: its screen darkening fades in.
class DeadCameraControl final : public CameraBaseControl {
  ENGINE_COMPONENT(DeadCameraControl)

  engine::Handle<engine::PostProcessVolume> postProcessVolume;

  template <typename F>
  static void Describe(F& f) {
    CameraBaseControl::Describe(f);
    f.Add("postProcessVolume", &DeadCameraControl::postProcessVolume);
  }

 protected:
  void OnEnable() override;
};

}  // namespace game

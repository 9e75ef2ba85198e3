#pragma once
// A virtual camera: a component that computes where a camera would be and
// how it would see, without rendering anything. The brain on the main camera
// shows the best one (highest priority, newest among equals) and blends when
// that changes.
//
// Each update runs, in order: the body (where the camera stands), the aim
// (where it looks), then the noise (a shake on top). With no body the camera
// stands where its object is; with no aim it looks the way the body (or its
// object) does.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

enum class BodyMode : std::int32_t {
  None = 0,               // the camera stands where its object is
  ThirdPersonFollow = 1,  // over the shoulder of the follow target
};

enum class AimMode : std::int32_t {
  None = 0,        // keeps the body's rotation
  Composer = 1,    // turns towards the look-at target with damping
  HardLookAt = 2,  // always looks straight at the look-at target
};

// An over-the-shoulder rig on the follow target: from the target (damped),
// across to the shoulder, up the arm, then back by the distance along the
// target's forward. The camera takes the target's rotation.
struct ThirdPersonFollow {
  // Seconds to cover most (99 %) of a move of the target, per axis of the
  // target's frame: x sideways, y up, z forward. Zero follows rigidly.
  glm::vec3 damping{0.1f, 0.5f, 0.3f};
  // From the target to the shoulder, in the target's heading frame. The x
  // part is mirrored by the camera side.
  glm::vec3 shoulderOffset{0.5f, -0.4f, 0.0f};
  float verticalArmLength = 0.4f;  // from the shoulder up, along the target's up
  float cameraSide = 1.0f;         // 0 over the left shoulder, 1 over the right
  float cameraDistance = 2.0f;     // behind the arm's end, along the target's forward

  template <typename F>
  static void Describe(F& f) {
    f.Add("damping", &ThirdPersonFollow::damping);
    f.Add("shoulderOffset", &ThirdPersonFollow::shoulderOffset);
    f.Add("verticalArmLength", &ThirdPersonFollow::verticalArmLength);
    f.Add("cameraSide", &ThirdPersonFollow::cameraSide);
    f.Add("cameraDistance", &ThirdPersonFollow::cameraDistance);
  }
};

struct Composer {
  glm::vec3 trackedObjectOffset{0.0f};  // looked-at point, in the look-at target's frame
  float horizontalDamping = 0.5f;       // seconds to turn most of the way in yaw
  float verticalDamping = 0.5f;         // and in pitch

  template <typename F>
  static void Describe(F& f) {
    f.Add("trackedObjectOffset", &Composer::trackedObjectOffset);
    f.Add("horizontalDamping", &Composer::horizontalDamping);
    f.Add("verticalDamping", &Composer::verticalDamping);
  }
};

struct CameraNoiseSettings {
  NoiseProfile profile;
  float amplitudeGain = 1.0f;
  float frequencyGain = 1.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("profile", &CameraNoiseSettings::profile);
    f.Add("amplitudeGain", &CameraNoiseSettings::amplitudeGain);
    f.Add("frequencyGain", &CameraNoiseSettings::frequencyGain);
  }
};

class VirtualCamera : public Component {
  ENGINE_COMPONENT(VirtualCamera)

  int priority = 10;
  Handle<GameObject> follow;
  Handle<GameObject> lookAt;

  BodyMode body = BodyMode::ThirdPersonFollow;
  ThirdPersonFollow thirdPersonFollow;
  AimMode aim = AimMode::Composer;
  Composer composer;
  LensSettings lens;
  CameraNoiseSettings noise;

  template <typename F>
  static void Describe(F& f) {
    f.Add("priority", &VirtualCamera::priority);
    f.Add("follow", &VirtualCamera::follow);
    f.Add("lookAt", &VirtualCamera::lookAt);
    f.Add("body", &VirtualCamera::body);
    f.Add("thirdPersonFollow", &VirtualCamera::thirdPersonFollow);
    f.Add("aim", &VirtualCamera::aim);
    f.Add("composer", &VirtualCamera::composer);
    f.Add("lens", &VirtualCamera::lens);
    f.Add("noise", &VirtualCamera::noise);
  }

  // The last computed state, noise included.
  const CameraState& State() const { return state_; }
  // Shown by a brain this frame or the last (active, or the camera a blend
  // comes from).
  bool IsLive() const;

  // Moves the camera object to this pose; its body and aim start again from
  // their targets without lag on the next update.
  void ForceCameraPosition(const glm::vec3& position, const glm::quat& rotation);
  // Forgets the damped state: the next update lands on the targets at once.
  void ResetDamping() { previousStateValid_ = false; }
  // Makes this camera the newest among those of its priority, so that it wins
  // ties with them.
  void Prioritize();

  // Computes the state for a frame of `deltaTime` seconds. The brain calls
  // this; a camera updated twice in one frame computes only once.
  void UpdateCameraState(float deltaTime);

  // Ordering among cameras of equal priority: higher is newer.
  std::uint64_t ActivationStamp() const { return activationStamp_; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateBody(float deltaTime, glm::vec3& position, glm::quat& rotation);
  void UpdateAim(float deltaTime, const glm::vec3& position, glm::quat& rotation);

  CameraState state_;
  glm::vec3 dampedRoot_{0.0f};
  float aimYaw_ = 0.0f;
  float aimPitch_ = 0.0f;
  bool composerRunning_ = false;
  double noiseTime_ = 0.0;
  std::uint32_t noiseSeed_ = 0;
  bool previousStateValid_ = false;
  std::uint64_t activationStamp_ = 0;
  std::uint64_t lastUpdateFrame_ = 0;
  std::uint64_t liveFrame_ = 0;  // set by the brain that shows it
  bool updatedOnce_ = false;

  friend class CameraBrain;
};

// The share of a gap that a damper closes in `deltaTime`: 99 % after
// `dampTime` seconds, all of it when dampTime is zero or less.
float DampFraction(float dampTime, float deltaTime);

}  // namespace engine

#include "engine/camera/VirtualCamera.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "engine/camera/CameraService.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// ln(100): after one damping time, 1 % of a gap is left.
constexpr float kLogNegligibleResidual = 4.605170186f;

// The signed difference from `from` to `to` in degrees, in (-180, 180].
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

// The yaw part of a rotation: its forward laid flat on the ground. A target
// looking straight up or down keeps its up's heading instead.
glm::quat Heading(const glm::quat& rotation) {
  glm::vec3 f = rotation * glm::vec3(0, 0, 1);
  f.y = 0.0f;
  if (glm::dot(f, f) < 1e-8f) {
    f = rotation * glm::vec3(0, 1, 0);
    f.y = 0.0f;
  }
  if (glm::dot(f, f) < 1e-8f) return glm::identity<glm::quat>();
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
}

}  // namespace

float DampFraction(float dampTime, float deltaTime) {
  if (dampTime <= 0.0f || deltaTime < 0.0f) return 1.0f;
  return 1.0f - std::exp(-kLogNegligibleResidual * deltaTime / dampTime);
}

void VirtualCamera::OnCreate() {
  // Drawn from the world's generator so that a seeded run shakes the same way.
  noiseSeed_ = static_cast<std::uint32_t>(GetWorld().GetRandom().Range(0, 1 << 30));
}

void VirtualCamera::OnEnable() {
  auto& service = GetWorld().Service<CameraService>();
  activationStamp_ = service.NextActivationStamp();
  service.Register(*this);
  previousStateValid_ = false;
}

void VirtualCamera::OnDisable() {
  GetWorld().Service<CameraService>().Unregister(*this);
}

bool VirtualCamera::IsLive() const {
  if (!updatedOnce_ || liveFrame_ == 0) return false;
  return liveFrame_ + 1 >= GetWorld().GetTime().frameCount;
}

void VirtualCamera::Prioritize() {
  activationStamp_ = GetWorld().Service<CameraService>().NextActivationStamp();
}

void VirtualCamera::ForceCameraPosition(const glm::vec3& position, const glm::quat& rotation) {
  GetTransform().SetPosition(position);
  GetTransform().SetRotation(rotation);
  state_.position = position;
  state_.rotation = rotation;
  previousStateValid_ = false;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
  const std::uint64_t frame = GetWorld().GetTime().frameCount;
  if (updatedOnce_ && frame == lastUpdateFrame_) return;
  // A camera that sat out the last frame starts afresh: damping across the
  // gap would drag it in from wherever it was left.
  if (updatedOnce_ && lastUpdateFrame_ + 1 < frame) previousStateValid_ = false;
  const float dt = previousStateValid_ ? deltaTime : -1.0f;

  Transform& self = GetTransform();
  glm::vec3 position = self.position();
  glm::quat rotation = self.rotation();
  UpdateBody(dt, position, rotation);
  UpdateAim(dt, position, rotation);
  const bool moved = (body != BodyMode::None && follow) || (aim != AimMode::None && lookAt);
  if (moved) {
    self.SetPosition(position);
    self.SetRotation(rotation);
  }

  state_.lens = lens;
  state_.position = position;
  state_.rotation = rotation;
  if (noise.amplitudeGain != 0.0f && !noise.profile.IsEmpty()) {
    noiseTime_ += static_cast<double>(std::max(deltaTime, 0.0f) * noise.frequencyGain);
    const NoiseSample s = SampleNoise(noise.profile, noiseTime_, noiseSeed_);
    state_.position += rotation * (s.position * noise.amplitudeGain);
    state_.rotation =
        glm::normalize(rotation * Transform::FromEuler(s.rotation * noise.amplitudeGain));
  }

  previousStateValid_ = true;
  updatedOnce_ = true;
  lastUpdateFrame_ = frame;
}

void VirtualCamera::UpdateBody(float deltaTime, glm::vec3& position, glm::quat& rotation) {
  if (body != BodyMode::ThirdPersonFollow) return;
  GameObject* target = follow.Get();
  if (!target) return;
  const ThirdPersonFollow& rig = thirdPersonFollow;
  const glm::vec3 targetPosition = target->GetTransform().position();
  const glm::quat targetRotation = target->GetTransform().rotation();

  if (deltaTime < 0.0f) {
    dampedRoot_ = targetPosition;
  } else {
    // Damped in the target's frame, so that "behind" lags differently from
    // "beside" however the target is turned.
    const glm::vec3 gap = glm::inverse(targetRotation) * (targetPosition - dampedRoot_);
    const glm::vec3 closed{gap.x * DampFraction(rig.damping.x, deltaTime),
                           gap.y * DampFraction(rig.damping.y, deltaTime),
                           gap.z * DampFraction(rig.damping.z, deltaTime)};
    dampedRoot_ += targetRotation * closed;
  }

  glm::vec3 shoulder = rig.shoulderOffset;
  shoulder.x = glm::mix(-rig.shoulderOffset.x, rig.shoulderOffset.x, rig.cameraSide);
  const glm::vec3 shoulderPoint = dampedRoot_ + Heading(targetRotation) * shoulder;
  const glm::vec3 hand =
      shoulderPoint + targetRotation * glm::vec3(0.0f, rig.verticalArmLength, 0.0f);
  position = hand - targetRotation * glm::vec3(0.0f, 0.0f, rig.cameraDistance);
  rotation = targetRotation;
}

void VirtualCamera::UpdateAim(float deltaTime, const glm::vec3& position, glm::quat& rotation) {
  GameObject* target = lookAt.Get();
  const bool composing = aim == AimMode::Composer && target;
  if (composing && !composerRunning_ && deltaTime >= 0.0f) {
    // Taking over from another aim (or none): turn on from the current view.
    const glm::vec3 f = state_.rotation * glm::vec3(0, 0, 1);
    aimYaw_ = glm::degrees(std::atan2(f.x, f.z));
    aimPitch_ = glm::degrees(std::asin(glm::clamp(-f.y, -1.0f, 1.0f)));
  }
  composerRunning_ = composing;
  if (aim == AimMode::None || !target) return;
  const Transform& t = target->GetTransform();
  const glm::vec3 point =
      aim == AimMode::Composer ? t.TransformPoint(composer.trackedObjectOffset) : t.position();
  const glm::vec3 toTarget = point - position;
  if (glm::dot(toTarget, toTarget) < 1e-10f) return;
  const glm::vec3 dir = glm::normalize(toTarget);

  if (aim == AimMode::HardLookAt) {
    rotation = Transform::LookRotation(dir);
    return;
  }
  // Positive pitch looks down (a turn about +X tips +Z towards -Y).
  const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
  const float pitch = glm::degrees(std::asin(glm::clamp(-dir.y, -1.0f, 1.0f)));
  if (deltaTime < 0.0f) {
    aimYaw_ = yaw;
    aimPitch_ = pitch;
  } else {
    aimYaw_ += DeltaAngle(aimYaw_, yaw) * DampFraction(composer.horizontalDamping, deltaTime);
    aimPitch_ += (pitch - aimPitch_) * DampFraction(composer.verticalDamping, deltaTime);
  }
  rotation = Transform::FromEuler({aimPitch_, aimYaw_, 0.0f});
}

}  // namespace engine

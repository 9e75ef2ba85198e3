/*
 * Turns finger drags into the rotation of a camera pivot and animates the camera's framing. Update
 * picks a path from the player's state: Move turns the pivot back to centre, the states LooksIn
 * accepts run Look, and others leave the pivot alone. Look adds the drag to angleH and angleV,
 * eases targetRotation towards them and writes the result plus offset to the pivot. The framing
 * setters work apart from this, by tweens or direct writes on the virtual camera. The derived
 * cameras change which states look and which speeds apply, or add a fade on enabling.
 */
#include "game/cameras/CameraBaseControl.h"

#include <algorithm>
#include <utility>

#include <glm/gtx/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/tween/FieldTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/mission/FightLinks.h"

namespace game {
namespace {

glm::quat LookRotation(float pitch, float yaw) {
  return engine::Transform::FromEuler({pitch, yaw, 0.0f});
}

// The angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // A quaternion and its negative are the same rotation, so abs picks the shorter way round.
  // Rounding can push the dot of equal rotations just above 1, where acos gives NaN, hence the
  // min.
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  // The dot is the cosine of half the angle: 0.7071 gives 45 degrees, doubled to 90.
  return glm::degrees(2.0f * std::acos(d));
}

// `from` turned towards `to` by at most `maxDegrees`.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = AngleBetween(from, to);
  // Returning the goal itself ends the turn exactly on it, and the second test keeps a zero angle
  // out of the division below. With 40 degrees to go and a limit of 10, slerp gets 0.25.
  if (angle <= maxDegrees || angle <= 0.0f) return to;
  return glm::slerp(from, to, maxDegrees / angle);
}

// Runs on after its caller has returned, so the target is taken by value and the control by
// handle, which is looked up again once the wait is over.
engine::Routine SetDampingAfter(engine::Handle<CameraBaseControl> control, glm::vec3 target,
                                float wait) {
  co_await engine::WaitForSeconds(wait);
  if (CameraBaseControl* c = control.Get())
    if (engine::ThirdPersonFollow* body = c->thirdPersonFollow()) body->damping = target;
}

}  // namespace

engine::VirtualCamera* CameraBaseControl::GetVirtualCamera() {
  // The lookup is kept in the handle and tried again on later calls for as long as it finds
  // nothing.
  if (!virtualCamera) virtualCamera = GetGameObject().GetComponent<engine::VirtualCamera>();
  return virtualCamera.Get();
}

engine::ThirdPersonFollow* CameraBaseControl::thirdPersonFollow() {
  engine::VirtualCamera* camera = GetVirtualCamera();
  return camera ? &camera->thirdPersonFollow : nullptr;
}

void CameraBaseControl::SetTarget(engine::GameObject* target) {
  targetTrans = target;
  if (engine::VirtualCamera* camera = GetVirtualCamera()) camera->follow = target;
}

void CameraBaseControl::SetLookAt(engine::GameObject* lookAt) {
  if (engine::VirtualCamera* camera = GetVirtualCamera()) camera->lookAt = lookAt;
}

engine::Tween CameraBaseControl::TweenFollow(float engine::ThirdPersonFollow::*member, float value,
                                             float time) {
  // The tween is tied to this component and checks it before every call, so
  // the accessors hold a plain pointer, which fits in their own storage: a
  // camera move allocates nothing.
  return engine::To(
             GetWorld(),
             [this, member] {
               // The body is fetched anew on each call, so without a camera the tween reads 0 and
               // its writes are dropped.
               engine::ThirdPersonFollow* body = thirdPersonFollow();
               return body ? body->*member : 0.0f;
             },
             [this, member](float v) {
               if (engine::ThirdPersonFollow* body = thirdPersonFollow()) body->*member = v;
             },
             value, time)
      .SetEase(engine::Ease::OutSine)
      .SetWritesTo(*this)
      .SetTarget(static_cast<engine::Component&>(*this));
}

void CameraBaseControl::SetCamSideUseTween(float value, float time) {
  if (GetCamSide() == value) return;
  sideTween_.Kill();
  sideTween_ = TweenFollow(&engine::ThirdPersonFollow::cameraSide, value, time);
}

void CameraBaseControl::SetCamSide(float value) {
  if (engine::ThirdPersonFollow* body = thirdPersonFollow()) body->cameraSide = value;
}

float CameraBaseControl::GetCamSide() {
  engine::ThirdPersonFollow* body = thirdPersonFollow();
  return body ? body->cameraSide : 0.0f;
}

void CameraBaseControl::SetCamDistanceUseTween(float value, float time) {
  // The earlier tween is stopped first, or both would write the same field towards different ends.
  distanceTween_.Kill();
  distanceTween_ = TweenFollow(&engine::ThirdPersonFollow::cameraDistance, value, time);
}

void CameraBaseControl::SetVerticalArmLengthUseTween(float value, float time) {
  armTween_.Kill();
  armTween_ = TweenFollow(&engine::ThirdPersonFollow::verticalArmLength, value, time);
}

void CameraBaseControl::SetVerticalFOVUseTween(float value, float time,
                                               std::function<void()> onComplete) {
  fovTween_.Kill();
  // A plain pointer, as in TweenFollow.
  fovTween_ = engine::To(
                  GetWorld(),
                  [this] {
                    engine::VirtualCamera* c = GetVirtualCamera();
                    return c ? c->lens.fieldOfView : 0.0f;
                  },
                  [this](float v) {
                    if (engine::VirtualCamera* c = GetVirtualCamera()) c->lens.fieldOfView = v;
                  },
                  value, time)
                  .SetEase(engine::Ease::InSine)
                  .SetWritesTo(*this)
                  .SetTarget(static_cast<engine::Component&>(*this));
  if (onComplete) fovTween_.OnComplete(std::move(onComplete));
}

void CameraBaseControl::SetRotationToCenter(float time) {
  if (engine::GameObject* pivot = targetTrans.Get())
    engine::TweenLocalRotateQuaternion(pivot->GetTransform(), glm::identity<glm::quat>(), time);
}

// Built from the raw finger angles, not from the smoothed targetRotation, and without offset.
glm::quat CameraBaseControl::GetTargetRotation() const {
  return LookRotation(angleV, angleH);
}

void CameraBaseControl::ForceCameraPositionToTarget() {
  engine::GameObject* pivot = targetTrans.Get();
  engine::VirtualCamera* camera = GetVirtualCamera();
  if (!pivot || !camera) return;
  camera->ForceCameraPosition(pivot->GetTransform().position(), pivot->GetTransform().rotation());
}

void CameraBaseControl::SetDamping(const glm::vec3& target, float wait) {
  StartRoutine(SetDampingAfter(engine::Handle<CameraBaseControl>(this), target, wait));
}

bool CameraBaseControl::LooksIn(PlayerState state) const {
  return state == PlayerState::Cover || state == PlayerState::Grenade ||
         state == PlayerState::Reload || state == PlayerState::Shoot;
}

bool CameraBaseControl::UsesShootSpeeds(PlayerState state) const {
  return state == PlayerState::Shoot;
}

void CameraBaseControl::Update() {
  const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  if (!player) return;
  const PlayerState state = player->CurrentState();
  const float deltaTime = GetWorld().GetTime().deltaTime;
  if (state == PlayerState::Move)
    Recentre(deltaTime);
  else if (LooksIn(state))
    Look(state, deltaTime);
}

void CameraBaseControl::Look(PlayerState state, float deltaTime) {
  const engine::Touch touch = GetWorld().Service<engine::Input>().GetTouch(0);
  // Only the angles depend on the finger moving; the easing below runs every frame, so the view
  // catches up after the finger stops.
  if (touch.phase == engine::TouchPhase::Moved) {
    const bool shooting = UsesShootSpeeds(state);
    // A drag of 10 pixels at speed 6 in a 0.02 second frame adds 1.2 degrees.
    angleH +=
        deltaTime * touch.deltaPosition.x * (shooting ? horizontalShootSpeed : horizontalSpeed);
    angleV -= touch.deltaPosition.y * (shooting ? verticalShootSpeed : verticalSpeed) * deltaTime;
  }
  // The stored angles are clamped, so a drag past a limit builds up no excess to undo before the
  // view turns back. Each minimum must not exceed its maximum, as std::clamp requires.
  angleH = std::clamp(angleH, minHorizontalAngle, maxHorizontalAngle);
  angleV = std::clamp(angleV, minVerticalAngle, maxVerticalAngle);
  const glm::quat input = LookRotation(angleV, angleH);
  // At rotationLerp 5 and 0.02 seconds the view covers a tenth of what is left. The clamp to 1
  // keeps a long frame from overshooting.
  targetRotation =
      glm::slerp(targetRotation, input, std::clamp(rotationLerp * deltaTime, 0.0f, 1.0f));
  const glm::vec3 euler = engine::Transform::ToEuler(targetRotation);
  // The offset goes to the pivot only, never into targetRotation, so it does not pile up from
  // frame to frame. Rebuilding from pitch and yaw also drops any roll the slerp brought in.
  const glm::quat local = LookRotation(euler.x + offset.x, euler.y + offset.y);
  if (engine::GameObject* pivot = targetTrans.Get()) pivot->GetTransform().SetLocalRotation(local);
  // Measured with the offset included: a settled view with 2 degrees of pitch offset reads 2, not
  // 0.
  stability = AngleBetween(local, input);
}

void CameraBaseControl::Recentre(float deltaTime) {
  // Cleared even without a pivot, so the next Look starts from the centre.
  angleH = 0.0f;
  angleV = 0.0f;
  engine::GameObject* pivot = targetTrans.Get();
  if (!pivot) return;
  engine::Transform& t = pivot->GetTransform();
  // Here rotationLerp is a steady speed in degrees per second, not an easing rate: 5 turns the
  // pivot 0.1 degrees in 0.02 seconds.
  t.SetLocalRotation(
      RotateTowards(t.localRotation(), glm::identity<glm::quat>(), rotationLerp * deltaTime));
  // The smoothed view follows the recentring, so the next cover's look
  // starts from where the view is rather than swinging back.
  targetRotation = t.localRotation();
}

bool CameraMachineGunControl::LooksIn(PlayerState state) const {
  return state == PlayerState::Cover || state == PlayerState::Reload || state == PlayerState::Shoot;
}

bool CameraMachineGunControl::UsesShootSpeeds(PlayerState /*state*/) const {
  // The state is ignored; without controls the ordinary speeds apply.
  const IPlayerControls* controls = FightLinks::Of(GetWorld()).controls.Get();
  return controls && controls->IsAim();
}

void DeadCameraControl::OnEnable() {
  engine::PostProcessVolume* volume = postProcessVolume.Get();
  if (!volume) return;
  // Starting from 0 replays the fade on each enabling. InCubic keeps it faint at first: halfway,
  // at 1.25 seconds, the weight is 0.125.
  volume->weight = 0.0f;
  engine::TweenField(*volume, &engine::PostProcessVolume::weight, 1.0f, 2.5f)
      .SetEase(engine::Ease::InCubic);
}

}  // namespace game

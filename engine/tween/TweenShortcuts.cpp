/*
 * Turns each call on a transform into a TransformTweenSetup and starts it on the TweenManager of
 * the world its object lives in. The setup pairs a property with a path, and the path decides how
 * `endValue` is read: a target, a quaternion, Euler angles, or an offset to add or swing by. Moves
 * and scales run on the linear path, rotations take theirs from the RotateMode or use Slerp for a
 * quaternion, and all punches share one helper. No state is kept here.
 */
#include "engine/tween/TweenShortcuts.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// World and object are both found through the transform, so callers need no manager at hand. The
// tween is started on the object, not on the transform.
Tween Start(Transform& trans, const TransformTweenSetup& setup) {
  GameObject& object = trans.GetGameObject();
  return object.GetWorld().Tweens().StartTransformTween(object, setup);
}

// Normalizing first keeps a scaled quaternion from distorting the end value: x, y, z, w of (0, 0,
// 2, 2) becomes about (0, 0, 0.707, 0.707).
glm::vec4 QuatAsVec4(const glm::quat& q) {
  const glm::quat n = glm::normalize(q);
  return {n.x, n.y, n.z, n.w};
}

TransformTweenSetup RotationSetup(TweenProperty property, const glm::vec3& euler, float duration,
                                  RotateMode mode) {
  TransformTweenSetup setup{.property = property, .duration = duration};
  switch (mode) {
    // A quaternion holds no turn count, so whole turns are lost here: 370 degrees about z ends as
    // 10, and 360 as no rotation.
    case RotateMode::Fast:
      setup.path = TweenPath::Slerp;
      setup.endValue = QuatAsVec4(Transform::FromEuler(euler));
      break;
    // The angles stay in degrees and are not wrapped, so 370 remains 370 and the extra turn
    // survives.
    case RotateMode::FastBeyond360:
      setup.path = TweenPath::Euler;
      setup.endValue = glm::vec4(euler, 0.0f);
      break;
    // In both add modes `endValue` is the amount to add, not a rotation to arrive at.
    case RotateMode::WorldAxisAdd:
      setup.path = TweenPath::WorldAxisAdd;
      setup.endValue = glm::vec4(euler, 0.0f);
      break;
    case RotateMode::LocalAxisAdd:
      setup.path = TweenPath::LocalAxisAdd;
      setup.endValue = glm::vec4(euler, 0.0f);
      break;
  }
  return setup;
}

// `swingCount` above 0 wins over `vibrato` (see TransformTweenSetup).
Tween Punch(Transform& trans, TweenProperty property, const glm::vec3& punch, float duration,
            int vibrato, int swingCount, float elasticity) {
  // `endValue` carries the offset of the first swing from the start value, not a destination.
  // Callers pass 0 for whichever of the two counts they do not use.
  return Start(trans, {.property = property,
                       .path = TweenPath::Punch,
                       .endValue = glm::vec4(punch, 0.0f),
                       .duration = duration,
                       .vibrato = vibrato,
                       .swingCount = swingCount,
                       .elasticity = elasticity});
}

// The floor of 1 matters because a count of 0 would make the setup fall back to `vibrato`, which
// the Swings overloads pass as 0.
int SwingCount(Swings swings) {
  return std::max(1, swings.count);
}

}  // namespace

Tween TweenMove(Transform& trans, const glm::vec3& endValue, float duration) {
  return Start(trans, {.property = TweenProperty::Position,
                       .path = TweenPath::Linear,
                       .endValue = glm::vec4(endValue, 0.0f),
                       .duration = duration});
}

Tween TweenLocalMove(Transform& trans, const glm::vec3& endValue, float duration) {
  return Start(trans, {.property = TweenProperty::LocalPosition,
                       .path = TweenPath::Linear,
                       .endValue = glm::vec4(endValue, 0.0f),
                       .duration = duration});
}

Tween TweenRotate(Transform& trans, const glm::vec3& endEulerDegrees, float duration,
                  RotateMode mode) {
  return Start(trans, RotationSetup(TweenProperty::Rotation, endEulerDegrees, duration, mode));
}

// Blends between quaternions, so like RotateMode::Fast it cannot express more than one turn.
Tween TweenRotateQuaternion(Transform& trans, const glm::quat& endValue, float duration) {
  return Start(trans, {.property = TweenProperty::Rotation,
                       .path = TweenPath::Slerp,
                       .endValue = QuatAsVec4(endValue),
                       .duration = duration});
}

Tween TweenLocalRotate(Transform& trans, const glm::vec3& endEulerDegrees, float duration,
                       RotateMode mode) {
  return Start(trans, RotationSetup(TweenProperty::LocalRotation, endEulerDegrees, duration, mode));
}

Tween TweenLocalRotateQuaternion(Transform& trans, const glm::quat& endValue, float duration) {
  return Start(trans, {.property = TweenProperty::LocalRotation,
                       .path = TweenPath::Slerp,
                       .endValue = QuatAsVec4(endValue),
                       .duration = duration});
}

Tween TweenScale(Transform& trans, const glm::vec3& endValue, float duration) {
  return Start(trans, {.property = TweenProperty::LocalScale,
                       .path = TweenPath::Linear,
                       .endValue = glm::vec4(endValue, 0.0f),
                       .duration = duration});
}

// One factor for all three axes: 2 becomes (2, 2, 2).
Tween TweenScale(Transform& trans, float endValue, float duration) {
  return TweenScale(trans, glm::vec3(endValue), duration);
}

Tween PunchPosition(Transform& trans, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
  // A `swingCount` of 0 leaves the number of swings to `vibrato`, and so to the duration.
  return Punch(trans, TweenProperty::LocalPosition, punch, duration, vibrato, 0, elasticity);
}

Tween PunchRotation(Transform& trans, const glm::vec3& punch, float duration, int vibrato,
                    float elasticity) {
  return Punch(trans, TweenProperty::LocalRotation, punch, duration, vibrato, 0, elasticity);
}

Tween PunchScale(Transform& trans, const glm::vec3& punch, float duration, int vibrato,
                 float elasticity) {
  return Punch(trans, TweenProperty::LocalScale, punch, duration, vibrato, 0, elasticity);
}

Tween PunchPosition(Transform& trans, const glm::vec3& punch, float duration, Swings swings,
                    float elasticity) {
  // The 0 for `vibrato` has no effect, since SwingCount returns at least 1 and that takes
  // precedence.
  return Punch(trans, TweenProperty::LocalPosition, punch, duration, 0, SwingCount(swings),
               elasticity);
}

Tween PunchRotation(Transform& trans, const glm::vec3& punch, float duration, Swings swings,
                    float elasticity) {
  return Punch(trans, TweenProperty::LocalRotation, punch, duration, 0, SwingCount(swings),
               elasticity);
}

Tween PunchScale(Transform& trans, const glm::vec3& punch, float duration, Swings swings,
                 float elasticity) {
  return Punch(trans, TweenProperty::LocalScale, punch, duration, 0, SwingCount(swings),
               elasticity);
}

}  // namespace engine

#pragma once
// Tweens of a transform. Each one is tied to the transform's object: it
// stops, without touching the transform, once the object is destroyed, and
// TweenManager::Kill(object) kills it.
//
//   TweenMove(soldierTrans, cover.position(), 0.5f).SetEase(Ease::OutSine);
//   PunchScale(iconTrans, glm::vec3(0.2f), 0.25f);

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace engine {

class Transform;

enum class RotateMode : std::uint8_t {
  Fast,           // the short way to the end rotation
  FastBeyond360,  // blends the Euler angles from the current ones (0 to 360) to the
                  // given ones, so that (0, 0, -360) from zero is one full turn
  WorldAxisAdd,   // adds the given rotation about the axes of the space the rotation
                  // lives in (world for TweenRotate, the parent's for TweenLocalRotate)
  LocalAxisAdd,   // adds the given rotation about the object's own axes
};

Tween TweenMove(Transform& trans, const glm::vec3& endValue, float duration);
Tween TweenLocalMove(Transform& trans, const glm::vec3& endValue, float duration);

// Rotations to Euler angles (degrees) or to a quaternion; world, or local
// to the parent.
Tween TweenRotate(Transform& trans, const glm::vec3& endEulerDegrees, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween TweenRotateQuaternion(Transform& trans, const glm::quat& endValue, float duration);
Tween TweenLocalRotate(Transform& trans, const glm::vec3& endEulerDegrees, float duration,
                       RotateMode mode = RotateMode::Fast);
Tween TweenLocalRotateQuaternion(Transform& trans, const glm::quat& endValue, float duration);

// The local scale.
Tween TweenScale(Transform& trans, const glm::vec3& endValue, float duration);
Tween TweenScale(Transform& trans, float endValue, float duration);

// Punches swing the local position, the local rotation (`punch` in Euler
// degrees about the object's own axes) or the local scale away from the
// value they start from and back, and end exactly on it. The first swing
// goes the full `punch`; then the value swings to the other side and back,
// `vibrato` swings a second (at least two in all), each smaller than the
// one before until the last comes to rest on the start. `elasticity`
// (0 to 1) is how far the swings to the other side go past the start: 0
// never crosses it, 1 goes as far as on the punch side.
Tween PunchPosition(Transform& trans, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchRotation(Transform& trans, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& trans, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// The same punches with the number of turns over the whole duration,
// whatever its length: Swings{1} goes out once and settles back on the
// start, Swings{10} turns ten times, every other turn on the far side of
// the start. The turns shrink evenly towards the end, and `elasticity`
// scales the far-side ones as above: at 0 they rest on the start, so an
// even count ends its last turn there already.
//
//   PunchScale(iconTrans, glm::vec3(0.5f), 0.35f, Swings{1}).SetEase(Ease::InQuad);
struct Swings {
  int count = 1;  // at least 1
};
Tween PunchPosition(Transform& trans, const glm::vec3& punch, float duration, Swings swings,
                    float elasticity = 1.0f);
Tween PunchRotation(Transform& trans, const glm::vec3& punch, float duration, Swings swings,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& trans, const glm::vec3& punch, float duration, Swings swings,
                 float elasticity = 1.0f);

}  // namespace engine

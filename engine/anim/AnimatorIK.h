#pragma once
// The inverse-kinematics pass that follows the animation each frame.
//
// After an animator has written its pose it calls OnAnimatorIK(layer), for
// every layer with an IK pass, on the enabled components of its object that
// implement AnimatorIKReceiver. They set goals on the animator (hand and
// foot positions and rotations with weights, a point to look at, bone local
// rotations); once every callback has run the goals are solved in this
// order: bone local rotations, look-at, then the limbs (so a hand reaches
// its target on a chest that has already turned to aim). Goals apply to the
// next pass only and are cleared after it.

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Transform;

enum class AvatarIKGoal : std::int32_t { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

inline constexpr int kAvatarIKGoalCount = 4;

class AnimatorIKReceiver {
 public:
  virtual void OnAnimatorIK(int layerIndex) = 0;

 protected:
  ~AnimatorIKReceiver() = default;
};

// Turns a three-bone limb (upper, middle, end: shoulder, elbow, hand) so that
// the end reaches `target`, or, out of reach, the limb stretches straight
// towards it. `weight` blends from the current end position (0) to the
// target (1). The limb keeps the plane it bends in; a straight limb bends
// its middle joint towards `pole` (a world direction). Lengths are kept.
void SolveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, const glm::vec3& target,
                    float weight, const glm::vec3& pole);

}  // namespace engine

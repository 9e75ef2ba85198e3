#include "engine/anim/AnimatorIK.h"

#include <glm/gtx/norm.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {
namespace {

float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
  return std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
}

}  // namespace

void SolveTwoBoneIK(Transform& upper, Transform& middle, Transform& end, const glm::vec3& target,
                    float weight, const glm::vec3& pole) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0.0f) return;
  const glm::vec3 a = upper.position();
  const glm::vec3 b = middle.position();
  const glm::vec3 c = end.position();
  const glm::vec3 goal = glm::mix(c, target, weight);
  const float upperLength = glm::length(b - a);
  const float lowerLength = glm::length(c - b);
  if (upperLength < 1e-6f || lowerLength < 1e-6f) return;

  // Stop a hair short of full extension: a perfectly straight limb has no
  // bend plane left for the next frame.
  const float reach = upperLength + lowerLength;
  const float distance = std::clamp(glm::length(goal - a),
                                    std::abs(upperLength - lowerLength) + 1e-5f, reach * 0.9999f);

  // 1. Bend the middle joint until the end sits `distance` from the upper joint.
  const glm::vec3 toEnd = glm::normalize(c - b);
  const glm::vec3 toUpper = glm::normalize(a - b);
  const float current = AngleBetween(toUpper, toEnd);
  const float wanted = std::acos(
      std::clamp((upperLength * upperLength + lowerLength * lowerLength - distance * distance) /
                     (2.0f * upperLength * lowerLength),
                 -1.0f, 1.0f));
  // Turning `toEnd` about toEnd x toUpper closes the joint.
  glm::vec3 axis = glm::cross(toEnd, toUpper);
  if (glm::length2(axis) < 1e-8f) {
    // Straight: bend so that the end swings away from the pole, which leaves
    // the middle joint pointing at it once the limb swings onto the goal.
    axis = glm::cross(pole, toEnd);
    if (glm::length2(axis) < 1e-8f) axis = glm::cross(glm::vec3(0, 1, 0), toEnd);
    if (glm::length2(axis) < 1e-8f) axis = glm::cross(glm::vec3(1, 0, 0), toEnd);
  }
  axis = glm::normalize(axis);
  middle.SetRotation(glm::angleAxis(current - wanted, axis) * middle.rotation());

  // 2. Swing the whole limb about the upper joint onto the goal.
  const glm::vec3 endNow = end.position();
  const glm::vec3 from = endNow - a;
  const glm::vec3 to = goal - a;
  if (glm::length2(from) < 1e-10f || glm::length2(to) < 1e-10f) return;
  upper.SetRotation(glm::rotation(glm::normalize(from), glm::normalize(to)) * upper.rotation());
}

}  // namespace engine

#pragma once
// Key-framed motion of a humanoid rig: per bone, local rotations (slerped
// between keys) and optionally local positions (blended linearly).

#include <array>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/HumanBones.h"

namespace engine {

// One local rotation and position per bone: what a clip, a layer or the
// whole animator produces.
struct Pose {
  std::array<glm::quat, kHumanBoneCount> rotations;
  std::array<glm::vec3, kHumanBoneCount> positions;
};

struct BoneTrack {
  HumanBone bone = HumanBone::Hips;
  // Key times in seconds from the clip's start, strictly increasing. Either
  // list may be empty; a bone without keys of a kind keeps that value from
  // whatever lies beneath it.
  std::vector<float> rotationTimes;
  std::vector<glm::quat> rotations;
  std::vector<float> positionTimes;
  std::vector<glm::vec3> positions;
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds, above zero
  bool loop = false;
  std::vector<BoneTrack> tracks;
  // Bones with at least one key of either kind.
  BoneMask animatedBones = 0;
};

// Writes the clip's values at `time` seconds into `pose`, for the bones it
// animates only. Before the first key a track holds the first value, after
// the last it holds the last.
void SampleClip(const AnimationClip& clip, float time, Pose& pose);

// Blends `to` into `from` by `t` (0 keeps `from`, 1 gives `to`) for the
// bones of `mask`.
void BlendPose(Pose& from, const Pose& to, float t, BoneMask mask = kAllBones);

}  // namespace engine

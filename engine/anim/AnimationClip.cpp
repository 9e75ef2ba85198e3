/*
 * Samples keyframed bone tracks into a pose and blends one pose into another in place. Sampling
 * finds the pair of keys around a time, then interpolates rotations with slerp and positions
 * linearly; blending uses the same two operations for the bones its mask lets through.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// The index of the last key at or before `time` (0 before the first key)
// and how far `time` lies towards the next one.
struct KeySpan {
  size_t index;
  float t;
};

// Needs `times` in ascending order. With keys at 0, 0.5 and 1, time 0.6 gives index 1 and t = 0.2.
KeySpan FindSpan(const std::vector<float>& times, float time) {
  const auto after = std::upper_bound(times.begin(), times.end(), time);
  if (after == times.begin()) return {0, 0.0f};
  const size_t i = static_cast<size_t>(after - times.begin()) - 1;
  // Past the last key the pose holds. A `t` above 0 thus guarantees a key at index + 1, which
  // SampleClip relies on.
  if (i + 1 >= times.size()) return {i, 0.0f};
  const float span = times[i + 1] - times[i];
  return {i, span > 0.0f ? (time - times[i]) / span : 0.0f};
}

}  // namespace

// Bones without keys keep what `pose` already held, so the caller supplies their starting values.
void SampleClip(const AnimationClip& clip, float time, Pose& pose) {
  for (const BoneTrack& track : clip.tracks) {
    const auto b = static_cast<size_t>(track.bone);
    if (!track.rotations.empty()) {
      const KeySpan s = FindSpan(track.rotationTimes, time);
      pose.rotations[b] =
          s.t > 0.0f ? glm::slerp(track.rotations[s.index], track.rotations[s.index + 1], s.t)
                     : track.rotations[s.index];
    }
    if (!track.positions.empty()) {
      const KeySpan s = FindSpan(track.positionTimes, time);
      pose.positions[b] =
          s.t > 0.0f ? glm::mix(track.positions[s.index], track.positions[s.index + 1], s.t)
                     : track.positions[s.index];
    }
  }
}

void BlendPose(Pose& from, const Pose& to, float t, BoneMask mask) {
  if (t <= 0.0f) return;
  // At full weight the values are copied exactly, with no interpolation.
  const bool whole = t >= 1.0f;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (!MaskHas(mask, static_cast<HumanBone>(i))) continue;
    const auto b = static_cast<size_t>(i);
    if (whole) {
      from.rotations[b] = to.rotations[b];
      from.positions[b] = to.positions[b];
    } else {
      from.rotations[b] = glm::slerp(from.rotations[b], to.rotations[b], t);
      from.positions[b] = glm::mix(from.positions[b], to.positions[b], t);
    }
  }
}

}  // namespace engine

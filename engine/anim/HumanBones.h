#pragma once
// The bones of a humanoid rig, the body parts that masks are made of, and a
// default rig that tests and placeholder characters can stand on.
//
// Clips name bones by these names, never by object paths, so one controller
// drives every humanoid model. A model's bones are child objects; the
// animator finds each by name (by default the bone's own name, see
// Animator::SetBoneName for models that name them otherwise).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;
class World;

enum class HumanBone : std::int32_t {
  Hips = 0,
  Spine = 1,
  Chest = 2,
  UpperChest = 3,
  Neck = 4,
  Head = 5,
  LeftShoulder = 6,
  LeftUpperArm = 7,
  LeftLowerArm = 8,
  LeftHand = 9,
  RightShoulder = 10,
  RightUpperArm = 11,
  RightLowerArm = 12,
  RightHand = 13,
  LeftUpperLeg = 14,
  LeftLowerLeg = 15,
  LeftFoot = 16,
  RightUpperLeg = 17,
  RightLowerLeg = 18,
  RightFoot = 19,
};

inline constexpr int kHumanBoneCount = 20;

inline constexpr int BoneIndex(HumanBone bone) {
  return static_cast<int>(bone);
}

// "Hips", "LeftUpperArm", ...: the name clips and masks use, and the default
// object name the animator looks for.
std::string_view HumanBoneName(HumanBone bone);
std::optional<HumanBone> HumanBoneFromName(std::string_view name);
// The bone this one hangs from in a humanoid tree; none for the hips.
std::optional<HumanBone> HumanBoneParent(HumanBone bone);

// A set of bones, one bit per bone.
using BoneMask = std::uint32_t;
inline constexpr BoneMask kAllBones = (1u << kHumanBoneCount) - 1u;
inline constexpr BoneMask BoneBit(HumanBone bone) {
  return 1u << static_cast<unsigned>(bone);
}
inline constexpr bool MaskHas(BoneMask mask, HumanBone bone) {
  return (mask & BoneBit(bone)) != 0;
}

// The body parts a layer mask is built from:
//   "Body"      hips, spine, chest, upper chest
//   "Head"      neck, head
//   "LeftArm"   left shoulder, upper arm, lower arm, hand (and "RightArm")
//   "LeftLeg"   left upper leg, lower leg, foot (and "RightLeg")
std::optional<BoneMask> BodyPartMask(std::string_view part);

struct HumanoidOptions {
  // Standing height in metres; every bone offset scales with it.
  float height = 1.8f;
};

// Builds a humanoid object tree in T-pose: a root object standing on its
// local origin, facing +Z, with one child object per bone named after it
// ("Hips", "Spine", ...). Proportions are those of an adult of the given
// height (hips at 0.54 of the height, arms reaching 0.7 m to each side at
// 1.8 m). Returns the root.
GameObject& CreateHumanoid(World& world, std::string name, const HumanoidOptions& options = {});
GameObject& CreateHumanoid(GameObject& parent, std::string name,
                           const HumanoidOptions& options = {});

// The bone's transform in a tree whose bones carry their default names (as
// CreateHumanoid makes them), or null. Models with other names go through
// their Animator (SetBoneName, GetBoneTransform).
Transform* FindHumanBone(const GameObject& root, HumanBone bone);

// The local offset of a bone from its parent bone in the default rig of
// `height` metres (the hips' offset is from the root).
glm::vec3 DefaultBoneOffset(HumanBone bone, float height = 1.8f);

}  // namespace engine

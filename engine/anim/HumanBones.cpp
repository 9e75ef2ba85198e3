/*
 * Keeps a humanoid skeleton as one table indexed by bone number and answers name, parent and
 * rest-offset queries from it. Creating a humanoid walks the same table and makes one child object
 * per bone, named after its row. Finding a bone later searches the root's descendants for that
 * name, so a bone object that has been renamed is no longer found.
 */
#include "engine/anim/HumanBones.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct BoneInfo {
  std::string_view name;
  int parent;  // -1 for the hips
  // Offset from the parent bone for a rig 1.8 m tall; left is -X because
  // the rig faces +Z with +X to its right.
  glm::vec3 offset;
};

// Row order must match the HumanBone values, because an index is cast straight to the enum and
// back. A parent must also stand above its children, since BuildBones links each bone to an object
// it has already made. Summing offsets down a chain gives the rest pose: a foot ends 0.98 - 0.06 -
// 0.43 - 0.42 = 0.07 m above the root.
constexpr std::array<BoneInfo, kHumanBoneCount> kBones = {{
    {"Hips", -1, {0.0f, 0.98f, 0.0f}},
    {"Spine", 0, {0.0f, 0.10f, 0.0f}},
    {"Chest", 1, {0.0f, 0.12f, 0.0f}},
    {"UpperChest", 2, {0.0f, 0.12f, 0.0f}},
    {"Neck", 3, {0.0f, 0.16f, 0.0f}},
    {"Head", 4, {0.0f, 0.10f, 0.0f}},
    {"LeftShoulder", 3, {-0.05f, 0.10f, 0.0f}},
    {"LeftUpperArm", 6, {-0.12f, 0.0f, 0.0f}},
    {"LeftLowerArm", 7, {-0.28f, 0.0f, 0.0f}},
    {"LeftHand", 8, {-0.26f, 0.0f, 0.0f}},
    {"RightShoulder", 3, {0.05f, 0.10f, 0.0f}},
    {"RightUpperArm", 10, {0.12f, 0.0f, 0.0f}},
    {"RightLowerArm", 11, {0.28f, 0.0f, 0.0f}},
    {"RightHand", 12, {0.26f, 0.0f, 0.0f}},
    {"LeftUpperLeg", 0, {-0.09f, -0.06f, 0.0f}},
    {"LeftLowerLeg", 14, {0.0f, -0.43f, 0.0f}},
    {"LeftFoot", 15, {0.0f, -0.42f, 0.0f}},
    {"RightUpperLeg", 0, {0.09f, -0.06f, 0.0f}},
    {"RightLowerLeg", 17, {0.0f, -0.43f, 0.0f}},
    {"RightFoot", 18, {0.0f, -0.42f, 0.0f}},
}};

constexpr float kReferenceHeight = 1.8f;

BoneMask Bits(std::initializer_list<HumanBone> bones) {
  BoneMask m = 0;
  for (HumanBone b : bones) m |= BoneBit(b);
  return m;
}

void BuildBones(GameObject& root, float height) {
  std::array<GameObject*, kHumanBoneCount> made{};
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const BoneInfo& info = kBones[static_cast<size_t>(i)];
    // The hips hang from the root object, which is not a bone itself.
    GameObject& parent = info.parent < 0 ? root : *made[static_cast<size_t>(info.parent)];
    GameObject& bone = parent.CreateChild(std::string(info.name));
    bone.GetTransform().SetLocalPosition(DefaultBoneOffset(static_cast<HumanBone>(i), height));
    made[static_cast<size_t>(i)] = &bone;
  }
}

}  // namespace

std::string_view HumanBoneName(HumanBone bone) {
  const int i = BoneIndex(bone);
  // An out-of-range value gives an empty name, which FindHumanBone takes as "no such bone".
  if (i < 0 || i >= kHumanBoneCount) return {};
  return kBones[static_cast<size_t>(i)].name;
}

std::optional<HumanBone> HumanBoneFromName(std::string_view name) {
  for (int i = 0; i < kHumanBoneCount; ++i)
    if (kBones[static_cast<size_t>(i)].name == name) return static_cast<HumanBone>(i);
  return std::nullopt;
}

std::optional<HumanBone> HumanBoneParent(HumanBone bone) {
  const int i = BoneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return std::nullopt;
  const int p = kBones[static_cast<size_t>(i)].parent;
  // The hips' -1 must not reach the cast below, as it names no bone.
  if (p < 0) return std::nullopt;
  return static_cast<HumanBone>(p);
}

// The six parts share no bone and together cover all 20 (4 + 2 + 4 + 4 + 3 + 3). Matching is
// exact, including case.
std::optional<BoneMask> BodyPartMask(std::string_view part) {
  using B = HumanBone;
  if (part == "Body") return Bits({B::Hips, B::Spine, B::Chest, B::UpperChest});
  if (part == "Head") return Bits({B::Neck, B::Head});
  if (part == "LeftArm")
    return Bits({B::LeftShoulder, B::LeftUpperArm, B::LeftLowerArm, B::LeftHand});
  if (part == "RightArm")
    return Bits({B::RightShoulder, B::RightUpperArm, B::RightLowerArm, B::RightHand});
  if (part == "LeftLeg") return Bits({B::LeftUpperLeg, B::LeftLowerLeg, B::LeftFoot});
  if (part == "RightLeg") return Bits({B::RightUpperLeg, B::RightLowerLeg, B::RightFoot});
  return std::nullopt;
}

glm::vec3 DefaultBoneOffset(HumanBone bone, float height) {
  const int i = BoneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return glm::vec3(0.0f);
  // Scales all proportions evenly: at a height of 0.9 the hips sit at 0.98 * 0.5 = 0.49 m.
  return kBones[static_cast<size_t>(i)].offset * (height / kReferenceHeight);
}

Transform* FindHumanBone(const GameObject& root, HumanBone bone) {
  const std::string_view name = HumanBoneName(bone);
  if (name.empty()) return nullptr;
  GameObject* found = root.FindDescendant(name);
  return found ? &found->GetTransform() : nullptr;
}

GameObject& CreateHumanoid(World& world, std::string name, const HumanoidOptions& options) {
  GameObject& root = world.CreateObject(std::move(name));
  BuildBones(root, options.height);
  return root;
}

GameObject& CreateHumanoid(GameObject& parent, std::string name, const HumanoidOptions& options) {
  GameObject& root = parent.CreateChild(std::move(name));
  BuildBones(root, options.height);
  return root;
}

}  // namespace engine

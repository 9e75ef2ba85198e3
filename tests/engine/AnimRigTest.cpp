// The humanoid rig, clip sampling and the inverse-kinematics pass.

#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <functional>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/AnimatorIK.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Runs a test's goals from the animator's IK pass.
class IKDriver : public Component, public AnimatorIKReceiver {
  ENGINE_COMPONENT(IKDriver)
  std::function<void(Animator&, int)> onIK;
  // Layer index of each call in call order. It is not cleared between frames, so a test can check
  // several frames at once.
  std::vector<int> layers;
  void OnAnimatorIK(int layerIndex) override {
    layers.push_back(layerIndex);
    if (onIK) onIK(*GetGameObject().GetComponent<Animator>(), layerIndex);
  }
};

// Normalising makes the lengths irrelevant, but a zero vector has no direction and must not be
// passed. The clamp keeps acos in its domain: rounding can lift the dot product of two parallel
// vectors just above 1, and acos would then return NaN, which fails every comparison.
float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
  return glm::degrees(
      std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
  return glm::degrees(glm::angle(glm::inverse(a) * b));
}

// One state, no clip: the rig stands in its rest pose every frame.
constexpr const char* kStandController = R"({"layers": [
  {"name": "Base", "states": [{"name": "Stand", "loop": true}]},
  {"name": "Upper", "ikPass": true, "states": [{"name": "Empty", "loop": true}]},
  {"name": "NoIK", "states": [{"name": "Empty", "loop": true}]}]})";

// Members are built in the order they are declared and destroyed in reverse, so the log capture is
// up before the world exists and outlives it. The model, animator and driver are references to
// things made in the world, so they hold only as long as it does and must stay declared after it.
class AnimRig : public ::testing::Test {
 protected:
  AnimRig() {
    // The offset and the turn make world and model coordinates differ, so the tests build their
    // targets with TransformPoint and read sides back with InverseTransformPoint.
    model.GetTransform().SetPosition({2.0f, 0.0f, -1.0f});
    model.GetTransform().SetEulerAngles({0.0f, 30.0f, 0.0f});
  }
  // World position, returned by value: a result saved before a frame keeps the old place for
  // comparison. The bone must exist in the rig.
  glm::vec3 Pos(HumanBone bone) { return animator.GetBoneTransform(bone)->position(); }

  LogCapture log;
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  GameObject& model = CreateHumanoid(world, "Soldier");
  Animator& animator =
      model.AddComponent<Animator>(LoadAnimatorController(kStandController, "stand"));
  IKDriver& driver = model.AddComponent<IKDriver>();
};

TEST_F(AnimRig, TheDefaultHumanoidHasEveryBoneInAnAdultsProportions) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const auto bone = static_cast<HumanBone>(i);
    Transform* t = animator.GetBoneTransform(bone);
    // An assert, as the lines below dereference t.
    ASSERT_NE(t, nullptr) << HumanBoneName(bone);
    EXPECT_EQ(t->GetGameObject().GetName(), HumanBoneName(bone));
    if (const auto parent = HumanBoneParent(bone)) {
      EXPECT_EQ(t->GetParent(), animator.GetBoneTransform(*parent)) << HumanBoneName(bone);
    }
  }
  const glm::vec3 root = model.GetTransform().position();
  EXPECT_NEAR(Pos(HumanBone::Hips).y - root.y, 0.98f, 0.01f);
  EXPECT_GT(Pos(HumanBone::Head).y, Pos(HumanBone::Neck).y);
  EXPECT_GT(Pos(HumanBone::Neck).y, Pos(HumanBone::UpperChest).y);
  EXPECT_GT(Pos(HumanBone::UpperChest).y, Pos(HumanBone::Chest).y);
  EXPECT_GT(Pos(HumanBone::Chest).y, Pos(HumanBone::Spine).y);
  EXPECT_GT(Pos(HumanBone::Spine).y, Pos(HumanBone::Hips).y);
  EXPECT_NEAR(Pos(HumanBone::LeftFoot).y, 0.07f, 0.02f);
  EXPECT_NEAR(glm::distance(Pos(HumanBone::LeftHand), Pos(HumanBone::RightHand)), 1.42f, 0.02f);
  // The model's left is its -X: on its left side.
  const Transform& t = model.GetTransform();
  EXPECT_LT(t.InverseTransformPoint(Pos(HumanBone::LeftHand)).x, 0.0f);
  EXPECT_GT(t.InverseTransformPoint(Pos(HumanBone::RightUpperLeg)).x, 0.0f);
}

TEST(AnimHumanoidRig, ScalesWithHeightAndCanHangUnderAParent) {
  World world;
  GameObject& parent = world.CreateObject("Enemy");
  GameObject& small = CreateHumanoid(parent, "Model", {.height = 0.9f});
  EXPECT_EQ(small.GetParent(), &parent);
  EXPECT_EQ(FindHumanBone(small, HumanBone::RightLowerArm),
            &small.FindDescendant("RightLowerArm")->GetTransform());
  // The hips stand at 0.98 in the default rig and at 0.49 here, so 0.9 is half the default height
  // and lengths scale with it.
  EXPECT_NEAR(small.FindDescendant("Hips")->GetTransform().localPosition().y, 0.49f, 1e-4f);
  EXPECT_NEAR(small.FindDescendant("Head")->GetTransform().position().y, 0.79f, 1e-3f);
}

TEST(AnimHumanoidRig, BoneNamesReadBothWays) {
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const auto bone = static_cast<HumanBone>(i);
    EXPECT_EQ(HumanBoneFromName(HumanBoneName(bone)), bone);
  }
  EXPECT_FALSE(HumanBoneFromName("Tail").has_value());
  EXPECT_EQ(BodyPartMask("LeftArm"),
            BoneBit(HumanBone::LeftShoulder) | BoneBit(HumanBone::LeftUpperArm) |
                BoneBit(HumanBone::LeftLowerArm) | BoneBit(HumanBone::LeftHand));
}

TEST(AnimHumanoidRig, AModelWithItsOwnBoneNamesIsMappedByName) {
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  GameObject& model = world.CreateObject("Trooper");
  GameObject& pelvis = model.CreateChild("pelvis");
  GameObject& head = pelvis.CreateChild("head_jnt");
  auto& animator = model.AddComponent<Animator>(LoadAnimatorController(R"({
    "clips": [{"name": "Nod", "length": 1, "tracks": [
      {"bone": "Head", "rotation": [{"t": 0, "euler": [25, 0, 0]}]},
      {"bone": "Hips", "position": [{"t": 0, "p": [0, 1, 0]}]}]}],
    "layers": [{"name": "Base", "states": [{"name": "Nod", "clip": "Nod"}]}]})",
                                                                       "nod"));
  // The clip names bones by their human names; these calls tie two of them to the model's own
  // object names before the first frame applies the clip.
  animator.SetBoneName(HumanBone::Hips, "pelvis");
  animator.SetBoneName(HumanBone::Head, "head_jnt");
  world.Frame();
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::Head), &head.GetTransform());
  EXPECT_EQ(animator.GetBoneTransform(HumanBone::LeftHand), nullptr);
  // A track with a single key holds it at every time, so one frame is enough to see the full 25
  // degrees.
  EXPECT_NEAR(glm::degrees(glm::angle(head.GetTransform().localRotation())), 25.0f, 0.01f);
  EXPECT_EQ(pelvis.GetTransform().localPosition(), glm::vec3(0, 1, 0));
}

TEST(AnimClip, SamplesSlerpedRotationsAndBlendedPositionsBetweenKeys) {
  AnimationClip clip;
  clip.length = 1.0f;
  BoneTrack track;
  track.bone = HumanBone::Spine;
  track.rotationTimes = {0.2f, 0.6f};
  track.rotations = {Transform::FromEuler({0, 0, 0}), Transform::FromEuler({0, 80, 0})};
  track.positionTimes = {0.0f, 1.0f};
  track.positions = {{0, 0, 0}, {0, 2, 0}};
  clip.tracks.push_back(track);

  struct Case {
    float time;
    float yaw;
    float height;
  };
  // At 0.4 the rotation is (0.4 - 0.2) / (0.6 - 0.2), half of 80 degrees, and at 0.5 three
  // quarters, 60. Times before 0.2 hold the first rotation and times after 0.6 the last, while the
  // height goes on rising as twice the time.
  for (const Case c : {Case{0.0f, 0.0f, 0.0f}, Case{0.4f, 40.0f, 0.8f}, Case{0.5f, 60.0f, 1.0f},
                       Case{0.9f, 80.0f, 1.8f}, Case{1.0f, 80.0f, 2.0f}}) {
    Pose pose{};
    SampleClip(clip, c.time, pose);
    const auto i = static_cast<size_t>(HumanBone::Spine);
    EXPECT_NEAR(glm::degrees(glm::angle(pose.rotations[i])), c.yaw, 0.01f) << c.time;
    EXPECT_NEAR(pose.positions[i].y, c.height, 1e-5f) << c.time;
  }
}

TEST(AnimClip, TurnsTheShortWayBetweenKeys) {
  AnimationClip clip;
  BoneTrack track;
  track.bone = HumanBone::Head;
  track.rotationTimes = {0.0f, 1.0f};
  // 350 degrees is 10 degrees the other way: halfway is 355, not 175.
  track.rotations = {Transform::FromEuler({0, 0, 0}), Transform::FromEuler({0, 350, 0})};
  clip.tracks.push_back(track);
  Pose pose{};
  SampleClip(clip, 0.5f, pose);
  EXPECT_NEAR(glm::degrees(glm::angle(pose.rotations[static_cast<size_t>(HumanBone::Head)])), 5.0f,
              0.01f);
}

TEST_F(AnimRig, TwoBoneIKPutsTheHandOnAReachableTarget) {
  world.Frame();
  const glm::vec3 shoulder = Pos(HumanBone::LeftUpperArm);
  const Transform& t = model.GetTransform();
  // In front of the chest, above the shoulder, and close to it.
  for (const glm::vec3 local : {glm::vec3(-0.05f, 1.25f, 0.45f), glm::vec3(-0.3f, 1.7f, 0.2f),
                                glm::vec3(-0.25f, 1.35f, 0.15f)}) {
    const glm::vec3 target = t.TransformPoint(local);
    // The lambda holds target by reference and stays in the driver after the iteration ends, so no
    // frame may run past the loop unless onIK is replaced first.
    driver.onIK = [&](Animator& a, int layer) {
      // The pass also runs for layer 1, and goals set there would solve the arm a second time.
      if (layer != 0) return;
      a.SetIKPosition(AvatarIKGoal::LeftHand, target);
      a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
    };
    world.Frame();
    EXPECT_LT(glm::distance(Pos(HumanBone::LeftHand), target), 0.01f) << local.x << local.y;
    EXPECT_NEAR(glm::distance(Pos(HumanBone::LeftUpperArm), shoulder), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Pos(HumanBone::LeftUpperArm), Pos(HumanBone::LeftLowerArm)), 0.28f,
                1e-4f)
        << "bone lengths hold";
  }
}

TEST_F(AnimRig, TwoBoneIKStretchesTowardsATargetOutOfReach) {
  const glm::vec3 target = model.GetTransform().TransformPoint({1.0f, 3.0f, 2.0f});
  driver.onIK = [&](Animator& a, int) {
    a.SetIKPosition(AvatarIKGoal::RightHand, target);
    a.SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  };
  world.Frame();
  const glm::vec3 shoulder = Pos(HumanBone::RightUpperArm);
  EXPECT_LT(DegreesBetween(Pos(HumanBone::RightHand) - shoulder, target - shoulder), 0.5f);
  // Stretched straight, the arm is as long as its two bones together: the 0.28 measured on the
  // left upper arm leaves 0.26 for the forearm.
  EXPECT_NEAR(glm::distance(Pos(HumanBone::RightHand), shoulder), 0.54f, 1e-3f);
}

TEST_F(AnimRig, IKWeightBlendsFromTheAnimatedHandToTheTarget) {
  world.Frame();
  const glm::vec3 animated = Pos(HumanBone::LeftHand);
  const glm::vec3 target = model.GetTransform().TransformPoint({-0.1f, 1.3f, 0.4f});
  // The half weight is set in both IK passes of the frame. The hand must still end halfway, not at
  // the three quarters that two halves in a row would give.
  driver.onIK = [&](Animator& a, int) {
    a.SetIKPosition(AvatarIKGoal::LeftHand, target);
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.5f);
  };
  world.Frame();
  EXPECT_LT(glm::distance(Pos(HumanBone::LeftHand), glm::mix(animated, target, 0.5f)), 0.01f);
}

TEST_F(AnimRig, GoalsLastOnePassAndTheHandTakesItsTargetsRotation) {
  world.Frame();
  const glm::vec3 animated = Pos(HumanBone::LeftHand);
  const glm::vec3 target = model.GetTransform().TransformPoint({-0.1f, 1.3f, 0.4f});
  const glm::quat grip = Transform::FromEuler({10.0f, 70.0f, -20.0f});
  // Set between frames with no callback: the goals wait for the next frame's pass and are gone
  // after it, so the second frame below shows the plain animation.
  animator.SetIKPosition(AvatarIKGoal::LeftHand, target);
  animator.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
  animator.SetIKRotation(AvatarIKGoal::LeftHand, grip);
  animator.SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
  world.Frame();
  EXPECT_LT(glm::distance(Pos(HumanBone::LeftHand), target), 0.01f);
  // The rotation goal is in world space, so the model's own 30 degrees are not added to grip.
  EXPECT_LT(DegreesBetween(animator.GetBoneTransform(HumanBone::LeftHand)->rotation(), grip), 0.1f);
  world.Frame();
  EXPECT_LT(glm::distance(Pos(HumanBone::LeftHand), animated), 1e-4f) << "the pose is back";
}

TEST_F(AnimRig, ABoneLocalRotationIsAppliedBeforeTheHandReachesItsTarget) {
  const glm::quat aim = Transform::FromEuler({-20.0f, 35.0f, 0.0f});
  const glm::vec3 target = model.GetTransform().TransformPoint({0.1f, 1.3f, 0.4f});
  driver.onIK = [&](Animator& a, int layer) {
    if (layer != 0) return;
    // Turning the chest carries the shoulder and arm with it, so the arm has to be solved after
    // this rotation or the hand would be swung off its target.
    a.SetBoneLocalRotation(HumanBone::UpperChest, aim);
    a.SetIKPosition(AvatarIKGoal::LeftHand, target);
    a.SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
  };
  world.Frame();
  EXPECT_LT(DegreesBetween(animator.GetBoneTransform(HumanBone::UpperChest)->localRotation(), aim),
            0.01f);
  EXPECT_LT(glm::distance(Pos(HumanBone::LeftHand), target), 0.01f);
}

TEST_F(AnimRig, LookAtTurnsTheHeadToThePoint) {
  const glm::vec3 target = model.GetTransform().TransformPoint({1.5f, 2.5f, 3.0f});
  driver.onIK = [&](Animator& a, int) {
    a.SetLookAtPosition(target);
    a.SetLookAtWeight(1.0f, 0.3f, 1.0f, 0.0f);
  };
  world.Frame();
  const Transform& head = *animator.GetBoneTransform(HumanBone::Head);
  // Measured from where the head ends up, since turning the spine moves the head as well.
  EXPECT_LT(DegreesBetween(head.forward(), target - head.position()), 0.5f);
  EXPECT_GT(DegreesBetween(animator.GetBoneTransform(HumanBone::Spine)->forward(),
                           model.GetTransform().forward()),
            1.0f)
      << "the body weight turns the spine too";
}

TEST_F(AnimRig, LookAtClampLimitsHowFarTheHeadTurns) {
  const glm::vec3 target = model.GetTransform().TransformPoint({0.0f, 1.6f, -3.0f});  // behind
  driver.onIK = [&](Animator& a, int) {
    a.SetLookAtPosition(target);
    a.SetLookAtWeight(1.0f, 0.0f, 1.0f, 0.5f);
  };
  world.Frame();
  const Transform& head = *animator.GetBoneTransform(HumanBone::Head);
  // The point lies behind, about 180 degrees away, and the clamp of 0.5 stops the head at 90, half
  // of that. With no body weight the whole turn is the head's.
  EXPECT_NEAR(DegreesBetween(head.forward(), model.GetTransform().forward()), 90.0f, 0.5f);
}

TEST_F(AnimRig, TheIKPassRunsForEachLayerThatAsksForIt) {
  world.Frames(2);
  // Layer 0 is called although its JSON has no ikPass, layer 1 asks for it, and layer 2 does not
  // ask and is left out. Within a frame the calls follow layer order.
  EXPECT_EQ(driver.layers, (std::vector<int>{0, 1, 0, 1}));
}

TEST(AnimTwoBoneIK, AStraightLimbBendsItsMiddleJointTowardsThePole) {
  World world;
  GameObject& shoulder = world.CreateObject("a");
  GameObject& elbow = shoulder.CreateChild("b");
  GameObject& hand = elbow.CreateChild("c");
  elbow.GetTransform().SetLocalPosition({1, 0, 0});
  hand.GetTransform().SetLocalPosition({1, 0, 0});
  // Two bones of length 1 and a target at 1.5 put the elbow at x = 0.75 and sqrt(1 - 0.5625) =
  // 0.66 away from the line. A straight limb has no bend plane of its own, so the pole picks the
  // side, here down to y = -0.66.
  SolveTwoBoneIK(shoulder.GetTransform(), elbow.GetTransform(), hand.GetTransform(), {1.5f, 0, 0},
                 1.0f, {0, -1, 0});
  EXPECT_LT(glm::distance(hand.GetTransform().position(), glm::vec3(1.5f, 0, 0)), 1e-4f);
  EXPECT_LT(elbow.GetTransform().position().y, -0.5f);
}

}  // namespace
}  // namespace engine

/*
 * Builds a jointed humanoid rig and smaller jointed pairs, and checks that the joints hold, stop
 * at their limits and let go. The fixture creates bones parent first, ties each to its parent's
 * body and notes where every joint sits in the parent's frame. With those notes it can later
 * measure how far two connected bones have drifted apart. The rig test runs the bones as kinematic
 * first, then frees them all and watches speed and drift in every frame of the fall.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using physics_support::AddFloor;
using physics_support::Place;

// A humanoid rig the way a character model brings it: bones parented to
// bones, each with a capsule (a sphere for the head), a rigid body and a
// joint to its parent bone. Character joints at the spine, neck, shoulders
// and hips; hinges at the elbows and knees.
class PhysicsRagdoll : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.02)};
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  // In order of creation, which the tests rely on: 0 is the pelvis and 1 the spine. The pointers
  // do not own the objects, which belong to the world.
  std::vector<GameObject*> bones;
  struct Tie {
    Joint* joint;
    GameObject* connected;
    glm::vec3 anchorOnConnected;  // the anchor in the connected bone's frame
  };
  std::vector<Tie> ties;

  // `local` is relative to the parent, or a place in the world when `parent` is null. Every bone
  // gets its rigid body here, so a child's joint can look it up on the parent later.
  GameObject& Bone(GameObject* parent, const std::string& name, const glm::vec3& local,
                   float mass) {
    GameObject& bone = parent ? parent->CreateChild(name) : Place(world, name, local);
    if (parent) bone.GetTransform().SetLocalPosition(local);
    Rigidbody& rb = bone.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    rb.SetIsKinematic(true);  // driven by animation until death
    bones.push_back(&bone);
    return bone;
  }
  void Capsule(GameObject& bone, float radius, float height, int axis, const glm::vec3& centre) {
    bone.AddComponent<CapsuleCollider>(radius, height, axis, centre);
  }
  // Call it only for a bone with a parent made by Bone, because the parent is dereferenced. The
  // anchor is recorded last, once the joint is set up.
  void Ball(GameObject& bone, const glm::vec3& axis, const glm::vec3& swing, float low, float high,
            float swing1, float swing2) {
    CharacterJoint& joint = bone.AddComponent<CharacterJoint>();
    joint.SetConnectedBody(bone.GetParent()->GetComponent<Rigidbody>());
    joint.SetAxis(axis);
    joint.SetSwingAxis(swing);
    joint.SetTwistLimits(low, high);
    joint.SetSwingLimits(swing1, swing2);
    Remember(joint, bone);
  }
  void Hinge(GameObject& bone, const glm::vec3& axis, float low, float high) {
    HingeJoint& joint = bone.AddComponent<HingeJoint>();
    joint.SetConnectedBody(bone.GetParent()->GetComponent<Rigidbody>());
    joint.SetAxis(axis);
    joint.SetLimits(true, low, high);
    Remember(joint, bone);
  }
  // Stores the joint's anchor as a point fixed to the parent, by way of world space. This has to
  // happen in the build pose, where the bones fit together; recorded after the bones have moved,
  // an existing gap would count as zero.
  void Remember(Joint& joint, GameObject& bone) {
    GameObject* parent = bone.GetParent();
    const glm::vec3 anchor = bone.GetTransform().TransformPoint(joint.anchor());
    ties.push_back({&joint, parent, parent->GetTransform().InverseTransformPoint(anchor)});
  }

  // `at` is the position of the pelvis. From 1.02 the lower legs end at 1.02 - 0.06 - 0.45 - 0.44
  // = 0.07, so the rig starts just clear of y = 0. Parents come before their children, since both
  // the transforms and the joints hang on them.
  void Build(const glm::vec3& at) {
    const int x = CapsuleCollider::kAxisX, y = CapsuleCollider::kAxisY;
    GameObject& pelvis = Bone(nullptr, "pelvis", at, 10);
    Capsule(pelvis, 0.14f, 0.36f, x, {0, 0, 0});
    GameObject& spine = Bone(&pelvis, "spine", {0, 0.12f, 0}, 8);
    Capsule(spine, 0.12f, 0.3f, y, {0, 0.12f, 0});
    Ball(spine, {0, 1, 0}, {1, 0, 0}, -20, 20, 30, 20);
    GameObject& chest = Bone(&spine, "chest", {0, 0.26f, 0}, 10);
    Capsule(chest, 0.14f, 0.4f, x, {0, 0.1f, 0});
    Ball(chest, {0, 1, 0}, {1, 0, 0}, -15, 15, 20, 15);
    GameObject& head = Bone(&chest, "head", {0, 0.3f, 0}, 4);
    head.AddComponent<SphereCollider>(0.11f, glm::vec3(0, 0.1f, 0));
    Ball(head, {0, 1, 0}, {1, 0, 0}, -40, 40, 40, 30);
    for (const float side : {-1.0f, 1.0f}) {
      const std::string s = side < 0 ? "left" : "right";
      GameObject& arm = Bone(&chest, s + "-arm", {side * 0.22f, 0.16f, 0}, 2.5f);
      Capsule(arm, 0.06f, 0.3f, x, {side * 0.15f, 0, 0});
      Ball(arm, {side, 0, 0}, {0, 0, 1}, -45, 45, 70, 50);
      GameObject& elbow = Bone(&arm, s + "-elbow", {side * 0.3f, 0, 0}, 1.5f);
      Capsule(elbow, 0.05f, 0.28f, x, {side * 0.14f, 0, 0});
      // The axis is mirrored along with the arm, so the same range of 0 to 130 folds both forearms
      // towards +z. The knees share one axis, because both shins point down, and they fold towards
      // -z.
      Hinge(elbow, {0, -side, 0}, 0, 130);
      GameObject& hip = Bone(&pelvis, s + "-hip", {side * 0.1f, -0.06f, 0}, 6);
      Capsule(hip, 0.08f, 0.44f, y, {0, -0.22f, 0});
      Ball(hip, {0, -1, 0}, {1, 0, 0}, -20, 20, 70, 30);
      GameObject& knee = Bone(&hip, s + "-knee", {0, -0.45f, 0}, 3.5f);
      Capsule(knee, 0.06f, 0.44f, y, {0, -0.22f, 0});
      Hinge(knee, {1, 0, 0}, 0, 120);
    }
  }

  float LargestSpeed() const {
    float fastest = 0.0f;
    for (const GameObject* bone : bones)
      fastest = std::max(fastest, glm::length(bone->GetComponent<Rigidbody>()->velocity()));
    return fastest;
  }
  // Takes each anchor to world space through both bones and measures the distance between the two
  // points. It is zero while a joint holds exactly and grows as the solver lets the bodies drift
  // apart.
  float LargestGap() const {
    float widest = 0.0f;
    for (const Tie& t : ties) {
      const glm::vec3 own = t.joint->GetTransform().TransformPoint(t.joint->anchor());
      const glm::vec3 other = t.connected->GetTransform().TransformPoint(t.anchorOnConnected);
      widest = std::max(widest, glm::length(own - other));
    }
    return widest;
  }
};

TEST_F(PhysicsRagdoll, AKinematicRigFollowsItsTransformsAndCollapsesWhenLetGo) {
  AddFloor(world);
  Build({0, 1.02f, 0});
  // Four bones in the trunk and head, then four on each side.
  ASSERT_EQ(bones.size(), 12u);
  // Alive: the body parts hold the pose they are given.
  world.RunFor(0.5);
  EXPECT_NEAR(bones[0]->GetTransform().position().y, 1.02f, 1e-5f);
  EXPECT_LT(LargestGap(), 1e-4f);

  // Death: every part goes loose, the upper body gets a shove.
  for (GameObject* bone : bones) bone->GetComponent<Rigidbody>()->SetIsKinematic(false);
  // The spine. A velocity change ignores mass, so it gains 2 along z whatever it weighs.
  bones[1]->GetComponent<Rigidbody>()->AddForce({0, 0, 2}, ForceMode::VelocityChange);
  float fastest = 0.0f, widest = 0.0f;
  // Six seconds at 0.02 a frame. The peaks are taken in every frame, because a short burst of
  // speed or a joint that opens for a moment would not show in the final pose.
  for (int frame = 0; frame < 300; ++frame) {
    world.Frame();
    fastest = std::max(fastest, LargestSpeed());
    widest = std::max(widest, LargestGap());
  }
  // It falls the way a body does: nothing flies off, the joints hold.
  EXPECT_LT(fastest, 8.0f);
  EXPECT_LT(widest, 0.06f);
  for (const GameObject* bone : bones) {
    SCOPED_TRACE(bone->GetName());
    const glm::vec3 p = bone->GetTransform().position();
    // The peaks above cannot reveal a NaN, since std::max keeps its first argument when the second
    // is one. The position is therefore tested directly.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_LT(p.y, 0.45f);   // down on the floor
    EXPECT_GT(p.y, -0.02f);  // and not through it
    EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 2.5f);
  }
  // And it comes to rest there.
  EXPECT_LT(LargestSpeed(), 0.2f);
  // Stricter than the limit during the fall: once the load is gone the joints have to close up
  // again.
  EXPECT_LT(LargestGap(), 0.03f);
}

// Limits are measured as the turn of the joint's own body relative to the
// connected one about the joint's axis, positive by the right-hand rule in
// numbers (for axis +x, +y turns towards +z). A steady push presses the body
// against one end of the range.
struct LimitCase {
  const char* name;
  bool hinge;
  float low, high;
  float push;  // angular acceleration about the axis
  float expected;
};

TEST_F(PhysicsRagdoll, JointsStopAtTheirLimitsOnEitherSide) {
  const LimitCase cases[] = {
      {"hinge, up", true, 0, 45, 20, 45},
      {"hinge, down", true, 0, 45, -20, 0},
      {"hinge around zero, down", true, -30, 10, -20, -30},
      {"twist, up", false, -20, 70, 20, 70},
      {"twist, down", false, -20, 70, -20, -20},
  };
  // Runs along the limb, which hangs down from the socket, so hinge and twist both turn it about
  // its own length and the swing limits do not come into play.
  const glm::vec3 axis = glm::normalize(glm::vec3(0, -1, 0));
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    World local{std::make_unique<VirtualClock>(0.02)};
    // Without gravity the torque below is the only load on the limb.
    local.Service<PhysicsWorld>().SetGravity(glm::vec3(0.0f));
    GameObject& socket = Place(local, "socket", {0, 0, 0});
    socket.AddComponent<Rigidbody>().SetIsKinematic(true);
    GameObject& limb = socket.CreateChild("limb");
    limb.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleCollider::kAxisY, glm::vec3(0, -0.5f, 0));
    Rigidbody& rb = limb.AddComponent<Rigidbody>();
    if (c.hinge) {
      HingeJoint& joint = limb.AddComponent<HingeJoint>();
      joint.SetAxis(axis);
      joint.SetLimits(true, c.low, c.high);
      joint.SetConnectedBody(socket.GetComponent<Rigidbody>());
    } else {
      CharacterJoint& joint = limb.AddComponent<CharacterJoint>();
      joint.SetAxis(axis);
      joint.SetSwingAxis({1, 0, 0});
      joint.SetTwistLimits(c.low, c.high);
      joint.SetConnectedBody(socket.GetComponent<Rigidbody>());
    }
    // Two seconds, with the push renewed in each frame. At 20 rad/s2 a free body would turn 45
    // degrees in about 0.28 s, so the limb has long been resting against its limit when it is
    // measured.
    for (int i = 0; i < 100; ++i) {
      rb.AddTorque(axis * c.push, ForceMode::Acceleration);
      local.Frame();
    }
    const glm::quat q = limb.GetTransform().localRotation();
    // For a turn about `axis`, the vector part is the axis times sin(angle / 2) and w is cos(angle
    // / 2). The dot product keeps the sign, so a turn the other way comes out negative: 0.383 and
    // 0.924 give 45, -0.383 and 0.924 give -45.
    const float angle =
        glm::degrees(2.0f * std::atan2(glm::dot(glm::vec3(q.x, q.y, q.z), axis), q.w));
    EXPECT_NEAR(angle, c.expected, 4.0f);
  }
}

TEST_F(PhysicsRagdoll, AJointWaitsForBothBodiesAndLetsGoWhenDisabled) {
  GameObject& anchor = Place(world, "anchor", {0, 5, 0});
  anchor.AddComponent<Rigidbody>().SetIsKinematic(true);
  GameObject& weight = anchor.CreateChild("weight");
  weight.GetTransform().SetLocalPosition({0, -1, 0});
  weight.AddComponent<SphereCollider>(0.2f);
  Rigidbody& rb = weight.AddComponent<Rigidbody>();
  FixedJoint& joint = weight.AddComponent<FixedJoint>();
  joint.SetConnectedBody(anchor.GetComponent<Rigidbody>());
  world.RunFor(1.0);
  EXPECT_NEAR(weight.GetTransform().position().y, 4.0f, 0.01f);
  // From here the weight falls freely, although it is still a child of the anchor. Half a second
  // under a gravity of about 9.8 takes it 1.2 down to 2.8, at a speed of 4.9.
  joint.SetEnabled(false);
  world.RunFor(0.5);
  EXPECT_LT(weight.GetTransform().position().y, 3.0f);
  EXPECT_LT(rb.velocity().y, -4.0f);
}

TEST_F(PhysicsRagdoll, AJointWithoutAConnectedBodyHoldsToItsPlaceInTheWorld) {
  GameObject& lamp = Place(world, "lamp", {2, 3, 0});
  lamp.AddComponent<CapsuleCollider>(0.1f, 1.0f, CapsuleCollider::kAxisY, glm::vec3(0, -0.5f, 0));
  lamp.AddComponent<Rigidbody>();
  // No connected body is set, so the hinge ties the lamp's own origin to the spot where it stands,
  // (2, 3, 0). The push along x lies in the plane that an axis along z lets it swing in.
  HingeJoint& hinge = lamp.AddComponent<HingeJoint>();
  hinge.SetAxis({0, 0, 1});
  lamp.GetComponent<Rigidbody>()->AddForce({3, 0, 0}, ForceMode::VelocityChange);
  float highest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    world.Frame();
    // The centre of mass hangs at 3 - 0.5 = 2.5 at rest, so rising above 2.6 takes a real swing,
    // while the pivot has to stay in place in every frame.
    highest = std::max(highest, lamp.GetComponent<Rigidbody>()->worldCenterOfMass().y);
    EXPECT_NEAR(glm::length(lamp.GetTransform().position() - glm::vec3(2, 3, 0)), 0.0f, 0.02f);
  }
  // It swung about the hinge (up to the side), not away from it.
  EXPECT_GT(highest, 2.6f);
}

}  // namespace
}  // namespace engine

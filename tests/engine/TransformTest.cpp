#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"
#include "support/ExpectNear.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

TEST(Transform, EulerAnglesApplyRollThenPitchThenYawAndReadBackInZeroTo360) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 forward;
    glm::vec3 up;
  };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw right
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},  // roll left
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},  // roll, then yaw carries the rolled up along
      {{30, 90, 0}, {0.866f, -0.5f, 0}, {0.5f, 0.866f, 0}},
  };
  World world;
  auto& o = world.CreateObject("o");
  for (const auto& c : cases) {
    o.GetTransform().SetEulerAngles(c.euler);
    ExpectNear(o.GetTransform().forward(), c.forward);
    ExpectNear(o.GetTransform().up(), c.up);
    ExpectNear(o.GetTransform().eulerAngles(), c.euler);
  }
  o.GetTransform().SetEulerAngles({-10, -90, 370});
  ExpectNear(o.GetTransform().eulerAngles(), {350, 270, 10});
}

TEST(Transform, WorldAndLocalPoseThroughAParent) {
  World world;
  auto& parent = world.CreateObject("parent");
  auto& child = parent.CreateChild("child");
  auto& p = parent.GetTransform();
  auto& c = child.GetTransform();
  p.SetPosition({10, 0, 0});
  p.SetEulerAngles({0, 90, 0});
  p.SetLocalScale({2, 2, 2});
  c.SetLocalPosition({0, 0, 1});

  ExpectNear(c.position(), {12, 0, 0});  // forward of the parent is +X, scaled by 2
  ExpectNear(c.forward(), {1, 0, 0});
  ExpectNear(p.TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(p.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(p.TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(p.InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(p.TransformVector({0, 0, 1}), {2, 0, 0});

  c.SetPosition({10, 5, 0});
  ExpectNear(c.localPosition(), {0, 2.5f, 0});
  c.SetRotation(Transform::FromEuler({0, 0, 0}));
  ExpectNear(c.localEulerAngles(), {0, 270, 0});
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPose) {
  World world;
  auto& a = world.CreateObject("a");
  auto& b = world.CreateObject("b");
  auto& item = world.CreateObject("item");
  a.GetTransform().SetPosition({5, 0, 0});
  a.GetTransform().SetEulerAngles({0, 180, 0});
  item.GetTransform().SetPosition({1, 2, 3});

  item.SetParent(&a);  // keeps the world pose
  ExpectNear(item.GetTransform().position(), {1, 2, 3});
  ExpectNear(item.GetTransform().localPosition(), {4, 2, -3});
  ExpectNear(item.GetTransform().eulerAngles(), {0, 0, 0});

  item.GetTransform().SetParent(&b.GetTransform(), false);  // keeps the local values
  ExpectNear(item.GetTransform().position(), {4, 2, -3});
  ExpectNear(item.GetTransform().localEulerAngles(), {0, 180, 0});
  EXPECT_EQ(a.ChildCount(), 0);
  EXPECT_EQ(b.GetChild(0), &item);

  item.SetParent(nullptr);
  EXPECT_EQ(item.GetParent(), nullptr);
  ExpectNear(item.GetTransform().position(), {4, 2, -3});

  // A cycle is refused and changes nothing.
  b.SetParent(&item);
  item.SetParent(&b);
  EXPECT_EQ(item.GetParent(), nullptr);
}

TEST(Transform, LookAtFacesTheTarget) {
  World world;
  auto& o = world.CreateObject("o");
  o.GetTransform().SetPosition({1, 0, 1});
  o.GetTransform().LookAt({1, 0, 11});
  ExpectNear(o.GetTransform().forward(), {0, 0, 1});
  o.GetTransform().LookAt({-9, 0, 1});
  ExpectNear(o.GetTransform().forward(), {-1, 0, 0});
  ExpectNear(o.GetTransform().up(), {0, 1, 0});
  o.GetTransform().LookAt({1, 10, 1});  // straight up: still a valid rotation
  ExpectNear(o.GetTransform().forward(), {0, 1, 0});
  const glm::quat before = o.GetTransform().rotation();
  o.GetTransform().LookAt({1, 0, 1});  // its own position: no change
  EXPECT_EQ(o.GetTransform().rotation(), before);
}

TEST(Transform, SiblingOrder) {
  World world;
  auto& root = world.CreateObject("root");
  auto& a = root.CreateChild("a");
  auto& b = root.CreateChild("b");
  auto& c = root.CreateChild("c");
  a.GetTransform().SetAsLastSibling();
  EXPECT_EQ(root.GetChild(0), &b);
  EXPECT_EQ(root.GetChild(2), &a);
  c.GetTransform().SetSiblingIndex(0);
  EXPECT_EQ(root.GetChild(0), &c);
  EXPECT_EQ(a.GetTransform().GetSiblingIndex(), 2);
}

// World poses are remembered between changes: asking, changing something up
// the chain (a move, a turn, a new parent for an ancestor, a copy made under
// a moved parent) and asking again must always give the pose of the chain as
// it is now.
TEST(Transform, ARememberedWorldPoseFollowsEveryChangeUpTheChain) {
  World world;
  auto& a = world.CreateObject("a");
  auto& b = world.CreateObject("b");
  b.GetTransform().SetPosition({100.0f, 0.0f, 0.0f});
  auto& mid = a.CreateChild("mid");
  mid.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto& leaf = mid.CreateChild("leaf");
  leaf.GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  const auto leafAt = [&] { return leaf.GetTransform().position(); };

  ExpectNear(leafAt(), {0.0f, 1.0f, 1.0f});
  a.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
  ExpectNear(leafAt(), {5.0f, 1.0f, 1.0f});
  a.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
  ExpectNear(leafAt(), {6.0f, 1.0f, 0.0f});
  EXPECT_NEAR(glm::dot(leaf.GetTransform().rotation(), a.GetTransform().rotation()), 1.0f, 1e-5f);
  // The middle link changes parent, keeping its local pose.
  mid.SetParent(&b, false);
  ExpectNear(leafAt(), {100.0f, 1.0f, 1.0f});
  // A copy made under a parent that moved after the original was asked.
  ExpectNear(leafAt(), {100.0f, 1.0f, 1.0f});
  b.GetTransform().SetPosition({200.0f, 0.0f, 0.0f});
  GameObject& copy = world.Instantiate(mid, &a);
  ExpectNear(copy.FindChild("leaf")->GetTransform().position(), {6.0f, 1.0f, 0.0f});
  ExpectNear(leafAt(), {200.0f, 1.0f, 1.0f});
}

}  // namespace
}  // namespace engine

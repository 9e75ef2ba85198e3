// Colliders follow their transforms however the chain above them moves,
// also when the physics skips poses that have not changed since the last
// step.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

enum class Holder { Static, KinematicOnBox, KinematicOnParent };

// Grandparent > Parent > Box, the box 10 m ahead of the origin.
struct Chain {
  GameObject* grandparent;
  GameObject* parent;
  GameObject* box;
};

struct FollowCase {
  const char* name;
  std::function<void(World&, const Chain&)> move;
  glm::vec3 expected;  // where the box stands after the move
};

const FollowCase kCases[] = {
    {"TheBoxItself",
     [](World&, const Chain& c) {
       c.box->GetTransform().SetLocalPosition({5, 0, 10});
     },
     {5, 0, 10}},
    {"ItsParent",
     [](World&, const Chain& c) {
       c.parent->GetTransform().SetLocalPosition({5, 0, 0});
     },
     {5, 0, 10}},
    {"ItsGrandparent",
     [](World&, const Chain& c) {
       c.grandparent->GetTransform().SetPosition({-4, 0, 0});
     },
     {-4, 0, 10}},
    {"ItsGrandparentTurning",
     [](World&, const Chain& c) {
       c.grandparent->GetTransform().SetEulerAngles({0, 90, 0});
     },
     {10, 0, 0}},
    {"ItsParentTakenElsewhere",
     [](World& world, const Chain& c) {
       GameObject& elsewhere = world.CreateObject("Elsewhere");
       elsewhere.GetTransform().SetPosition({0, 0, -6});
       c.parent->SetParent(&elsewhere, false);
     },
     {0, 0, 4}},
};

class PhysicsFollow : public ::testing::TestWithParam<std::tuple<Holder, FollowCase>> {
 protected:
  // Whether a ray straight down through `at` meets the box.
  bool BoxAt(const glm::vec3& at) {
    RaycastHit hit;
    return physics.Raycast(at + glm::vec3(0, 5, 0), {0, -1, 0}, 10.0f, hit) &&
           &hit.collider->GetGameObject() == chain.box;
  }

  World world{std::make_unique<VirtualClock>(0.02)};
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
  Chain chain{};
};

TEST_P(PhysicsFollow, TheColliderStandsWhereItsTransformIs) {
  const auto& [holder, move] = GetParam();
  chain.grandparent = &world.CreateObject("Grandparent");
  chain.parent = &chain.grandparent->CreateChild("Parent");
  chain.box = &chain.parent->CreateChild("Box");
  chain.box->GetTransform().SetLocalPosition({0, 0, 10});
  chain.box->AddComponent<BoxCollider>(glm::vec3(1.0f));
  if (holder == Holder::KinematicOnBox) chain.box->AddComponent<Rigidbody>().SetIsKinematic(true);
  if (holder == Holder::KinematicOnParent)
    chain.parent->AddComponent<Rigidbody>().SetIsKinematic(true);
  // Several steps at rest first: the poses are taken as current.
  for (int i = 0; i < 5; ++i) world.Frame();
  ASSERT_TRUE(BoxAt({0, 0, 10}));

  move.move(world, chain);
  world.Frame();
  EXPECT_TRUE(BoxAt(move.expected));
  EXPECT_FALSE(BoxAt({0, 0, 10}));
  // And it stays there once at rest again.
  world.Frame();
  EXPECT_TRUE(BoxAt(move.expected));
}

std::string CaseName(const ::testing::TestParamInfo<PhysicsFollow::ParamType>& info) {
  static const char* const kHolders[] = {"Static", "KinematicOnBox", "KinematicOnParent"};
  return std::string(kHolders[static_cast<int>(std::get<0>(info.param))]) + "_" +
         std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Moves, PhysicsFollow,
                         ::testing::Combine(::testing::Values(Holder::Static,
                                                              Holder::KinematicOnBox,
                                                              Holder::KinematicOnParent),
                                            ::testing::ValuesIn(kCases)),
                         CaseName);

// Writing the value a transform already holds is no change; any other
// write, or a new parent, is one for it and everything below.
TEST(TransformStamp, GrowsOnlyWhenAPoseInTheChainChanges) {
  World world;
  GameObject& parent = world.CreateObject("Parent");
  GameObject& child = parent.CreateChild("Child");
  child.GetTransform().SetLocalPosition({1, 2, 3});
  const std::uint64_t seen = world.TransformStamp();
  child.GetTransform().SetLocalPosition({1, 2, 3});
  child.GetTransform().SetLocalRotation(child.GetTransform().localRotation());
  parent.GetTransform().SetLocalScale(glm::vec3(1.0f));
  EXPECT_LE(child.GetTransform().ChainStamp(), seen);

  parent.GetTransform().SetLocalRotation(glm::angleAxis(0.1f, glm::vec3(0, 1, 0)));
  EXPECT_GT(child.GetTransform().ChainStamp(), seen);
  const std::uint64_t later = world.TransformStamp();
  GameObject& other = world.CreateObject("Other");
  child.SetParent(&other, false);
  EXPECT_GT(child.GetTransform().ChainStamp(), later);
}

}  // namespace
}  // namespace engine

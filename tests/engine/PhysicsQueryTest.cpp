/*
 * Checks ray casts, sphere sweeps and overlap queries against small scenes whose answers can be
 * worked out by hand. The tests place colliders through shared helpers, query the physics service
 * and compare the collider, distance, point, normal or counts with the expected ones. Single casts
 * give the nearest hit, while the queries that fill a caller's buffer return how many results were
 * written and how many were met. Later tests change the objects between queries: some changes show
 * in the very next query, but a moved transform that physics has already seen needs a frame or an
 * explicit sync first.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/ExpectNear.h"

namespace engine {
namespace {

using physics_support::AddBox;
using physics_support::AddSphere;
using physics_support::Place;

using testing_support::ExpectNear;
// Contact points and normals come out of Bullet in floats.
constexpr float kHitTolerance = 1e-3f;

class PhysicsQuery : public ::testing::Test {
 protected:
  // Declared before `physics`, which is taken from it, because members are initialised in order of
  // declaration. GoogleTest builds a new fixture for each test, so no collider carries over from
  // one test to the next.
  World world{std::make_unique<VirtualClock>(0.02)};
  PhysicsWorld& physics = world.Service<PhysicsWorld>();
};

// Three unit boxes in a row along z; each ray must stop at the first one it
// meets and report that face.
struct NearestCase {
  const char* name;
  glm::vec3 origin;
  glm::vec3 direction;  // deliberately not unit length
  const char* expected;
  // In world units along the normalised direction, not in multiples of `direction`: the forward
  // ray has a direction of length 3 and still expects 4.5.
  float distance;
  glm::vec3 normal;
};

TEST_F(PhysicsQuery, RayHitsTheNearestOfThreeBoxesWithItsFaceNormal) {
  AddBox(world, "near", {0, 0, 5}, glm::vec3(1.0f));
  AddBox(world, "middle", {0, 0, 10}, glm::vec3(1.0f));
  AddBox(world, "far", {0, 0, 15}, glm::vec3(1.0f));
  // A unit box reaches 0.5 from its centre, which gives 5 - 0.5 = 4.5 forward, 20 - 15.5 = 4.5
  // backward and 7 - 0.5 = 6.5 from above. The slanted ray has climbed only 0.225 at z = 4.5, so
  // it still meets the front face, over a path longer by sqrt(1 + 0.05 * 0.05).
  const NearestCase cases[] = {
      {"forward", {0, 0, 0}, {0, 0, 3}, "near", 4.5f, {0, 0, -1}},
      {"backward", {0, 0, 20}, {0, 0, -0.25f}, "far", 4.5f, {0, 0, 1}},
      {"down onto the middle", {0.2f, 7, 10}, {0, -2, 0}, "middle", 6.5f, {0, 1, 0}},
      {"from the side", {-8, 0.3f, 15}, {1, 0, 0}, "far", 7.5f, {-1, 0, 0}},
      {"slanted",
       {0, 0, 0},
       {0, 0.05f, 1},
       "near",
       4.5f * std::sqrt(1 + 0.05f * 0.05f),
       {0, 0, -1}},
  };
  for (const NearestCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast(c.origin, c.direction, 100.0f, hit));
    // Fatal on failure, because the next line dereferences the collider.
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    ExpectNear(hit.normal, c.normal, kHitTolerance);
    // Recomputes the point from the expected distance and the unit direction, so point and
    // distance have to agree even when the direction passed in is longer or shorter than 1.
    ExpectNear(hit.point, c.origin + glm::normalize(c.direction) * c.distance, kHitTolerance);
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
}

// The normal has to be given in world space. Turned by 30 degrees about y, the box's -z face
// points to about (-0.5, 0, -0.87), and the ray meets it at z = 5 - 1 / cos(30) = 3.85.
TEST_F(PhysicsQuery, RayReportsTheNormalOfARotatedFace) {
  BoxCollider& box = AddBox(world, "turned", {0, 0, 5}, glm::vec3(2.0f));
  // No frame runs between this turn and the ray, so the first query has to work with the pose the
  // transform holds by then.
  box.GetTransform().SetEulerAngles({0, 30, 0});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  const glm::vec3 expected = box.GetTransform().rotation() * glm::vec3(0, 0, -1);
  ExpectNear(hit.normal, expected, kHitTolerance);
  // The face is 1 m from the centre along its normal.
  EXPECT_NEAR(glm::dot(hit.point - glm::vec3(0, 0, 5), -expected), -1.0f, 1e-3f);
}

// The near face is at 4.5, so the lengths 4.4 and 4.6 bracket it. A zero direction cannot be
// normalised and a zero length reaches nothing: both must come back as a plain miss. An infinite
// length is a valid argument.
TEST_F(PhysicsQuery, RayShorterThanTheGapMissesAndZeroDirectionHitsNothing) {
  AddBox(world, "box", {0, 0, 5}, glm::vec3(1.0f));
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.4f, hit));
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 4.6f, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f, hit));
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 0.0f, hit));
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, hit));
}

// The ray starts at z = 0.2, inside the box that spans -2 to 2 and inside the ball that spans 0 to
// 1. Neither may be reported, not even where the ray leaves it, so the first hit is the box
// beyond.
TEST_F(PhysicsQuery, RayStartingInsideAColliderPassesOutOfIt) {
  AddBox(world, "around", {0, 0, 0}, glm::vec3(4.0f));
  AddSphere(world, "ball", {0, 0, 0.5f}, 0.5f);  // also contains the origin
  AddBox(world, "beyond", {0, 0, 6}, glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0.2f}, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().GetName(), "beyond");
  // Room for four hits, so a count of one means that the enclosing shapes were left out and not
  // that the buffer was full.
  std::array<RaycastHit, 4> all;
  ASSERT_EQ(physics.RaycastAll({0, 0, 0.2f}, {0, 0, 1}, 20.0f, all).written, 1);
  EXPECT_EQ(all[0].collider->GetGameObject().GetName(), "beyond");
}

// Four boxes stand in line: "ignored" at 1, "sensor" at 2, "front" at 3 and "back" at 6. Each
// filter takes away some of the nearer ones, so the name that is hit tells which of them were
// skipped.
TEST_F(PhysicsQuery, LayerMasksAndTriggersFilterRays) {
  BoxCollider& front = AddBox(world, "front", {0, 0, 3}, glm::vec3(1.0f));
  front.GetGameObject().SetLayer(8);
  BoxCollider& sensor = AddBox(world, "sensor", {0, 0, 2}, glm::vec3(1.0f));
  sensor.SetIsTrigger(true);
  AddBox(world, "ignored", {0, 0, 1}, glm::vec3(0.5f))
      .GetGameObject()
      .SetLayer(Layers::kIgnoreRaycast);
  AddBox(world, "back", {0, 0, 6}, glm::vec3(1.0f));
  struct Case {
    const char* name;
    std::uint32_t mask;
    QueryTriggers triggers;
    const char* expected;
  };
  // Ignoring triggers uncovers "front" behind the sensor, and masking out layer 8 as well uncovers
  // "back". With layer 8 as the whole mask, the sensor is passed over because of its layer,
  // although triggers may be hit.
  const Case cases[] = {
      {"default mask skips Ignore Raycast, triggers hit", kDefaultRaycastLayers,
       QueryTriggers::UseGlobal, "sensor"},
      {"everything", Layers::kEverything, QueryTriggers::Collide, "ignored"},
      {"triggers ignored", kDefaultRaycastLayers, QueryTriggers::Ignore, "front"},
      {"layer 8 masked out", kDefaultRaycastLayers & ~Layers::MaskOf(8), QueryTriggers::Ignore,
       "back"},
      {"only layer 8", Layers::MaskOf(8), QueryTriggers::Collide, "front"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit, c.mask, c.triggers));
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), c.expected);
  }
  // Changes the answer for queries that leave the trigger mode to its default. The ray below
  // passes neither mask nor mode: it now goes through the sensor to "front", and still skips the
  // box on the Ignore Raycast layer.
  physics.SetQueriesHitTriggers(false);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().GetName(), "front");
}

// Eight spheres of radius 1 stand at z = 3, 6 and so on up to 24. The written count is bounded by
// the span, while the total goes on counting, so a caller can tell that the buffer was too small
// and by how much.
TEST_F(PhysicsQuery, RaycastAllWritesNoMoreThanTheBuffer) {
  for (int i = 0; i < 8; ++i) AddSphere(world, "s" + std::to_string(i), {0, 0, 3.0f * (i + 1)}, 1);
  std::array<RaycastHit, 6> buffer;
  buffer[5].distance = -42.0f;  // must stay untouched
  // The span covers five of the six elements, which leaves the last one as a marker for writes
  // past the end.
  const QueryCount count =
      physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, std::span<RaycastHit>(buffer.data(), 5));
  ASSERT_EQ(count.written, 5);
  EXPECT_EQ(count.total, 8);
  EXPECT_TRUE(count.Overflowed());
  EXPECT_EQ(buffer[5].distance, -42.0f);
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(buffer[i].collider, nullptr);
    // The five nearest spheres, nearest first, each hit on its near side.
    EXPECT_NEAR(buffer[i].distance, 3.0f * (i + 1) - 1.0f, 1e-3f);
    // The distance alone would not show which sphere a slot refers to, so the collider's own
    // position is compared too.
    EXPECT_NEAR(buffer[i].collider->GetTransform().position().z, 3.0f * (i + 1), 1e-4f);
    ExpectNear(buffer[i].normal, {0, 0, -1}, kHitTolerance);
  }
  struct Case {
    const char* name;
    float length;
    size_t room;
    int written, total;
  };
  // The near sides lie at 2, 5, 8, 11 and so on, so a ray of length 10 meets three spheres. An
  // empty span is valid: nothing is written and all eight are counted.
  const Case cases[] = {
      {"room for all", 100.0f, 12, 8, 8},
      {"short ray", 10.0f, 12, 3, 3},
      {"no buffer still counts", 100.0f, 0, 0, 8},
      {"one slot", 100.0f, 1, 1, 8},
  };
  std::array<RaycastHit, 12> roomy;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QueryCount n = physics.RaycastAll({0, 0, 0}, {0, 0, 1}, c.length,
                                            std::span<RaycastHit>(roomy.data(), c.room));
    EXPECT_EQ(n.written, c.written);
    EXPECT_EQ(n.total, c.total);
    EXPECT_EQ(n.Overflowed(), c.total > c.written);
  }
  std::array<RaycastHit, 5> five;
  // The swept form keeps to the same contract: five results written, eight counted.
  const QueryCount swept = physics.SphereCastAll({0, 0, 0}, 0.1f, {0, 0, 1}, 100.0f, five);
  EXPECT_EQ(swept.written, 5);
  EXPECT_EQ(swept.total, 8);
}

// A static wall 9.8 m down the line of fire with five kinematic targets
// behind it and one in front. Moving bodies sit in another broadphase tree
// than settled statics and are walked first, so a buffer that kept what it
// met first held the targets and lost the wall that should stop the shot.
TEST_F(PhysicsQuery, AllHitCastsKeepTheNearestAndSortThem) {
  // With a thickness of 0.4 around z = 10, the near face lies at 9.8.
  AddBox(world, "wall", {0, 0, 10.0f}, {6.0f, 6.0f, 0.4f});
  auto target = [&](const std::string& name, float z) {
    BoxCollider& box = AddBox(world, name, {0, 0, z}, glm::vec3(1.0f));
    box.GetGameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
  };
  // Created from far to near, at z = 20, 18, 16, 14 and 12, so the order of creation is the
  // reverse of the order by distance and cannot pass for sorted output.
  for (int i = 0; i < 5; ++i) target("behind" + std::to_string(i), 20.0f - 2.0f * i);
  target("front", 5.0f);
  world.Frames(10);  // the wall settles into the resting tree
  struct Case {
    const char* name;
    // Zero selects the ray cast, a positive value the sphere sweep.
    float radius;
  };
  const Case cases[] = {{"ray", 0.0f}, {"sphere of 0.1", 0.1f}};
  // Seven colliders compete for five places. "behind0" at 20 and "behind1" at 18 are the farthest
  // and have to drop out.
  const std::vector<std::string> nearest{"front", "wall", "behind4", "behind3", "behind2"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<RaycastHit, 5> buffer;
    const QueryCount n = c.radius > 0.0f
                             ? physics.SphereCastAll({0, 0, 0}, c.radius, {0, 0, 1}, 100.0f, buffer)
                             : physics.RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f, buffer);
    ASSERT_EQ(n.written, 5);
    EXPECT_EQ(n.total, 7);
    std::vector<std::string> names;
    for (const RaycastHit& h : buffer) names.push_back(h.collider->GetGameObject().GetName());
    // Compares the choice and the order at once: keeping the right five in another order fails as
    // well.
    EXPECT_EQ(names, nearest);
    // A swept sphere reports how far its centre travels, so it stops one radius short of the face:
    // 9.8 - 0.1 = 9.7. The ray has radius 0 and travels the full 9.8.
    EXPECT_NEAR(buffer[1].distance, 9.8f - c.radius, 1e-3f);
    for (size_t i = 1; i < buffer.size(); ++i)
      EXPECT_LE(buffer[i - 1].distance, buffer[i].distance);
  }
}

// A sphere of radius 1 ten metres ahead; a sphere of radius 0.5 swept past it
// at a sideways offset touches it only when the offset is below 1.5.
TEST_F(PhysicsQuery, SphereCastGrazesASphere) {
  AddSphere(world, "target", {0, 0, 10}, 1.0f);
  struct Case {
    float offset;
    bool hits;
  };
  for (const Case c : {Case{0.0f, true}, Case{1.4f, true}, Case{1.499f, true}, Case{1.501f, false},
                       Case{1.6f, false}}) {
    SCOPED_TRACE(c.offset);
    RaycastHit hit;
    // The direction has length 2, which must not change the distance that is reported.
    const bool hits = physics.SphereCast({c.offset, 0, 0}, 0.5f, {0, 0, 2}, 50.0f, hit);
    ASSERT_EQ(hits, c.hits);
    // After an expected miss there is no hit data to check.
    if (!hits) continue;
    // At first contact the centres are 1 + 0.5 = 1.5 apart. With the offset as one leg of the
    // triangle, the other is the gap left along z: for 1.4 it is sqrt(2.25 - 1.96) = 0.54, so the
    // sweep travels 9.46.
    const float along = std::sqrt(1.5f * 1.5f - c.offset * c.offset);
    EXPECT_NEAR(hit.distance, 10.0f - along, 2e-3f);
    // Points from the target's centre to the centre of the swept sphere at contact. The target has
    // radius 1, so its centre plus this unit normal is also the contact point.
    const glm::vec3 normal = glm::vec3(c.offset, 0, -along) / 1.5f;
    ExpectNear(hit.normal, normal, 2e-3f);
    ExpectNear(hit.point, glm::vec3(0, 0, 10) + normal, 2e-3f);
    EXPECT_EQ(hit.collider->GetGameObject().GetName(), "target");
  }
}

// Off the face, the sphere touches an edge or corner later than the plane of the face, and the
// normal leans outwards. The sideways distance to the edge or corner and the radius give the
// remaining depth by Pythagoras.
TEST_F(PhysicsQuery, SphereCastsMeetBoxesOnFacesEdgesAndCorners) {
  AddBox(world, "box", {0, 0, 10}, glm::vec3(2.0f));  // faces at +-1
  struct Case {
    const char* name;
    glm::vec3 origin;
    float distance;
    glm::vec3 normal;
  };
  const float r = 0.5f;
  // For the edge, the centre passes 0.3 outside x = 1, so the depth is sqrt(0.25 - 0.09) = 0.4,
  // the distance 9 - 0.4 = 8.6 and the normal (0.6, 0, -0.8). For the corner, 0.2 on both axes
  // gives 0.04 + 0.04 = 0.08 under the root.
  const Case cases[] = {
      {"face", {0.5f, 0.5f, 0}, 10.0f - 1.0f - r, {0, 0, -1}},
      // Offset 1.3 on x: beyond the face, within reach of the edge x = 1.
      {"edge",
       {1.3f, 0, 0},
       9.0f - std::sqrt(r * r - 0.3f * 0.3f),
       glm::normalize(glm::vec3(0.3f, 0, -std::sqrt(r * r - 0.3f * 0.3f)))},
      {"corner",
       {1.2f, 1.2f, 0},
       9.0f - std::sqrt(r * r - 0.08f),
       glm::normalize(glm::vec3(0.2f, 0.2f, -std::sqrt(r * r - 0.08f)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(physics.SphereCast(c.origin, r, {0, 0, 1}, 50.0f, hit));
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    ExpectNear(hit.normal, c.normal, 2e-3f);
  }
  RaycastHit hit;
  // At 0.36 outside on both axes, each offset alone is within the radius, but the corner is 0.36 *
  // sqrt(2) = 0.51 away. A test against a box merely grown by the radius would report a hit here.
  EXPECT_FALSE(physics.SphereCast({1.36f, 1.36f, 0}, r, {0, 0, 1}, 50.0f, hit));
}

// The sweep starts at z = 0.5, inside a sphere of radius 1. The closest-hit form has to look past
// it, while the form that collects all hits returns it with fixed values, which callers can
// recognise by the zero distance.
TEST_F(PhysicsQuery, SweepStartingOverlappedIsReportedByAllButSkippedByClosest) {
  AddSphere(world, "here", {0, 0, 0}, 1.0f);
  AddBox(world, "ahead", {0, 0, 8}, glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.SphereCast({0, 0, 0.5f}, 0.25f, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.collider->GetGameObject().GetName(), "ahead");
  std::array<RaycastHit, 5> all;
  ASSERT_EQ(physics.SphereCastAll({0, 0, 0.5f}, 0.25f, {0, 0, 1}, 20.0f, all).written, 2);
  // Looked up by name, so the test does not depend on which slot the overlap takes.
  const RaycastHit& overlap =
      all[0].collider->GetGameObject().GetName() == "here" ? all[0] : all[1];
  EXPECT_EQ(overlap.collider->GetGameObject().GetName(), "here");
  EXPECT_EQ(overlap.distance, 0.0f);
  // An initial overlap has no contact point: the point is the zero vector, not the start of the
  // sweep at z = 0.5, and the normal is the sweep direction reversed.
  ExpectNear(overlap.point, {0, 0, 0}, kHitTolerance);
  ExpectNear(overlap.normal, {0, 0, -1}, kHitTolerance);
}

// A collider counts as soon as its surface reaches into the sphere of radius 2. "in-b" begins at
// 2.2 - 0.5 = 1.7 and "box-in" at 2.4 - 0.5 = 1.9, though both centres lie outside; "out" begins
// at 2.5.
TEST_F(PhysicsQuery, OverlapFindsCollidersOnOneLayerOnly) {
  const int wanted = 8, other = 9;
  auto put = [&](const char* name, glm::vec3 at, int layer) {
    AddSphere(world, name, at, 0.5f).GetGameObject().SetLayer(layer);
  };
  put("in-a", {1, 0, 0}, wanted);
  put("in-b", {0, 0, -2.2f}, wanted);  // only its surface is inside
  put("in-other-layer", {0, 1, 0}, other);
  put("out", {0, 3.0f, 0}, wanted);
  AddBox(world, "box-in", {0, 0, 2.4f}, glm::vec3(1.0f)).GetGameObject().SetLayer(wanted);
  std::array<Collider*, 8> found{};
  const int n = physics.OverlapSphere({0, 0, 0}, 2.0f, found, Layers::MaskOf(wanted)).written;
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back(found[i]->GetGameObject().GetName());
  // Sorted because the test makes no demand on the order in which an overlap lists its colliders.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"box-in", "in-a", "in-b"}));
  EXPECT_EQ(physics.OverlapSphere({0, 0, 0}, 2.0f, found, Layers::MaskOf(other)).written, 1);
}

// A crowded ragdoll: more colliders in the blast than the first buffer holds.
// The total tells the explosion how large a buffer reaches every one.
TEST_F(PhysicsQuery, OverlapSphereCountsWhatFoundNoRoom) {
  // Seven parts at x = 0 to 1.8 lie well within 3 of the query centre at x = 1. The sphere at y =
  // 10 is out of reach, so the total must be 7 and not 8.
  for (int i = 0; i < 7; ++i) AddSphere(world, "part" + std::to_string(i), {0.3f * i, 0, 0}, 0.2f);
  AddSphere(world, "far", {0, 10, 0}, 0.2f);
  struct Case {
    size_t room;
    int written;
  };
  const Case cases[] = {{0, 0}, {2, 2}, {7, 7}, {10, 7}};
  std::array<Collider*, 10> found{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    // Clears what the previous case wrote; otherwise an old pointer could pass for a result of
    // this one.
    found.fill(nullptr);
    const QueryCount n =
        physics.OverlapSphere({1, 0, 0}, 3.0f, std::span<Collider*>(found.data(), c.room));
    EXPECT_EQ(n.written, c.written);
    EXPECT_EQ(n.total, 7);
    // Walks the whole array, beyond the span too: slots up to the written count are filled and the
    // rest stay null.
    for (size_t i = 0; i < found.size(); ++i)
      EXPECT_EQ(found[i] != nullptr, static_cast<int>(i) < c.written) << i;
  }
}

TEST_F(PhysicsQuery, CapsulesLieAlongTheirDirectionAxis) {
  // Length 4, radius 0.5: the straight part runs from -1.5 to 1.5.
  struct Case {
    const char* name;
    int direction;
    float x;
    bool hits;
    float distance;
  };
  // Rays fall from y = 10. At x = 1.8 the ray is 0.3 past the end of the straight part, so the
  // round cap is sqrt(0.25 - 0.09) = 0.4 high there and the distance is 9.6. At 2.1 it is past the
  // tip at 2.
  const Case cases[] = {
      {"x capsule, straight part", CapsuleCollider::kAxisX, 1.0f, true, 10.0f - 0.5f},
      {"x capsule, round end", CapsuleCollider::kAxisX, 1.8f, true,
       10.0f - std::sqrt(0.25f - 0.09f)},
      {"x capsule, past the end", CapsuleCollider::kAxisX, 2.1f, false, 0},
      {"y capsule, top", CapsuleCollider::kAxisY, 0.0f, true, 10.0f - 2.0f},
      {"y capsule, beside", CapsuleCollider::kAxisY, 1.0f, false, 0},
      {"z capsule, on the axis", CapsuleCollider::kAxisZ, 0.0f, true, 10.0f - 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A world for each case, because the capsules share one position and would otherwise block
    // each other's rays.
    World local{std::make_unique<VirtualClock>(0.02)};
    Place(local, "capsule", {0, 0, 0}).AddComponent<CapsuleCollider>(0.5f, 4.0f, c.direction);
    RaycastHit hit;
    const bool hits = local.Service<PhysicsWorld>().Raycast({c.x, 10, 0}, {0, -1, 0}, 20, hit);
    ASSERT_EQ(hits, c.hits);
    if (hits) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
  }
}

// A sphere stays a sphere under uneven scale: 0.5 * 4 = 2, so it is met at 10 - 2 = 8. A box
// scales by axis: half its depth becomes 1.5, so it is met at 8.5.
TEST_F(PhysicsQuery, CollidersScaleWithTheirObjects) {
  SphereCollider& ball = AddSphere(world, "ball", {0, 0, 10}, 0.5f);
  ball.GetTransform().SetLocalScale({1, 4, 2});  // the largest axis scales a sphere
  BoxCollider& box = AddBox(world, "box", {0, 0, -10}, glm::vec3(1.0f));
  box.GetTransform().SetLocalScale({1, 1, 3});
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, -1}, 20, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
}

TEST_F(PhysicsQuery, MeshCollidersAreHitOnTheirFrontFacesOnly) {
  // A 4 x 4 floor quad at y = 1 whose front faces up.
  const std::vector<glm::vec3> vertices = {{-2, 0, -2}, {-2, 0, 2}, {2, 0, 2}, {2, 0, -2}};
  // The winding decides which side is the front. From vertex 0, the edges to 1 and 2 are (0, 0, 4)
  // and (4, 0, 4), and their cross product points to +y. Reversed indices would turn the floor to
  // face down.
  const std::vector<std::uint32_t> indices = {0, 1, 2, 0, 2, 3};
  MeshCollider& mesh = Place(world, "ground", {0, 1, 0}).AddComponent<MeshCollider>();
  mesh.SetMesh(vertices, indices);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0.5f, 5, 0.5f}, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  ExpectNear(hit.normal, {0, 1, 0}, kHitTolerance);
  EXPECT_EQ(hit.collider, &mesh);
  // From below the ray meets the back of the triangles and passes through.
  EXPECT_FALSE(physics.Raycast({0.5f, -5, 0.5f}, {0, 1, 0}, 10, hit));
  EXPECT_FALSE(physics.Raycast({2.5f, 5, 0}, {0, -1, 0}, 10, hit));
  ASSERT_TRUE(physics.SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 10, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  ExpectNear(hit.point, {0, 1, 0}, kHitTolerance);
  // Past the quad's edge, the swept sphere still catches the edge.
  ASSERT_TRUE(physics.SphereCast({2.3f, 5, 0}, 0.5f, {0, -1, 0}, 10, hit));
  // The centre passes 0.3 outside the edge at x = 2, so at contact it is sqrt(0.25 - 0.09) = 0.4
  // above the floor.
  EXPECT_NEAR(hit.distance, 4.0f - 0.4f, 1e-3f);
  std::array<Collider*, 2> found{};
  // The point lies above the diagonal that both triangles share, yet the mesh counts as one
  // collider. At height 1.4 the gap to the floor is 0.4, within the radius; at 1.6 it is 0.6.
  EXPECT_EQ(physics.OverlapSphere({0, 1.4f, 0}, 0.5f, found).total, 1);
  EXPECT_EQ(physics.OverlapSphere({0, 1.6f, 0}, 0.5f, found).total, 0);
}

TEST_F(PhysicsQuery, AMeshColliderUnderARigidBodyStaysStatic) {
  // Set up before the mesh is added, so that it is listening when the message is logged.
  LogCapture log;
  GameObject& body = Place(world, "cart", {0, 0, 0});
  Rigidbody& rb = body.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  const std::vector<glm::vec3> vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
  MeshCollider& mesh = body.AddComponent<MeshCollider>();
  mesh.SetMesh(vertices, std::vector<std::uint32_t>{0, 1, 2});
  RaycastHit hit;
  // The point (-0.5, 0.2) lies inside the one triangle. The mesh can still be hit, but neither the
  // hit nor the collider names the body on the same object.
  ASSERT_TRUE(physics.Raycast({-0.5f, 2, 0.2f}, {0, -1, 0}, 5, hit));
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(mesh.attachedRigidbody(), nullptr);
  EXPECT_TRUE(log.Contains(
      "Physics: mesh collider on \"cart\" is static and ignores the rigid body above it"));
}

TEST_F(PhysicsQuery, MalformedMeshTrianglesAreDropped) {
  LogCapture log;
  MeshCollider& mesh = Place(world, "bad", {0, 0, 0}).AddComponent<MeshCollider>();
  const std::vector<glm::vec3> vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}};
  // The first three indices are sound. The second triple refers to vertex 7 of only three, and the
  // last index is a triangle cut short: each counts as one dropped triangle.
  mesh.SetMesh(vertices, std::vector<std::uint32_t>{0, 1, 2, 0, 1, 7, 1});
  EXPECT_TRUE(log.Contains("Physics: mesh collider dropped 2 malformed triangles"));
  ASSERT_EQ(mesh.mesh()->indices.size(), 3u);
  RaycastHit hit;
  // One bad triangle does not cost the whole mesh: the sound one can still be hit.
  EXPECT_TRUE(physics.Raycast({-0.5f, 2, 0.2f}, {0, -1, 0}, 5, hit));
}

TEST_F(PhysicsQuery, DestroyedDisabledAndInactiveCollidersAreNotHit) {
  BoxCollider& box = AddBox(world, "box", {0, 0, 5}, glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));

  // Disabling and enabling work on the next query, with no frame in between; the same goes for the
  // object's active state below.
  box.SetEnabled(false);
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  box.SetEnabled(true);
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));

  box.GetGameObject().SetActive(false);
  std::array<Collider*, 2> found{};
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, 1, found).total, 0);
  box.GetGameObject().SetActive(true);
  EXPECT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));

  world.Destroy(box.GetGameObject());
  // The queries that follow expect the collider to be gone once a frame has run after the destroy
  // call.
  world.Frame();
  EXPECT_FALSE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(physics.OverlapSphere({0, 0, 5}, 1, found).total, 0);
  std::array<RaycastHit, 2> all;
  EXPECT_EQ(physics.SphereCastAll({0, 0, 0}, 0.2f, {0, 0, 1}, 20, all).total, 0);
}

TEST_F(PhysicsQuery, StaticCollidersFollowTheirTransformAtTheNextStep) {
  BoxCollider& box = AddBox(world, "box", {0, 0, 5}, glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The ray above has already made physics take in the box at z = 5, so this move stays unseen
  // until the frame below.
  box.GetTransform().SetPosition({0, 0, 8});
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);  // still where physics last saw it
  world.Frame();
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
  box.GetTransform().SetPosition({0, 0, 3});
  // Takes in moved transforms without running a frame, for callers that have to query in the same
  // one.
  physics.SyncTransforms();
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
  // A change to the collider's own shape needs no sync. The centre now lies at 3 + 1 = 4, so the
  // face is at 3.5.
  box.SetCenter({0, 0, 1});
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

TEST_F(PhysicsQuery, ChildCollidersOfABodyReportTheBody) {
  GameObject& root = Place(world, "body", {0, 0, 10});
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  GameObject& left = root.CreateChild("left");
  left.GetTransform().SetLocalPosition({-1, 0, 0});
  SphereCollider& leftBall = left.AddComponent<SphereCollider>(0.5f);
  GameObject& right = root.CreateChild("right");
  right.GetTransform().SetLocalPosition({1, 0, 0});
  right.AddComponent<BoxCollider>(glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({-1, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider, &leftBall);
  EXPECT_EQ(hit.rigidbody, &rb);
  EXPECT_EQ(leftBall.attachedRigidbody(), &rb);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  ASSERT_TRUE(physics.Raycast({1, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider->GetGameObject().GetName(), "right");
  EXPECT_EQ(hit.rigidbody, &rb);
  // The centre of mass lies between the two, nearer the bigger box.
  const glm::vec3 com = rb.worldCenterOfMass();
  // Weighted by volume, about 0.52 for the ball against 1 for the box, the centre would lie near x
  // = 0.31. The test asks only that it falls on the box's side.
  EXPECT_GT(com.x, 0.0f);
  EXPECT_LT(com.x, 1.0f);

  // Without the body the colliders stay, as static ones.
  rb.SetEnabled(false);
  ASSERT_TRUE(physics.Raycast({-1, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.collider, &leftBall);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(leftBall.attachedRigidbody(), nullptr);
}

TEST_F(PhysicsQuery, PartsOfAKinematicBodyFollowTheirBonesEveryStep) {
  GameObject& root = Place(world, "soldier", {0, 0, 0});
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  GameObject& hand = root.CreateChild("hand");
  hand.GetTransform().SetLocalPosition({0, 1, 5});
  hand.AddComponent<SphereCollider>(0.25f);
  world.Frame();
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);
  // Animation moves the bone, and the root too.
  hand.GetTransform().SetLocalPosition({0, 1, 7});
  // Both moves have to add up: 7 in the hand plus 1 in the root puts the sphere at z = 8, and its
  // near side at 7.75.
  root.GetTransform().SetPosition({0, 0, 1});
  world.Frame();
  ASSERT_TRUE(physics.Raycast({0, 1, 0}, {0, 0, 1}, 20, hit));
  EXPECT_NEAR(hit.distance, 7.75f, 1e-3f);
  EXPECT_EQ(hit.rigidbody, &rb);
}

TEST_F(PhysicsQuery, ACollidersBodyChangesWhenItsObjectChangesParent) {
  GameObject& body = Place(world, "body", {0, 0, 0});
  Rigidbody& rb = body.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  SphereCollider& ball = AddSphere(world, "ball", {0, 0, 5}, 0.5f);
  world.Frame();
  EXPECT_EQ(ball.attachedRigidbody(), nullptr);
  // The body stands at the origin without a turn, so the ball is at z = 5 whether or not the new
  // parent keeps its world position.
  ball.GetGameObject().SetParent(&body);
  world.Frame();
  EXPECT_EQ(ball.attachedRigidbody(), &rb);
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
  EXPECT_EQ(hit.rigidbody, &rb);
  ball.GetGameObject().SetParent(nullptr);
  world.Frame();
  EXPECT_EQ(ball.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine

/*
 * Moves one object frame by frame and checks which points its TrailRenderer keeps, by distance,
 * age, ring size and the emitting flag. Each MoveTo sets the position and then runs one frame of
 * 0.1 s, so the number of moves is also the clock. Points reads the trail back from the oldest
 * point to the newest. The last test looks up the render components and some of their fields by
 * name in the registry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

class Trail_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.1)};
  GameObject& object = world.CreateObject("Tracer");
  // Members are built in the order they are declared, so world and object must stay above this:
  // Make adds the component to the object.
  TrailRenderer& trail = Make();

  TrailRenderer& Make() {
    auto& t = object.AddComponent<TrailRenderer>();
    // With frames of 0.1 s a point is still there three frames later (0.3 s) and gone after four
    // (0.4 s).
    t.time = 0.35f;
    t.minVertexDistance = 0.5f;
    t.maxPoints = 8;
    return t;
  }
  std::vector<TrailPoint> Points() {
    // One place more than the ring holds, for the head that follows the object. GetPoints returns
    // how many it wrote, and the list is cut to that.
    std::vector<TrailPoint> out(static_cast<size_t>(trail.maxPoints) + 1);
    out.resize(static_cast<size_t>(trail.GetPoints(out)));
    return out;
  }
  void MoveTo(float z) {
    object.GetTransform().SetPosition({0, 0, z});
    world.Frame();
  }
};

TEST_F(Trail_, LaysAPointEachTimeTheObjectHasMovedFarEnough) {
  MoveTo(0.0f);
  MoveTo(0.2f);  // too close to the last point: only the head follows
  EXPECT_EQ(trail.pointCount(), 1);
  auto p = Points();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p.back().position.z, 0.2f);
  // The distance counts from the last laid point at 0, not from the head at 0.2: 0.6 is over the
  // 0.5 needed, while 0.4 would not be.
  MoveTo(0.6f);
  EXPECT_EQ(trail.pointCount(), 2);
  p = Points();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_FLOAT_EQ(p[0].position.z, 0.0f);
  EXPECT_FLOAT_EQ(p[1].position.z, 0.6f);
}

TEST_F(Trail_, PointsOlderThanTheTrailsTimeFallOff) {
  MoveTo(0.0f);
  MoveTo(1.0f);
  MoveTo(2.0f);
  MoveTo(3.0f);
  MoveTo(4.0f);  // 0.4 s after the first point
  const auto p = Points();
  ASSERT_FALSE(p.empty());
  EXPECT_GE(p.front().position.z, 1.0f);
  for (const auto& point : p) EXPECT_LE(world.GetTime().time - point.time, 0.35 + 1e-9);
}

TEST_F(Trail_, TheRingKeepsTheNewestPoints) {
  // A long life, so that points are dropped for want of room and not for their age.
  trail.time = 100.0f;
  for (int i = 0; i < 20; ++i) MoveTo(static_cast<float>(i));
  // Twenty points are laid at 0 to 19 and eight places keep 12 to 19.
  EXPECT_EQ(trail.pointCount(), 8);
  const auto p = Points();
  EXPECT_FLOAT_EQ(p.front().position.z, 12.0f);
  EXPECT_FLOAT_EQ(p.back().position.z, 19.0f);
}

TEST_F(Trail_, StopsGrowingWhenNotEmittingAndShrinksAway) {
  MoveTo(0.0f);
  MoveTo(1.0f);
  trail.emitting = false;
  MoveTo(2.0f);
  MoveTo(3.0f);
  EXPECT_LE(trail.pointCount(), 2);
  for (const auto& point : Points()) EXPECT_LE(point.position.z, 1.0f);
  // Two more frames make the later point, laid at z = 1, 0.4 s old, so both have outlived 0.35 s.
  MoveTo(4.0f);
  MoveTo(5.0f);
  EXPECT_EQ(trail.pointCount(), 0);
}

TEST_F(Trail_, ClearAndReenablingStartAfresh) {
  MoveTo(0.0f);
  MoveTo(1.0f);
  trail.Clear();
  EXPECT_EQ(trail.pointCount(), 0);
  MoveTo(2.0f);
  EXPECT_EQ(trail.pointCount(), 1);
  object.SetActive(false);
  // The jump happens while the object is inactive; old points kept across it would join the two
  // places.
  object.GetTransform().SetPosition({0, 0, 50});
  object.SetActive(true);
  EXPECT_EQ(trail.pointCount(), 0);  // a pooled tracer draws no streak across the map
  // Switching off and on must leave the trail listed once in the scene, not twice.
  EXPECT_EQ(world.Service<RenderScene>().Trails().size(), 1u);
}

TEST_F(Trail_, ACopyStartsWithoutPoints) {
  MoveTo(0.0f);
  MoveTo(1.0f);
  GameObject& copy = world.Instantiate(object);
  auto* t = copy.GetComponent<TrailRenderer>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->pointCount(), 0);
  // The settings are copied although the points are not.
  EXPECT_EQ(t->maxPoints, 8);
}

TEST(RenderComponents, AreKnownByNameWithTheirFields) {
  RegisterRenderComponents();
  const auto& registry = ComponentRegistry::Instance();
  for (const char* name :
       {"MeshRenderer", "Light", "LineRenderer", "TrailRenderer", "ParticleRenderer"})
    EXPECT_NE(registry.Find(std::string_view(name)), nullptr) << name;
  const ComponentType* mesh = registry.Find(std::string_view("MeshRenderer"));
  ASSERT_NE(mesh, nullptr);
  for (const char* field : {"shape", "size", "center", "color", "castShadows", "unlit"})
    EXPECT_NE(mesh->FindField(field), nullptr) << field;
  EXPECT_NE(registry.Find(std::string_view("TrailRenderer"))->FindField("time"), nullptr);
}

}  // namespace
}  // namespace engine

/*
 * Drives navigation mesh building, path finding and walking agents through worlds whose virtual
 * clock steps 1/60 s a frame. The Nav fixture starts with a flat field in its build description; a
 * test adds obstacles, builds the mesh, places agents, gives them destinations and runs frames
 * until they arrive. Agents refuse destinations while there is no mesh, so the build has to come
 * first. Later tests build the mesh from scene objects instead, or walk several agents at once and
 * measure every frame how close they come to one another. Final positions are mostly compared
 * exactly, because an agent ends on its destination and not merely near it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/nav/Navigation.h"

namespace engine {
namespace {

// Must match the step of the worlds' clocks: the walking helpers turn seconds into frames with it,
// and the expected turns and step lengths are worked out from it.
constexpr float kDt = 1.0f / 60.0f;

// A 40 x 40 m field whose top is at y = 0.
NavMeshBox Field() {
  // Centre, then full size: -0.5 plus half of 1.0 puts the top at 0, and x and z run from -20 to
  // 20.
  return {{0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}};
}
// A wall across the way from (0, 0, -5) to (0, 0, 5).
NavMeshBox Wall() {
  // Covers x from -5 to 5 and z from -0.25 to 0.25, standing on the ground and 2 m high.
  return {{0.0f, 1.0f, 0.0f}, {10.0f, 2.0f, 0.5f}};
}

bool InsideFootprint(const NavMeshBox& box, const glm::vec3& p) {
  // Turning the offset back by the box's rotation lets a rotated box be tested against its plain
  // half sizes. Height is ignored, and a point exactly on the edge counts as outside.
  const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
  return std::abs(local.x) < box.size.x * 0.5f && std::abs(local.z) < box.size.z * 0.5f;
}

// Whether the segment a-b passes over the box's footprint (sampled finely).
bool CrossesFootprint(const NavMeshBox& box, const glm::vec3& a, const glm::vec3& b) {
  // The added 2 keeps the steps under 1 cm and the divisor above zero when a and b are the same
  // point.
  const int samples = static_cast<int>(glm::distance(a, b) / 0.01f) + 2;
  for (int i = 0; i <= samples; ++i)
    if (InsideFootprint(box, a + (b - a) * (static_cast<float>(i) / samples))) return true;
  return false;
}

// Heading in degrees, from 0 facing +z to 90 facing +x; passing x first to atan2 gives that
// direction.
float Yaw(const Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

class Nav : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(kDt)};
  // Declared after the world it comes from, since members are initialized in order.
  Navigation& nav = world.Service<Navigation>();
  NavMeshBuildDescription map;

  // Every test on this fixture starts with the field; one that needs other ground must call
  // ClearGeometry first.
  Nav() { map.AddGroundBox(Field()); }

  // A fatal assertion returns from the function it stands in, which is why this helper returns
  // nothing.
  void Build() { ASSERT_TRUE(nav.Build(map)); }

  NavMeshAgent& Agent(const glm::vec3& at, const std::string& name = "agent") {
    GameObject& o = world.CreateObject(name);
    // Placed before the component is added, so that the agent starts out at this point and not at
    // the origin.
    o.GetTransform().SetPosition(at);
    return o.AddComponent<NavMeshAgent>();
  }

  // Runs frames until the agent arrives (or the time is up), calling
  // `each` with its position after every frame. Returns whether it arrived.
  bool WalkUntilArrived(NavMeshAgent& agent, float seconds,
                        const std::function<void(const glm::vec3&)>& each = {}) {
    for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
      world.Frame();
      // Called before the arrival check, so that the callback also sees the last position.
      if (each) each(agent.GetTransform().position());
      if (agent.hasArrived()) return true;
    }
    return false;
  }
};

TEST_F(Nav, WalksRoundAWallToThePointBehindIt) {
  map.AddObstacleBox(Wall());
  Build();
  NavMeshAgent& agent = Agent({0, 0, -5});
  const glm::vec3 goal{0, 0, 5};
  ASSERT_TRUE(agent.SetDestination(goal));
  // The path is found within SetDestination itself; no frame has run yet.
  EXPECT_FALSE(agent.pathPending());
  EXPECT_TRUE(agent.hasPath());
  // Round the nearer end of the wall: 5 m out and back, plus the clearance.
  EXPECT_GT(agent.remainingDistance(), 14.0f);

  float widest = 0.0f;
  int inside = 0;
  float highest = 0.0f;
  const bool arrived = WalkUntilArrived(agent, 20.0f, [&](const glm::vec3& p) {
    widest = std::max(widest, std::abs(p.x));
    highest = std::max(highest, std::abs(p.y));
    if (InsideFootprint(Wall(), p)) ++inside;
  });
  ASSERT_TRUE(arrived);
  EXPECT_EQ(inside, 0);
  EXPECT_GE(widest, 5.0f) << "it must go round the end of the wall";
  EXPECT_LT(highest, 1e-4f) << "it walks on the ground, not above it";
  // Exact on purpose: the last step must land on the goal, not just within some tolerance of it.
  EXPECT_EQ(agent.GetTransform().position(), goal);
  EXPECT_EQ(agent.destination(), goal);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(agent.remainingDistance(), 0.0f);
  EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
}

TEST_F(Nav, CalculatedPathGoesRoundObstaclesAndReportsWhatItReaches) {
  map.AddObstacleBox(Wall());
  // An island out of reach, 10 m east of the field.
  map.AddGroundBox({{30.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}});
  std::array<glm::vec3, 32> corners;
  EXPECT_EQ(nav.CalculatePath({0, 0, -5}, {0, 0, 5}, corners).status, NavPathStatus::Invalid)
      << "no mesh yet";
  Build();

  const NavPathResult path = nav.CalculatePath({0, 0, -5}, {0, 0, 5}, corners);
  ASSERT_EQ(path.status, NavPathStatus::Complete);
  // Any way round the wall needs at least the start, one turn and the goal.
  ASSERT_GE(path.cornerCount, 3);
  EXPECT_EQ(corners[0], glm::vec3(0, 0, -5));
  EXPECT_EQ(corners[static_cast<size_t>(path.cornerCount - 1)], glm::vec3(0, 0, 5));
  for (int i = 1; i < path.cornerCount; ++i)
    EXPECT_FALSE(CrossesFootprint(Wall(), corners[static_cast<size_t>(i - 1)],
                                  corners[static_cast<size_t>(i)]))
        << "leg " << i;

  // The field ends at x = 20 and the island begins at x = 25, so no path joins them. The result is
  // a partial path whose last corner is still on the field.
  const NavPathResult toIsland = nav.CalculatePath({0, 0, -5}, {30, 0, 0}, corners);
  EXPECT_EQ(toIsland.status, NavPathStatus::Partial);
  ASSERT_GT(toIsland.cornerCount, 0);
  EXPECT_LT(corners[static_cast<size_t>(toIsland.cornerCount - 1)].x, 20.0f);

  std::array<glm::vec3, 1> one;
  // The count can exceed the buffer, so a caller has to limit it to the buffer's size before
  // reading corners. In return it can tell that the buffer was too small.
  EXPECT_EQ(nav.CalculatePath({0, 0, -5}, {0, 0, 5}, one).cornerCount, path.cornerCount)
      << "the count is the path's, whatever the buffer holds";
}

struct OffMeshCase {
  const char* name;
  glm::vec3 point;
  // Whether the mesh comes within Navigation::kSearchDistance of the point.
  bool accepted;
};

void PrintTo(const OffMeshCase& c, std::ostream* os) {
  *os << c.name;
}

class NavOffMesh : public Nav, public ::testing::WithParamInterface<OffMeshCase> {};

TEST_P(NavOffMesh, NearPointsAreReplacedByTheNearestMeshPointFarOnesRefused) {
  const OffMeshCase& c = GetParam();
  map.AddObstacleBox({{8.0f, 1.0f, 8.0f}, {2.0f, 2.0f, 2.0f}});
  Build();
  NavMeshAgent& agent = Agent({0, 0, 0});
  // The same distance SetDestination is held to, so both must agree on whether the point is
  // accepted and on which mesh point replaces it.
  const auto nearest = nav.SamplePosition(c.point, Navigation::kSearchDistance);
  ASSERT_EQ(nearest.has_value(), c.accepted);
  ASSERT_EQ(agent.SetDestination(c.point), c.accepted);
  if (!c.accepted) {
    EXPECT_FALSE(agent.hasPath());
    // Half a second in which a refused agent must not take a single step.
    world.Frames(30);
    EXPECT_EQ(agent.GetTransform().position(), glm::vec3(0, 0, 0));
    return;
  }
  EXPECT_NE(*nearest, c.point);
  // destination() reports the replacement point, not the one asked for.
  EXPECT_EQ(agent.destination(), *nearest);
  ASSERT_TRUE(WalkUntilArrived(agent, 20.0f));
  EXPECT_EQ(agent.GetTransform().position(), *nearest);
}

// The field ends at x = 20 and its mesh a little earlier, so x = 21 is still close by and x = 30
// is not. The obstacle covers 7 to 9 in x and z, which puts (8, 0, 8) at its middle. The last
// point is right above the mesh but 10 m up, so height counts as distance too.
INSTANTIATE_TEST_SUITE_P(Points, NavOffMesh,
                         ::testing::Values(OffMeshCase{"BesideTheEdge", {21.0f, 0.0f, 0.0f}, true},
                                           OffMeshCase{
                                               "InsideAnObstacle", {8.0f, 0.0f, 8.0f}, true},
                                           OffMeshCase{"FarOffTheEdge", {30.0f, 0.0f, 0.0f}, false},
                                           OffMeshCase{"HighAbove", {0.0f, 10.0f, 0.0f}, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Nav, SamplePositionKeepsWithinTheDistanceAsked) {
  Build();
  EXPECT_EQ(nav.SamplePosition({3, 0, 4}, 0.1f), glm::vec3(3, 0, 4));
  EXPECT_EQ(nav.SamplePosition({3, 0.5f, 4}, 1.0f), glm::vec3(3, 0, 4));
  // The point hangs 0.5 m above the mesh: a reach of 1.0 finds the ground below it, 0.2 does not.
  EXPECT_FALSE(nav.SamplePosition({3, 0.5f, 4}, 0.2f));
  const auto edge = nav.SamplePosition({20.5f, 0, 0}, 1.5f);
  ASSERT_TRUE(edge);
  // The mesh keeps an agent's radius from the edge of the field.
  EXPECT_NEAR(edge->x, 19.6f, 0.25f);
  // The mesh ends near x = 19.6, about 0.9 m away: inside the reach of 1.5 above, outside this
  // one.
  EXPECT_FALSE(nav.SamplePosition({20.5f, 0, 0}, 0.5f));
}

TEST_F(Nav, WarpPlacesTheAgentOnTheMeshAndForgetsItsPath) {
  Build();
  NavMeshAgent& agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
  world.Frames(10);

  ASSERT_TRUE(agent.Warp({-5, 0, 3}));
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(-5, 0, 3));
  EXPECT_FALSE(agent.hasPath());
  // Further frames show that the old walk to (10, 0, 0) does not start again.
  world.Frames(10);
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(-5, 0, 3));

  // Half a metre beyond the field's edge and 1 m above it, so the warp has to pick the nearest
  // mesh point.
  ASSERT_TRUE(agent.Warp({-5, 1.0f, 20.5f}));
  const glm::vec3 p = agent.GetTransform().position();
  EXPECT_EQ(p, nav.SamplePosition({-5, 1.0f, 20.5f}, Navigation::kSearchDistance));
  EXPECT_LT(p.z, 20.0f);
  EXPECT_FLOAT_EQ(p.y, 0.0f);

  // Fifteen metres past the edge is too far. A refused warp leaves the agent where it stood and
  // still on the mesh.
  EXPECT_FALSE(agent.Warp({-5, 0, 35}));
  EXPECT_EQ(agent.GetTransform().position(), p);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(Nav, StoppingDistanceStopsShortAlongThePath) {
  Build();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  agent.stoppingDistance = 2.0f;
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  ASSERT_TRUE(WalkUntilArrived(agent, 10.0f));
  // From -5 towards 5, stopping 2 m short, gives x = 3.
  EXPECT_NEAR(agent.GetTransform().position().x, 3.0f, 1e-3f);
  // The remaining distance is measured to the destination, not to the stopping point, so it stays
  // at 2 after the agent has arrived.
  EXPECT_NEAR(agent.remainingDistance(), 2.0f, 1e-3f);
  EXPECT_TRUE(agent.hasPath());
  world.Frames(30);
  EXPECT_NEAR(agent.GetTransform().position().x, 3.0f, 1e-3f) << "it stays stopped";
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
}

class NavSpeed : public Nav, public ::testing::WithParamInterface<float> {};

TEST_P(NavSpeed, CoversItsSpeedEachSecondOnAStraightPath) {
  const float speed = GetParam();
  Build();
  NavMeshAgent& agent = Agent({-15, 0, 0});
  agent.speed = speed;
  // The way is 30 m long. Even at 6 m/s two seconds cover at most 12 m, so no slowing near the
  // goal falls into the measured second.
  ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
  world.RunFor(1.0);  // up to speed
  const float before = agent.GetTransform().position().x;
  world.RunFor(1.0);
  EXPECT_NEAR(agent.GetTransform().position().x - before, speed, 0.01f);
  EXPECT_NEAR(glm::length(agent.velocity()), speed, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, NavSpeed, ::testing::Values(1.0f, 3.5f, 6.0f));

TEST_F(Nav, SpeedsUpAtItsAcceleration) {
  Build();
  NavMeshAgent& agent = Agent({-15, 0, 0});
  agent.speed = 6.0f;
  agent.acceleration = 4.0f;
  ASSERT_TRUE(agent.SetDestination({15, 0, 0}));
  world.RunFor(0.5);
  // 4 m/s² for 0.5 s gives 2 m/s, still well below the top speed of 6.
  EXPECT_NEAR(glm::length(agent.velocity()), 2.0f, 0.01f);
  // From rest at 4 m/s²: half of 4 × 0.5², plus at most one frame's rounding.
  EXPECT_NEAR(agent.GetTransform().position().x, -15.0f + 0.5f, 0.04f);
}

struct StillCase {
  const char* name;
  // Must take the agent out of use at once: the test checks its state right after the frames, and
  // resume has to undo exactly this.
  std::function<void(NavMeshAgent&)> stop;
  std::function<void(NavMeshAgent&)> resume;
};

void PrintTo(const StillCase& c, std::ostream* os) {
  *os << c.name;
}

class NavStill : public Nav, public ::testing::WithParamInterface<StillCase> {};

TEST_P(NavStill, AnAgentThatIsOffDoesNotMove) {
  Build();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Frames(10);
  GetParam().stop(agent);
  const glm::vec3 held = agent.GetTransform().position();
  world.Frames(60);
  EXPECT_EQ(agent.GetTransform().position(), held);
  // An agent that is off leaves the mesh altogether: it refuses destinations, and Navigation no
  // longer counts it. As it is the only agent here, the count falls to 0.
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  EXPECT_EQ(nav.AgentCount(), 0);

  GetParam().resume(agent);
  // The agent rejoins the mesh inside the resume call, before another frame runs.
  EXPECT_TRUE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath()) << "disabling forgets the path";
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(5, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, NavStill,
    ::testing::Values(StillCase{"DisabledComponent", [](NavMeshAgent& a) { a.SetEnabled(false); },
                                [](NavMeshAgent& a) { a.SetEnabled(true); }},
                      StillCase{"InactiveObject",
                                [](NavMeshAgent& a) { a.GetGameObject().SetActive(false); },
                                [](NavMeshAgent& a) { a.GetGameObject().SetActive(true); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Nav, TimeScaleZeroFreezesAgents) {
  Build();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Frames(20);
  // Frames go on running, but no game time passes in them. The agent reports no velocity, yet
  // keeps its path, for it walks on below without a new destination.
  world.SetTimeScale(0.0f);
  const glm::vec3 held = agent.GetTransform().position();
  world.Frames(60);
  EXPECT_EQ(agent.GetTransform().position(), held);
  EXPECT_EQ(agent.velocity(), glm::vec3(0.0f));
  world.SetTimeScale(1.0f);
  EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(5, 0, 0));
}

TEST_F(Nav, IsStoppedHoldsTheAgentAndKeepsItsPath) {
  Build();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Frames(20);
  agent.isStopped = true;
  // isStopped is a plain field that takes effect when a frame runs, so the held position is read
  // after that frame.
  world.Frame();
  const glm::vec3 held = agent.GetTransform().position();
  world.Frames(30);
  EXPECT_EQ(agent.GetTransform().position(), held);
  EXPECT_TRUE(agent.hasPath());
  agent.isStopped = false;
  EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(5, 0, 0));
}

TEST_F(Nav, TurnsToFaceItsWayAtItsAngularSpeed) {
  Build();
  NavMeshAgent& turning = Agent({-5, 0, 0}, "turning");
  NavMeshAgent& fixed = Agent({-5, 0, 2}, "fixed");
  fixed.updateRotation = false;
  ASSERT_TRUE(turning.SetDestination({5, 0, 0}));
  ASSERT_TRUE(fixed.SetDestination({5, 0, 2}));
  world.Frame();
  // Facing +z, heading +x: a 90 degree turn, taken at 120 degrees a second.
  EXPECT_NEAR(Yaw(turning.GetTransform()), 120.0f * kDt, 1e-3f);
  world.RunFor(1.0);
  // The whole turn takes 90 / 120 = 0.75 s, so after another second it is finished, without
  // overshooting.
  EXPECT_NEAR(Yaw(turning.GetTransform()), 90.0f, 1e-3f);
  EXPECT_NEAR(Yaw(fixed.GetTransform()), 0.0f, 1e-3f);
}

TEST_F(Nav, AnAgentBesideTheMeshWalksOntoItWithoutJumping) {
  map.AddObstacleBox(Wall());
  Build();
  // A cover point against the wall, inside the strip the mesh leaves clear.
  const glm::vec3 cover{2.0f, 0.0f, -0.45f};
  // Makes sure that the point really is off the mesh; otherwise the test would show nothing.
  ASSERT_NE(nav.SamplePosition(cover, 1.0f), cover);
  NavMeshAgent& agent = Agent(cover);
  // Being near the mesh is enough to count as on it, and the agent is not moved to it.
  ASSERT_TRUE(agent.isOnNavMesh());
  world.Frames(5);
  EXPECT_EQ(agent.GetTransform().position(), cover) << "standing still, it stays where it is";

  ASSERT_TRUE(agent.SetDestination({2, 0, 5}));
  glm::vec3 last = cover;
  float longestStep = 0.0f;
  int inside = 0;
  ASSERT_TRUE(WalkUntilArrived(agent, 20.0f, [&](const glm::vec3& p) {
    longestStep = std::max(longestStep, glm::distance(p, last));
    last = p;
    if (InsideFootprint(Wall(), p)) ++inside;
  }));
  // No frame may move the agent further than its speed allows; a snap onto the mesh would show up
  // here as one long step.
  EXPECT_LE(longestStep, agent.speed * kDt + 1e-4f);
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(2, 0, 5));
}

TEST_F(Nav, MovingTheTransformOfAWalkingAgentPutsItThere) {
  Build();
  NavMeshAgent& agent = Agent({-5, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  world.Frames(10);
  // Moves the object without telling the agent. The next frame must take the new position as its
  // start instead of writing the old one back.
  agent.GetTransform().SetPosition({0, 0, 8});
  world.Frame();
  const glm::vec3 p = agent.GetTransform().position();
  // The tolerance leaves room for the walk of a single frame.
  EXPECT_NEAR(p.z, 8.0f, 0.1f) << "it goes on from where it was put";
  EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(5, 0, 0));
}

TEST_F(Nav, AgentsJoinAMeshBuiltAfterThem) {
  NavMeshAgent& agent = Agent({0, 0, 0});
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination({5, 0, 0}));
  world.Frames(5);
  Build();
  // Building takes in the agents already there, without a frame in between.
  EXPECT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  EXPECT_TRUE(WalkUntilArrived(agent, 10.0f));
}

TEST_F(Nav, ACopiedAgentKeepsItsSettingsButWalksOnItsOwn) {
  Build();
  NavMeshAgent& original = Agent({-5, 0, 0});
  original.speed = 5.0f;
  original.stoppingDistance = 1.0f;
  // Given before the copy is made, so that the copy has a path it could wrongly inherit.
  ASSERT_TRUE(original.SetDestination({5, 0, 0}));
  GameObject& copy = world.Instantiate(original.GetGameObject());
  auto* clone = copy.GetComponent<NavMeshAgent>();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->speed, 5.0f);
  EXPECT_EQ(clone->stoppingDistance, 1.0f);
  EXPECT_FALSE(clone->hasPath());
  EXPECT_TRUE(clone->isOnNavMesh());
  ASSERT_TRUE(clone->SetDestination({-5, 0, -5}));
  ASSERT_TRUE(WalkUntilArrived(*clone, 10.0f));
  // The copied stopping distance of 1 m applies to the new destination, so it ends 1 m short.
  EXPECT_NEAR(glm::distance(copy.GetTransform().position(), glm::vec3(-5, 0, -5)), 1.0f, 1e-3f);
  EXPECT_TRUE(original.hasPath());
  // The original walked on during the same frames, past the middle of its own way.
  EXPECT_GT(original.GetTransform().position().x, 0.0f);
}

TEST_F(Nav, AnAgentWiderThanTheMeshIsWarnedAboutOnce) {
  Build();
  LogCapture log;
  NavMeshAgent& tank = Agent({0, 0, 0}, "tank");
  // The radius is changed while the agent is off, so that the wider value is met when it joins the
  // mesh again.
  tank.SetEnabled(false);
  tank.radius = 2.0f;
  tank.SetEnabled(true);
  tank.SetEnabled(false);
  // Joining a second time must not repeat the warning.
  tank.SetEnabled(true);
  // An agent with the default radius fits the mesh and adds no line.
  Agent({0, 0, 3}, "soldier");
  EXPECT_EQ(log.Texts(), std::vector<std::string>{
                             "NavMeshAgent on tank is wider than its navigation mesh allows"});
}

TEST_F(Nav, AFailedBuildLeavesNoMeshAndSaysSo) {
  // A mesh has to exist first, to show that a failed build removes it instead of leaving the old
  // one in use.
  Build();
  NavMeshAgent& agent = Agent({0, 0, 0});
  ASSERT_TRUE(agent.SetDestination({5, 0, 0}));
  LogCapture log;
  EXPECT_FALSE(nav.Build(NavMeshBuildDescription{}));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Navigation mesh not built: no ground"});
  EXPECT_FALSE(nav.HasNavMesh());
  // The agent loses both its place on the mesh and its path in the failed build itself, before any
  // frame runs.
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.hasPath());
  EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.0f));
  const glm::vec3 held = agent.GetTransform().position();
  world.Frames(10);
  EXPECT_EQ(agent.GetTransform().position(), held);
}

TEST_F(Nav, FollowsTheGroundUpARampButNotUpACliff) {
  // Flat ground for z < 0, a 20 degree ramp up to a platform from z = 10 on,
  // and beside it, a 60 degree slope no agent can climb.
  const float rise = 10.0f * std::tan(glm::radians(20.0f));
  // The expected ground height along the western strip: 0 before the ramp, a straight rise over
  // its 10 m, then about 3.64 m on the platform.
  auto height = [&](float z) { return z < 0.0f ? 0.0f : z > 10.0f ? rise : z / 10.0f * rise; };
  // The eastern strip climbs 17.3 m over 10 m; the tangent of 60 degrees is about 1.73. It has its
  // own copies of the shared corners, so the two strips have no vertex in common.
  const std::vector<glm::vec3> v = {
      {-5, 0, -10},    {5, 0, -10},    {5, 0, 0},  {-5, 0, 0},  // flat
      {5, rise, 10},   {-5, rise, 10},                          // ramp top
      {5, rise, 20},   {-5, rise, 20},                          // platform
      {5, 0, -10},     {25, 0, -10},   {25, 0, 0}, {5, 0, 0},   // flat, east
      {25, 17.3f, 10}, {5, 17.3f, 10},                          // the cliff
  };
  // Two triangles a quad, each facing up.
  const std::vector<int> faces = {
      0,  3,  2,  0,  2,  1,   // flat
      3,  5,  4,  3,  4,  2,   // ramp
      5,  7,  6,  5,  6,  4,   // platform
      8,  11, 10, 8,  10, 9,   // flat, east
      11, 13, 12, 11, 12, 10,  // cliff
  };
  // Drops the fixture's field, whose flat top at y = 0 would otherwise lie under the ramp.
  map.ClearGeometry();
  map.AddGround(v, faces);
  Build();
  // The middle of the slope: halfway along its 10 m and halfway up its 17.3 m.
  EXPECT_FALSE(nav.SamplePosition({15, 8.65f, 5}, 0.5f)) << "the cliff face is not walkable";

  NavMeshAgent& agent = Agent({0, 0, -8});
  ASSERT_TRUE(agent.SetDestination({0, rise, 15}));
  float worst = 0.0f;
  ASSERT_TRUE(WalkUntilArrived(agent, 20.0f, [&](const glm::vec3& p) {
    // Compares every frame, so the agent must follow the slope within 1 mm, including where it
    // bends at either end of the ramp.
    worst = std::max(worst, std::abs(p.y - height(p.z)));
  }));
  EXPECT_LT(worst, 1e-3f);
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(0, rise, 15));
}

// ---- scene sources ---------------------------------------------------------

class NavScene : public Nav {
 protected:
  GameObject& Source(const std::string& name, NavMeshSourceKind kind, const glm::vec3& at,
                     const glm::vec3& size) {
    GameObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    // The fields can be filled in after the component is added, because nothing reads them until
    // BuildFromScene is called.
    auto& source = o.AddComponent<NavMeshSurfaceSource>();
    source.kind = kind;
    source.size = size;
    return o;
  }
};

TEST_F(NavScene, SourcesArePlacedByTheirTransforms) {
  Source("ground", NavMeshSourceKind::Ground, {0, -0.5f, 0}, {40, 1, 40});
  GameObject& crate = Source("crate", NavMeshSourceKind::Obstacle, {5, 1, 5}, {1, 1, 1});
  crate.GetTransform().SetEulerAngles({0, 45, 0});
  // A size of 1 scaled by (4, 2, 2) makes a box of 4 by 2 by 2 m, the one written out by hand as
  // crateBox below.
  crate.GetTransform().SetLocalScale({4, 2, 2});
  GameObject& off = Source("off", NavMeshSourceKind::Obstacle, {-5, 1, -5}, {3, 2, 3});
  off.GetComponent<NavMeshSurfaceSource>()->SetEnabled(false);
  GameObject& hidden = Source("hidden", NavMeshSourceKind::Obstacle, {-5, 1, 5}, {3, 2, 3});
  hidden.SetActive(false);
  ASSERT_TRUE(nav.BuildFromScene(world.GetActiveScene()));

  const NavMeshBox crateBox{{5, 1, 5}, {4, 2, 2}, crate.GetTransform().rotation()};
  // Along the crate's long axis, 1.8 m from its middle: inside the rotated
  // footprint, though outside the same box unrotated.
  const glm::vec3 alongLongSide = crateBox.center + crateBox.rotation * glm::vec3(1.8f, -1, 0);
  const auto moved = nav.SamplePosition(alongLongSide, Navigation::kSearchDistance);
  ASSERT_TRUE(moved);
  EXPECT_FALSE(InsideFootprint(crateBox, *moved));
  // The agent clearance alone would move these points if the obstacles had been cut out; coming
  // back unchanged proves that both were left out.
  EXPECT_EQ(nav.SamplePosition({-5, 0, -5}, 0.1f), glm::vec3(-5, 0, -5)) << "disabled source";
  EXPECT_EQ(nav.SamplePosition({-5, 0, 5}, 0.1f), glm::vec3(-5, 0, 5)) << "inactive object";
}

TEST_F(NavScene, AgentsFindTheirWayAgainWhenTheMeshIsRebuilt) {
  Source("ground", NavMeshSourceKind::Ground, {0, -0.5f, 0}, {40, 1, 40});
  ASSERT_TRUE(nav.BuildFromScene(world.GetActiveScene()));
  NavMeshAgent& agent = Agent({0, 0, -5});
  ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
  EXPECT_NEAR(agent.remainingDistance(), 10.0f, 1e-4f);
  // At 3.5 m/s this covers at most 1.75 m, so the agent is still well short of where the wall goes
  // up.
  world.RunFor(0.5);

  // A wall goes up across its way.
  GameObject& wall = Source("wall", NavMeshSourceKind::Obstacle, Wall().center, Wall().size);
  ASSERT_TRUE(nav.BuildFromScene(world.GetActiveScene()));
  // The agent has its new path as soon as the build returns; nobody gives it the destination
  // again.
  EXPECT_TRUE(agent.hasPath());
  // From z = -3.25 at the furthest, the way round is about 6 m to the wall's end and 7 m on to the
  // goal.
  EXPECT_GT(agent.remainingDistance(), 12.0f);
  int inside = 0;
  ASSERT_TRUE(WalkUntilArrived(agent, 20.0f, [&](const glm::vec3& p) {
    if (InsideFootprint(Wall(), p)) ++inside;
  }));
  EXPECT_EQ(inside, 0);
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(0, 0, 5));

  // And comes down again.
  wall.SetActive(false);
  ASSERT_TRUE(nav.BuildFromScene(world.GetActiveScene()));
  // The agent now walks back from (0, 0, 5), and a straight 10 m shows that the wall no longer
  // counts.
  ASSERT_TRUE(agent.SetDestination({0, 0, -5}));
  EXPECT_NEAR(agent.remainingDistance(), 10.0f, 1e-4f);
}

TEST_F(NavScene, ObstacleMeshesAreCutOutLikeSolids) {
  Source("ground", NavMeshSourceKind::Ground, {0, -0.5f, 0}, {40, 1, 40});
  // An L-shaped wall of two quads, open at the bottom: its corner is solid,
  // the inside of the L is not.
  GameObject& wall = world.CreateObject("wall");
  auto& source = wall.AddComponent<NavMeshSurfaceSource>();
  source.shape = NavMeshSourceShape::Mesh;
  // Both quads share the upright edge at (0.1, 0.1). One runs along x and the other along z, each
  // 6 m long and 3 m high.
  source.vertices = {{0.1f, 0, 0.1f}, {6.1f, 0, 0.1f}, {6.1f, 3, 0.1f},
                     {0.1f, 3, 0.1f}, {0.1f, 0, 6.1f}, {0.1f, 3, 6.1f}};
  // Two triangles for each quad: corners 0 to 3 form the wall along x, and 0, 3, 5 and 4 the wall
  // along z.
  source.indices = {0, 1, 2, 0, 2, 3, 0, 3, 5, 0, 5, 4};
  ASSERT_TRUE(nav.BuildFromScene(world.GetActiveScene()));

  NavMeshAgent& agent = Agent({3, 0, -2});
  // The goal lies inside the L, straight across the wall along x, so the agent has to go round.
  ASSERT_TRUE(agent.SetDestination({3, 0, 3}));
  std::vector<glm::vec3> trail;
  ASSERT_TRUE(WalkUntilArrived(agent, 30.0f, [&](const glm::vec3& p) { trail.push_back(p); }));
  EXPECT_EQ(agent.GetTransform().position(), glm::vec3(3, 0, 3)) << "inside the L is open ground";
  for (size_t i = 1; i < trail.size(); ++i) {
    // A step crosses the wall when its two ends lie on different sides of z = 0.1 while x is
    // within the wall's length, taken 0.1 m wider at both ends.
    const bool crossesSouthWall =
        (trail[i - 1].z < 0.1f) != (trail[i].z < 0.1f) && trail[i].x > 0.0f && trail[i].x < 6.2f;
    ASSERT_FALSE(crossesSouthWall) << "at " << i;
  }
}

// ---- agents among agents ---------------------------------------------------

// Two agents never come closer than their radii allow, less this.
constexpr float kOverlapTolerance = 0.01f;

// How far the closest two of them come inside each other's radii (negative
// while all keep apart).
float DeepestOverlap(const std::vector<NavMeshAgent*>& agents) {
  // Starts at minus infinity, so that a list without a pair reads as no overlap at all.
  float deepest = -std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j) {
      const glm::vec3 a = agents[i]->GetTransform().position();
      const glm::vec3 b = agents[j]->GetTransform().position();
      // The sum of both radii less the distance on the ground; height does not count. Touching
      // gives 0, and a gap gives a negative value.
      deepest = std::max(deepest,
                         agents[i]->radius + agents[j]->radius - std::hypot(a.x - b.x, a.z - b.z));
    }
  return deepest;
}

// Runs frames until every agent has arrived (or the time is up), calling
// `each` after every frame. Returns the deepest overlap seen at any frame, or
// nothing when one never arrived.
std::optional<float> WalkAll(World& world, const std::vector<NavMeshAgent*>& agents, float seconds,
                             const std::function<void()>& each = {}) {
  // The starting positions count too, before any frame has run.
  float deepest = DeepestOverlap(agents);
  for (int frame = 0; frame < static_cast<int>(seconds / kDt); ++frame) {
    world.Frame();
    // Measured before the arrival check, so that the last frame is included.
    deepest = std::max(deepest, DeepestOverlap(agents));
    if (each) each();
    // Only the agents in the list are waited for and measured; others in the world may stand
    // still.
    if (std::all_of(agents.begin(), agents.end(),
                    [](const NavMeshAgent* a) { return a->hasArrived(); }))
      return deepest;
  }
  return std::nullopt;
}

// Eight soldiers bunched a metre apart round (0, 0, -6), in a world of their
// own, sent to eight cover points 1 m apart along a low wall at z = 7, each
// to the point on the far side of the group from where it stands, so that
// their ways cross.
struct EightToCover {
  World world{std::make_unique<VirtualClock>(kDt)};
  std::vector<NavMeshAgent*> agents;
  std::array<glm::vec3, 8> points;
  // Eight entries a frame, in the order of `agents`.
  std::vector<glm::vec3> trail;  // every position of every frame
  std::optional<float> deepest;

  // The whole run happens in the constructor, in a world of its own, so two objects are two
  // independent runs from the same start.
  EightToCover() {
    NavMeshBuildDescription map;
    map.AddGroundBox(Field());
    // The wall's near face is at z = 7.25, which leaves the points at z = 6.4 clear of it by 0.85
    // m.
    map.AddObstacleBox({{0.0f, 0.5f, 7.5f}, {12.0f, 1.0f, 0.5f}});
    EXPECT_TRUE(world.Service<Navigation>().Build(map));
    // A square of three by three with its middle left empty. The second value is z, not height.
    const std::array<glm::vec2, 8> group = {
        {{-1, -7}, {0, -7}, {1, -7}, {-1, -6}, {1, -6}, {-1, -5}, {0, -5}, {1, -5}}};
    for (size_t i = 0; i < group.size(); ++i) {
      GameObject& o = world.CreateObject("soldier" + std::to_string(i));
      o.GetTransform().SetPosition({group[i].x, 0.0f, group[i].y});
      agents.push_back(&o.AddComponent<NavMeshAgent>());
      // Point j lies at x = -3.5 + j, so the points run from -3.5 to 3.5.
      points[7 - i] = {-3.5f + static_cast<float>(7 - i), 0.0f, 6.4f};
    }
    // Soldier 0 at x = -1 goes to point 7 at x = 3.5, and soldier 7 at x = 1 goes to point 0 at x
    // = -3.5.
    for (size_t i = 0; i < agents.size(); ++i)
      EXPECT_TRUE(agents[i]->SetDestination(points[7 - i]));
    deepest = WalkAll(world, agents, 20.0f, [&] {
      for (const NavMeshAgent* a : agents) trail.push_back(a->GetTransform().position());
    });
  }
};

TEST(NavCrowd, EightSoldiersFromAGroupReachEightNeighbouringPointsWithoutOverlapping) {
  const EightToCover run;
  // About 14 m each at 3.5 m/s, crossing the others' ways; a group that
  // jams or circles takes far longer.
  ASSERT_TRUE(run.deepest) << "not every soldier reached its point in 20 s";
  EXPECT_LT(*run.deepest, kOverlapTolerance);
  for (size_t i = 0; i < run.agents.size(); ++i)
    EXPECT_EQ(run.agents[i]->GetTransform().position(), run.points[7 - i]) << "soldier " << i;
}

TEST(NavCrowd, TheSameCrowdWalksTheSameWayTwice) {
  const EightToCover first;
  const EightToCover second;
  // Equal sizes mean that both runs took the same number of frames, and they keep the byte
  // comparison below within both buffers.
  ASSERT_EQ(first.trail.size(), second.trail.size());
  ASSERT_FALSE(first.trail.empty());
  // Compares bytes, not values within a tolerance, so even a difference in the last bit of one
  // coordinate fails.
  EXPECT_EQ(
      std::memcmp(first.trail.data(), second.trail.data(), first.trail.size() * sizeof(glm::vec3)),
      0);
}

struct HeadOnCase {
  const char* name;
  float speedA, speedB;
  // The lower number is the more important agent and gives less way: with 10 against 60, A may
  // stray only 0.3 m.
  int priorityA, priorityB;
  bool avoidsA;
  // How far A may stray from the middle of the corridor.
  float mostStrayA;
};

void PrintTo(const HeadOnCase& c, std::ostream* os) {
  *os << c.name;
}

class NavHeadOn : public Nav, public ::testing::WithParamInterface<HeadOnCase> {};

TEST_P(NavHeadOn, TwoAgentsMeetingInACorridorPassWithoutTouching) {
  const HeadOnCase& c = GetParam();
  // A corridor 3 m wide between two walls, along x.
  const NavMeshBox north{{0.0f, 1.0f, 1.75f}, {30.0f, 2.0f, 0.5f}};
  const NavMeshBox south{{0.0f, 1.0f, -1.75f}, {30.0f, 2.0f, 0.5f}};
  map.AddObstacleBox(north);
  map.AddObstacleBox(south);
  Build();
  NavMeshAgent& a = Agent({-8, 0, 0}, "a");
  NavMeshAgent& b = Agent({8, 0, 0}, "b");
  a.speed = c.speedA;
  b.speed = c.speedB;
  a.avoidancePriority = c.priorityA;
  b.avoidancePriority = c.priorityB;
  // Only A can have its avoidance turned off. B keeps its own and then has to do all of the giving
  // way.
  a.obstacleAvoidance = c.avoidsA;
  ASSERT_TRUE(a.SetDestination({8, 0, 0}));
  ASSERT_TRUE(b.SetDestination({-8, 0, 0}));
  float strayA = 0.0f, strayB = 0.0f;
  int inWalls = 0;
  const auto deepest = WalkAll(world, {&a, &b}, 20.0f, [&] {
    const glm::vec3 pa = a.GetTransform().position(), pb = b.GetTransform().position();
    strayA = std::max(strayA, std::abs(pa.z));
    strayB = std::max(strayB, std::abs(pb.z));
    for (const glm::vec3& p : {pa, pb})
      if (InsideFootprint(north, p) || InsideFootprint(south, p)) ++inWalls;
  });
  ASSERT_TRUE(deepest) << "both must get through";
  EXPECT_LT(*deepest, kOverlapTolerance);
  EXPECT_EQ(inWalls, 0);
  // In the case where A does not avoid, the limit is 0, so A must not leave the middle line at
  // all.
  EXPECT_LE(strayA, c.mostStrayA);
  EXPECT_EQ(a.GetTransform().position(), glm::vec3(8, 0, 0));
  EXPECT_EQ(b.GetTransform().position(), glm::vec3(-8, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Meetings, NavHeadOn,
    ::testing::Values(HeadOnCase{"EqualsPassEachOther", 3.5f, 3.5f, 50, 50, true, 1.1f},
                      HeadOnCase{"ARunnerAndAWalker", 6.0f, 2.0f, 50, 50, true, 1.1f},
                      // The officer keeps nearer his line than the private.
                      HeadOnCase{"TheLesserGivesMoreWay", 3.5f, 3.5f, 10, 60, true, 0.3f},
                      // A tank rolls straight on; the soldier steps aside.
                      HeadOnCase{"OneThatWillNotAvoid", 3.5f, 3.5f, 50, 50, false, 0.0f}),
    [](const auto& test) { return std::string(test.param.name); });

struct StandingCase {
  const char* name;
  // Puts the holder into one of the ways of standing still; each must leave it at (0, 0, 0).
  std::function<void(NavMeshAgent&)> settle;  // after it reached (0, 0, 0)
};

void PrintTo(const StandingCase& c, std::ostream* os) {
  *os << c.name;
}

class NavStanding : public Nav, public ::testing::WithParamInterface<StandingCase> {};

TEST_P(NavStanding, AStandingAgentHoldsItsPointWhileAnotherPassesThrough) {
  Build();
  NavMeshAgent& holder = Agent({0, 0, -2}, "holder");
  ASSERT_TRUE(holder.SetDestination({0, 0, 0}));
  ASSERT_TRUE(WalkUntilArrived(holder, 5.0f));
  GetParam().settle(holder);
  // Read after settle, because the kinds of standing may differ in it; the passer must not change
  // it.
  const bool arrived = holder.hasArrived();
  // Its way runs straight through the holder's point.
  NavMeshAgent& passer = Agent({-6, 0, 0}, "passer");
  ASSERT_TRUE(passer.SetDestination({6, 0, 0}));
  int moved = 0;
  const auto deepest = WalkAll(world, {&passer}, 10.0f, [&] {
    // Exact: even a tiny push in a single frame counts.
    if (holder.GetTransform().position() != glm::vec3(0, 0, 0)) ++moved;
    if (DeepestOverlap({&holder, &passer}) >= kOverlapTolerance) ++moved;
  });
  ASSERT_TRUE(deepest) << "the passer must get round";
  EXPECT_EQ(moved, 0) << "frames the holder was pushed or walked into";
  EXPECT_EQ(holder.hasArrived(), arrived);
  EXPECT_EQ(passer.GetTransform().position(), glm::vec3(6, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Ways, NavStanding,
                         ::testing::Values(StandingCase{"Arrived", [](NavMeshAgent&) {}},
                                           StandingCase{"WithoutAPath",
                                                        [](NavMeshAgent& a) { a.ResetPath(); }},
                                           StandingCase{"StoppedOnItsWay",
                                                        [](NavMeshAgent& a) {
                                                          // The new destination and the stop come with no
                                                          // frame between them, so the holder has somewhere to
                                                          // go but never takes a step.
                                                          a.SetDestination({0, 0, 8});
                                                          a.isStopped = true;
                                                        }}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Nav, AnAgentWalksIntoAGapLeftForItBetweenOthers) {
  Build();
  // Three already at their points round (0, 0, 0), 0.9 m from it: room for
  // one more, with 0.1 m to spare.
  std::vector<NavMeshAgent*> all = {&Agent({-0.9f, 0, 0}), &Agent({0.9f, 0, 0}),
                                    &Agent({0, 0, 0.9f})};
  NavMeshAgent& last = Agent({0, 0, -5}, "last");
  // The list of all four is only for measuring overlap; the walk below waits for the newcomer
  // alone, as the others were given no destination.
  all.push_back(&last);
  ASSERT_TRUE(last.SetDestination({0, 0, 0}));
  const auto deepest = WalkAll(world, {&last}, 5.0f);
  ASSERT_TRUE(deepest) << "it must get into the gap";
  EXPECT_LT(DeepestOverlap(all), kOverlapTolerance);
  EXPECT_EQ(last.GetTransform().position(), glm::vec3(0, 0, 0));
}

TEST_F(Nav, AnAgentWhosePointIsTakenWaitsNearItAndGoesOnWhenItComesFree) {
  Build();
  NavMeshAgent& holder = Agent({0, 0, 0}, "holder");
  NavMeshAgent& late = Agent({-5, 0, 0}, "late");
  ASSERT_TRUE(late.SetDestination({0, 0, 0}));
  // The 5 m take about a second and a half at 3.5 m/s, so by now the agent has come close and
  // settled.
  world.RunFor(3.0);
  const glm::vec3 waiting = late.GetTransform().position();
  float deepest = DeepestOverlap({&holder, &late});
  for (int frame = 0; frame < 60; ++frame) {
    world.Frame();
    deepest = std::max(deepest, DeepestOverlap({&holder, &late}));
    // Exact equality over a whole second rules out jitter as well as circling.
    ASSERT_EQ(late.GetTransform().position(), waiting) << "it waits rather than circle, " << frame;
  }
  EXPECT_LT(deepest, kOverlapTolerance);
  // Waiting beside the point is not arriving; the agent still means to reach it.
  EXPECT_FALSE(late.hasArrived());
  EXPECT_LT(glm::distance(waiting, glm::vec3(0, 0, 0)), 1.5f) << "it waits near the point";

  ASSERT_TRUE(holder.SetDestination({0, 0, 6}));
  // The waiting agent is given no new destination: it must notice by itself that the point is
  // free.
  ASSERT_TRUE(WalkAll(world, {&holder, &late}, 10.0f));
  EXPECT_EQ(late.GetTransform().position(), glm::vec3(0, 0, 0));
}

}  // namespace
}  // namespace engine

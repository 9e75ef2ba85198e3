/*
 * Steps particle systems through virtual time and checks their counts, states and particle data
 * against figures worked out by hand. MakeSystem() yields a stopped system that emits nothing; a
 * test then sets its rate, bursts or shape, starts it with Play() or Emit(), and advances the
 * world with Frames() or RunUntil(). Results are read back through particleCount(), the state
 * queries and the Particles() view. The later tests replace the collision backend of the world's
 * ParticleService with a flat floor, so that hits, layer masks and callbacks can be checked
 * without physics colliders.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleService.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
namespace {

// 100 frames a second, so that times in the tests fall on frame edges.
class Particles : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.01)};

  // A system that emits nothing by itself until a test sets its rate or
  // bursts, and whose particles live long enough to be counted.
  ParticleSystem& MakeSystem(GameObject& object) {
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.Stop(false);  // it played as it was added, on an active object
    ps.emission.rateOverTime = 0.0f;
    // Outlasts the tests that keep it, so there particleCount() is a running total of what was
    // emitted.
    ps.startLifetime = 100.0f;
    ps.startSpeed = 0.0f;
    return ps;
  }
  ParticleSystem& MakeSystem() { return MakeSystem(world.CreateObject("fx")); }

  // Runs whole frames up to `seconds` of game time from the start.
  void RunUntil(double seconds) {
    while (world.GetTime().time + 1e-6 < seconds) world.Frame();
  }
};

TEST_F(Particles, ANonLoopingSystemEmitsForItsDurationAndStaysAliveUntilItsLastParticleDies) {
  auto& ps = MakeSystem();
  ps.looping = false;
  ps.duration = 1.0f;
  ps.emission.rateOverTime = 10.0f;
  ps.startLifetime = 0.5f;
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_TRUE(ps.isStopped());

  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());  // alive before the first particle: it will emit
  RunUntil(0.8);
  EXPECT_NEAR(ps.particleCount(), 5, 1);  // ten a second, each living half a second
  // Emission ends at 1.0, but a particle born just before that lives until about 1.5. At 1.1 the
  // system therefore no longer emits, yet still counts as playing and alive.
  RunUntil(1.1);
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_GT(ps.particleCount(), 0);
  // Past 1.0 + 0.5, when the last particle is gone. The system has stopped by itself, without a
  // call to Stop().
  RunUntil(1.55);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isStopped());
}

TEST_F(Particles, StopLetsParticlesLiveOutUnlessToldToClearThem) {
  auto& ps = MakeSystem();
  ps.emission.rateOverTime = 20.0f;
  ps.startLifetime = 0.5f;
  ps.Play();
  RunUntil(0.3);
  const int out = ps.particleCount();
  ASSERT_GT(out, 0);

  ps.Stop();
  // An explicit Stop() ends isPlaying() at once, even with particles still out, unlike a system
  // that has merely run past its duration.
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  EXPECT_TRUE(ps.IsAlive());
  world.Frame();
  EXPECT_LE(ps.particleCount(), out);  // nothing new
  RunUntil(0.85);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());

  ps.Play();
  // RunUntil() takes world time, not time since Play(). The restart came at about 0.85, so this
  // gives some 0.35 s of emission, about seven particles.
  RunUntil(1.2);
  ASSERT_GT(ps.particleCount(), 0);
  ps.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Particles, EmitWorksWithoutPlayingAndClearRemovesEverything) {
  auto& ps = MakeSystem();
  ps.startLifetime = 0.3f;
  ps.startSpeed = 2.0f;
  ps.shape.type = ParticleShapeType::Point;
  // Emit() adds its particles at once, before any frame runs, and they are simulated although the
  // system stays stopped.
  ps.Emit(3);
  EXPECT_EQ(ps.particleCount(), 3);
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.IsAlive());
  world.Frames(10);
  // Point shape: along +Z at the start speed, 0.1 s after being emitted.
  for (const glm::vec3& p : ps.Particles().positions) EXPECT_NEAR(p.z, 0.2f, 1e-4f);
  RunUntil(0.35);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());

  ps.Emit(4);
  ps.Clear();
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Particles, BurstsFireAtTheirTimesAndRepeatAtTheirInterval) {
  auto& ps = MakeSystem();
  ps.looping = false;
  ps.duration = 2.0f;
  ps.emission.bursts = {
      {.time = 0.5f, .minCount = 10, .maxCount = 10},
      {.time = 1.0f, .minCount = 5, .maxCount = 5, .cycles = 3, .interval = 0.1f}};
  ps.Play();
  struct Step {
    double at;
    int count;
  };
  // Nothing dies here, so counts add up: 10 at 0.5, then 5 each at 1.0, 1.1 and 1.2 make 25. Most
  // checks sit one frame either side of a burst; the one at 3.0 lies beyond the 2 s duration,
  // where nothing more may fire.
  const Step steps[] = {{0.49, 0},  {0.51, 10}, {0.99, 10}, {1.01, 15},
                        {1.11, 20}, {1.21, 25}, {1.9, 25},  {3.0, 25}};
  for (const Step& s : steps) {
    RunUntil(s.at);
    EXPECT_EQ(ps.particleCount(), s.count) << "at " << s.at;
  }
}

TEST_F(Particles, ALoopingSystemStartsItsCycleAgainWithItsBursts) {
  for (const bool looping : {true, false}) {
    auto& ps = MakeSystem();
    ps.looping = looping;
    ps.duration = 1.0f;
    ps.emission.bursts = {{.time = 0.2f, .minCount = 4, .maxCount = 4}};
    ps.Play();
    // The second pass starts on a clock that has already advanced, so the target must be relative
    // to now.
    RunUntil(world.GetTime().time + 3.5);
    // In 3.5 s the looping system fires at 0.2, 1.2, 2.2 and 3.2, so 4 x 4 = 16; the other fires
    // once.
    EXPECT_EQ(ps.particleCount(), looping ? 16 : 4);
    EXPECT_EQ(ps.isEmitting(), looping);
    EXPECT_TRUE(ps.IsAlive());
    if (looping) {
      // time() counts within the current cycle: 3.5 s into 1 s cycles reads 0.5.
      EXPECT_NEAR(ps.time(), 0.5f, 0.02f);
    }
    ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  }
}

TEST_F(Particles, TheStartDelayHoldsEmissionBackButTheSystemIsAliveMeanwhile) {
  auto& ps = MakeSystem();
  ps.startDelay = 0.5f;
  ps.looping = false;
  ps.duration = 1.0f;
  ps.emission.bursts = {{.time = 0.0f, .minCount = 7, .maxCount = 7}};
  ps.Play();
  RunUntil(0.45);
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_TRUE(ps.IsAlive());
  EXPECT_FLOAT_EQ(ps.time(), 0.0f);
  // The system's own time starts when the delay ends, so the burst at time 0 fires about 0.5 s
  // after Play() and time() then reads about 0.05. The tolerance allows for one frame.
  RunUntil(0.55);
  EXPECT_EQ(ps.particleCount(), 7);
  EXPECT_NEAR(ps.time(), 0.05f, 0.011f);
}

TEST_F(Particles, GameTimeScalesTheSimulationUnlessItRunsOnRealTime) {
  struct Case {
    float timeScale;
    bool unscaled;
    int expected;  // after one real second at 100 particles a second
  };
  const Case cases[] = {{1.0f, false, 100}, {0.5f, false, 50}, {0.0f, false, 0}, {0.5f, true, 100}};
  for (const Case& c : cases) {
    auto& ps = MakeSystem();
    ps.emission.rateOverTime = 100.0f;
    ps.useUnscaledTime = c.unscaled;
    world.SetTimeScale(c.timeScale);
    ps.Play();
    // Counts frames instead of using RunUntil(), which waits for game time and would never return
    // at a time scale of 0.
    world.Frames(100);
    EXPECT_NEAR(ps.particleCount(), c.expected, 1) << c.timeScale << " " << c.unscaled;
    ps.Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  }
}

TEST_F(Particles, MaxParticlesCapsEmissionEmitAndBursts) {
  auto& ps = MakeSystem();
  ps.maxParticles = 10;
  ps.emission.rateOverTime = 1000.0f;
  ps.Play();
  // 0.05 s at 1000 a second asks for 50 particles, so the cap of 10 is what decides the count.
  world.Frames(5);
  EXPECT_EQ(ps.particleCount(), 10);
  ps.Emit(50);
  EXPECT_EQ(ps.particleCount(), 10);
  EXPECT_EQ(ps.Particles().count(), 10);
  ps.maxParticles = 25;
  world.Frames(5);
  EXPECT_EQ(ps.particleCount(), 25);
  // Lowering the cap also removes live particles by the next frame, long before their lifetime
  // ends.
  ps.maxParticles = 4;
  world.Frame();
  EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(Particles, PlayAndStopReachChildSystemsWhenAsked) {
  auto& root = world.CreateObject("explosion");
  auto& parent = MakeSystem(root);
  // The object between the two has no system of its own, so the calls must reach past direct
  // children and through objects without one.
  auto& child = MakeSystem(root.CreateChild("smoke").CreateChild("puff"));
  parent.Play(false);
  EXPECT_TRUE(parent.isPlaying());
  EXPECT_FALSE(child.isPlaying());
  // The parent is already playing; the call must still be passed on to the child.
  parent.Play();
  EXPECT_TRUE(child.isPlaying());

  // Gives the child a particle, so that the clearing Stop() has something to remove there.
  child.Emit(1);
  parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_FALSE(child.IsAlive());
  child.Play();
  parent.Stop(false);
  EXPECT_TRUE(child.isPlaying());
  EXPECT_FALSE(parent.IsAlive(false));
  EXPECT_TRUE(parent.IsAlive());  // the child still plays
  parent.Clear();
  child.Stop(false);
  EXPECT_FALSE(parent.IsAlive());
}

TEST_F(Particles, PlayOnAwakeReplaysAnEffectEachTimeItsObjectIsActivated) {
  auto& object = world.CreateObject("muzzle");
  // Added directly because MakeSystem() turns playOnAwake off. The system is playing from this
  // line on, and the settings below still count because no frame has run yet.
  auto& ps = object.AddComponent<ParticleSystem>();
  ps.looping = false;
  ps.duration = 0.1f;
  ps.emission.rateOverTime = 0.0f;
  ps.emission.bursts = {{.time = 0.0f, .minCount = 3, .maxCount = 3}};
  EXPECT_TRUE(ps.isPlaying());
  world.Frame();
  EXPECT_EQ(ps.particleCount(), 3);

  // Deactivation both stops the system and drops its particles, so a reused object does not start
  // with old ones.
  object.SetActive(false);  // back into the pool
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_TRUE(ps.isStopped());
  ps.Play();  // an inactive effect cannot play
  EXPECT_FALSE(ps.isPlaying());

  object.SetActive(true);  // spawned again
  EXPECT_TRUE(ps.isPlaying());
  // The effect starts over from time 0, so its burst fires again.
  world.Frame();
  EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(Particles, PauseFreezesParticlesUntilPlayResumes) {
  auto& ps = MakeSystem();
  ps.startSpeed = 1.0f;
  ps.shape.type = ParticleShapeType::Point;
  ps.emission.rateOverTime = 10.0f;
  ps.Play();
  RunUntil(0.5);
  ps.Pause();
  EXPECT_TRUE(ps.isPaused());
  EXPECT_FALSE(ps.isPlaying());
  const int count = ps.particleCount();
  const glm::vec3 first = ps.Particles().positions[0];
  world.Frames(20);
  EXPECT_EQ(ps.particleCount(), count);
  // Exact equality is intended: a paused particle must not be moved at all.
  EXPECT_EQ(ps.Particles().positions[0], first);
  ps.Play();
  EXPECT_TRUE(ps.isPlaying());
  world.Frames(20);
  // About 5 particles were out at the pause. Starting again from nothing would give only about 2
  // in these 0.2 s, so a larger count shows that the old ones were kept.
  EXPECT_GT(ps.particleCount(), count);  // resumed, not restarted from nothing
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesComeAlong) {
  for (const SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
    auto& object = world.CreateObject("emitter");
    object.GetTransform().SetPosition({0, 0, 0});
    object.GetTransform().SetEulerAngles({0, 90, 0});  // +Z of the emitter is world +X
    auto& ps = MakeSystem(object);
    ps.simulationSpace = space;
    ps.shape.type = ParticleShapeType::Point;
    ps.startSpeed = 1.0f;
    ps.Emit(1);
    // Moved after the emission but before any frame, so only a particle kept in the emitter's
    // space is carried along.
    object.GetTransform().SetPosition({0, 10, 0});
    world.Frames(100);
    // Positions are given in the simulation space: already world coordinates for World, but in
    // need of the emitter's transform for Local.
    const glm::vec3 p = ps.Particles().positions[0];
    const glm::vec3 seen =
        space == SimulationSpace::World ? p : object.GetTransform().TransformPoint(p);
    const glm::vec3 expected =
        space == SimulationSpace::World ? glm::vec3(1, 0, 0) : glm::vec3(1, 10, 0);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(seen, expected, 1e-3f)));
  }
}

TEST_F(Particles, GravityPullsByTheModifierInEitherSpace) {
  auto& object = world.CreateObject("casing");
  object.GetTransform().SetEulerAngles({0, 0, 90});  // rolled: local down is not world down
  auto& ps = MakeSystem(object);
  ps.shape.type = ParticleShapeType::Point;
  // Velocities are read back in the emitter's space. If gravity were applied along local -Y, this
  // roll would turn the pull towards world +X.
  ps.gravityModifier = 2.0f;
  ps.Emit(1);
  world.Frames(50);
  // Half a second at twice 9.81 m/s^2, stepped at 100 Hz.
  const glm::vec3 v = object.GetTransform().TransformDirection(ps.Particles().velocities[0]);
  EXPECT_TRUE(glm::all(glm::epsilonEqual(v, glm::vec3(0, -9.81f, 0), 1e-3f)));
}

TEST_F(Particles, ColourAndSizeFollowTheirCurvesOverEachParticlesLife) {
  auto& ps = MakeSystem();
  ps.startLifetime = 1.0f;
  ps.startSize = 2.0f;
  ps.startColor = glm::vec4(1, 0.5f, 1, 1);
  ps.colorOverLifetime = {true, {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}}};
  // Keys are fractions of the lifetime, and values multiply the start size. At 0.25 the curve is
  // halfway from 1 to 3, so 2 x 2 = 4; at 0.75 it is halfway from 3 to 0, so 1.5 x 2 = 3.
  ps.sizeOverLifetime = {true, {{0.0f, 1.0f}, {0.5f, 3.0f}, {1.0f, 0.0f}}};
  ps.Emit(1);
  world.Frames(25);
  EXPECT_NEAR(ps.Particles().colors[0].w, 0.75f, 1e-3f);
  EXPECT_NEAR(ps.Particles().colors[0].y, 0.5f, 1e-3f);
  EXPECT_NEAR(ps.Particles().sizes[0], 2.0f * 2.0f, 1e-3f);
  world.Frames(50);
  EXPECT_NEAR(ps.Particles().sizes[0], 2.0f * 1.5f, 1e-3f);
  EXPECT_NEAR(ps.Particles().remainingLifetimes[0], 0.25f, 1e-4f);
}

TEST_F(Particles, EveryShapeEmitsWithinItsBoundsInItsDirection) {
  auto& ps = MakeSystem();
  ps.startSpeed = 1.0f;
  ps.maxParticles = 200;
  struct Case {
    ParticleShape shape;
    const char* name;
  };
  const Case cases[] = {
      {{.type = ParticleShapeType::Cone, .angle = 30.0f, .radius = 0.5f}, "cone"},
      {{.type = ParticleShapeType::Sphere, .radius = 2.0f}, "sphere"},
      {{.type = ParticleShapeType::Sphere, .radius = 2.0f, .emitFromShell = true}, "shell"},
      {{.type = ParticleShapeType::Box, .boxSize = {1, 2, 3}}, "box"},
      {{.type = ParticleShapeType::Point}, "point"},
  };
  for (const Case& c : cases) {
    ps.shape = c.shape;
    // Without this the 200 particles of the previous shape would fill the cap, Emit() would add
    // none, and the old ones would be tested against the new bounds.
    ps.Clear();
    ps.Emit(200);
    const ParticleView v = ps.Particles();
    for (int i = 0; i < v.count(); ++i) {
      const glm::vec3 p = v.positions[static_cast<size_t>(i)];
      const glm::vec3 d = v.velocities[static_cast<size_t>(i)];
      // No frame has run, so positions are still the spawn points, and at a speed of 1 the
      // velocity is the direction itself.
      ASSERT_NEAR(glm::length(d), 1.0f, 1e-4f) << c.name;
      switch (c.shape.type) {
        case ParticleShapeType::Cone:
          ASSERT_LE(glm::length(glm::vec2(p)), 0.5f + 1e-5f);
          // The angle is measured from the +Z axis to the cone's side, so the z part of a unit
          // direction is at least cos 30, about 0.866.
          ASSERT_GE(d.z, std::cos(glm::radians(30.0f)) - 1e-4f);
          break;
        case ParticleShapeType::Sphere:
          if (c.shape.emitFromShell) {
            ASSERT_NEAR(glm::length(p), 2.0f, 1e-4f);
          } else {
            ASSERT_LE(glm::length(p), 2.0f + 1e-4f);
          }
          ASSERT_GT(glm::dot(glm::normalize(p), d), 0.999f);
          break;
        case ParticleShapeType::Box:
          // boxSize holds full edge lengths centred on the origin, so the limits are half of 1, 2
          // and 3.
          ASSERT_TRUE(glm::all(glm::lessThanEqual(glm::abs(p), glm::vec3(0.5f, 1.0f, 1.5f))));
          ASSERT_EQ(d, glm::vec3(0, 0, 1));
          break;
        case ParticleShapeType::Point:
          ASSERT_EQ(p, glm::vec3(0));
          ASSERT_EQ(d, glm::vec3(0, 0, 1));
          break;
      }
    }
  }
}

// ---- collision through a collision world of the test's own ---------------

// A floor at y = 0 on layer 8, and a record of what was delivered.
class ParticleFloor : public Particles {
 protected:
  // The base class builds the world first, so this initializer may already use it.
  GameObject& floor = world.CreateObject("floor");
  std::vector<std::pair<std::string, std::string>> delivered;
  int casts = 0;

  void SetUp() override {
    floor.SetLayer(8);
    ParticleCollisionBackend backend;
    backend.cast = [this](const glm::vec3& from, const glm::vec3& to, std::uint32_t mask,
                          ParticleHit& hit) {
      // Counted before the mask is looked at, so a query that is then turned down still shows that
      // the system asked.
      ++casts;
      if ((mask & Layers::MaskOf(floor.GetLayer())) == 0) return false;
      // Only a downward crossing counts: ending exactly on y = 0 is no hit yet, while starting
      // there and going below is. This also keeps the divisor below positive.
      if (from.y < 0.0f || to.y >= 0.0f) return false;
      // The fraction of the step travelled before the floor: from 0.02 to -0.03 it is 0.02 / 0.05
      // = 0.4.
      const float t = from.y / (from.y - to.y);
      hit.point = from + (to - from) * t;
      hit.normal = {0, 1, 0};
      hit.distance = glm::length(to - from) * t;
      hit.object = &floor;
      return true;
    };
    backend.deliver = [this](GameObject& system, const ParticleHit& hit) {
      delivered.emplace_back(system.GetName(), hit.object->GetName());
    };
    world.Service<ParticleService>().SetCollisionBackend(std::move(backend));
  }

  // Particles falling straight down from 1 m up at 5 m/s.
  ParticleSystem& Dropper() {
    auto& object = world.CreateObject("flame");
    object.GetTransform().SetPosition({0, 1, 0});
    object.GetTransform().SetEulerAngles({90, 0, 0});  // +Z points down
    auto& ps = MakeSystem(object);
    ps.shape.type = ParticleShapeType::Point;
    ps.startSpeed = 5.0f;
    ps.collision.enabled = true;
    ps.collision.collidesWith = Layers::MaskOf(8);
    return ps;
  }
};

TEST_F(ParticleFloor, AParticleThatHitsTellsBothSidesOncePerStepAndCanDieThere) {
  auto& ps = Dropper();
  ps.collision.lifetimeLoss = 1.0f;
  ps.Emit(5);
  world.Frames(19);  // 0.95 m down: not yet
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(ps.particleCount(), 5);
  world.Frames(2);
  // All five particles land in the same step, but the pair of system and floor is reported once.
  EXPECT_EQ(delivered, (std::vector<std::pair<std::string, std::string>>{{"flame", "floor"}}));
  EXPECT_EQ(ps.particleCount(), 0);
  EXPECT_FALSE(ps.IsAlive());
}

TEST_F(ParticleFloor, ABouncingParticleComesBackUpAboveTheSurface) {
  auto& ps = Dropper();
  // Half of the 5 m/s comes back as upward speed, 2.5 m/s; with no dampening nothing else is taken
  // off.
  ps.collision.bounce = 0.5f;
  ps.collision.dampen = 0.0f;
  ps.Emit(1);
  world.Frames(21);
  ASSERT_EQ(delivered.size(), 1u);
  ASSERT_EQ(ps.particleCount(), 1);
  const ParticleView v = ps.Particles();
  const glm::vec3 worldPosition = ps.GetTransform().TransformPoint(v.positions[0]);
  const glm::vec3 worldVelocity = ps.GetTransform().TransformDirection(v.velocities[0]);
  EXPECT_GE(worldPosition.y, 0.0f);
  EXPECT_NEAR(worldVelocity.y, 2.5f, 1e-3f);
  world.Frames(5);
  // Five frames at 2.5 m/s climb about 0.125 m, comfortably over the limit.
  EXPECT_GT(ps.GetTransform().TransformPoint(ps.Particles().positions[0]).y, 0.05f);
  EXPECT_EQ(delivered.size(), 1u);  // going up, nothing more to hit
}

TEST_F(ParticleFloor, CollisionHonoursTheLayerMaskAndCanBeSwitchedOff) {
  auto& ps = Dropper();
  ps.collision.collidesWith = Layers::MaskOf(3);
  ps.Emit(1);
  world.Frames(30);
  EXPECT_TRUE(delivered.empty());
  // The mask is applied by the backend, not by skipping the query, so casts were made although
  // nothing was hit.
  EXPECT_GT(casts, 0);

  ps.Clear();
  casts = 0;
  ps.collision.enabled = false;
  ps.Emit(1);
  world.Frames(30);
  // With collision off the backend must not be asked at all, and the particle falls through to
  // about y = -0.5.
  EXPECT_EQ(casts, 0);
  EXPECT_LT(ps.GetTransform().TransformPoint(ps.Particles().positions[0]).y, 0.0f);
}

TEST_F(ParticleFloor, ACallbackMayClearOrDisableTheSystemThatHit) {
  auto& ps = Dropper();
  // Particles survive the hit itself, so the empty system at the end can only come from the
  // callback's deactivation.
  ps.collision.lifetimeLoss = 0.0f;
  ps.Emit(20);
  // Keeps the floor's cast and swaps only the delivery, so the hits happen as before.
  auto backend = world.Service<ParticleService>().CollisionBackend();
  // Deactivating clears the particles while the hit is still being delivered, so the stepping code
  // must cope with their vanishing under it.
  backend.deliver = [&](GameObject& system, const ParticleHit&) { system.SetActive(false); };
  world.Service<ParticleService>().SetCollisionBackend(backend);
  world.Frames(21);
  EXPECT_FALSE(ps.GetGameObject().activeSelf());
  EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
}  // namespace engine

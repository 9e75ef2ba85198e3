/*
 * Builds a particle effect from JSON content and plays it on a virtual clock, checking that the
 * settings reach the component and that burst, speeds and lifetime follow them. The clock advances
 * 0.01 s a frame, so frame counts stand for exact times.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Templates.h"

namespace engine {
namespace {

// With rateOverTime at 0 the one burst is the sole source of particles, and equal minimum and
// maximum values fix its count at 6 and the lifetime at 2 s.
constexpr const char* kEffect = R"([
  { "name": "Flame",
    "components": [ { "type": "ParticleSystem", "fields": {
        "duration": 1, "looping": false, "playOnAwake": true,
        "startLifetime": { "min": 2, "max": 2 }, "startSpeed": { "min": 1, "max": 3 },
        "startColor": { "min": "#FF8000FF", "max": "#FFFF00FF" },
        "simulationSpace": 1, "maxParticles": 50,
        "emission": { "rateOverTime": 0,
                      "bursts": [ { "time": 0.25, "minCount": 6, "maxCount": 6 } ] },
        "shape": { "type": 0, "angle": 10, "radius": 0.2 },
        "colorOverLifetime": { "enabled": true,
                               "gradient": [ { "time": 0, "color": [1, 1, 1, 1] },
                                             { "time": 1, "color": [1, 1, 1, 0] } ] },
        "collision": { "enabled": true, "collidesWith": 256, "lifetimeLoss": 1 } } } ] }
])";

TEST(ParticleTemplate, AnEffectBuiltFromContentPlaysAsDescribed) {
  RegisterParticleComponents(ComponentRegistry::Instance());
  LogCapture log;
  World world{std::make_unique<VirtualClock>(0.01)};
  EXPECT_EQ(
      world.Service<Templates>().BuildRoots(Json::parse(kEffect), world.GetActiveScene(), "fx"), 0);
  // The streamed front() is evaluated only when the check fails, so an empty log never reaches it.
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  GameObject* flame = world.GetActiveScene().Find("Flame");
  ASSERT_NE(flame, nullptr);
  auto* ps = flame->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
  EXPECT_EQ(ps->collision.collidesWith, 256u);
  EXPECT_TRUE(ps->isPlaying());  // played on awake when the tree was activated

  // 24 frames end at 0.24 s, just before the burst at 0.25 s; two more reach 0.26 s.
  world.Frames(24);
  EXPECT_EQ(ps->particleCount(), 0);
  world.Frames(2);
  EXPECT_EQ(ps->particleCount(), 6);
  for (const glm::vec3& v : ps->Particles().velocities) {
    EXPECT_GE(glm::length(v), 1.0f - 1e-4f);
    EXPECT_LE(glm::length(v), 3.0f + 1e-4f);
  }
  // This ends at 2.26 s, when particles born at 0.25 s have outlived their 2 s and the system is
  // past its 1 s duration.
  world.RunFor(2.0);
  EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
}  // namespace engine

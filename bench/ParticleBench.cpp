// Particle systems at the size of a busy fight: twenty looping effects of two
// hundred particles each, simulated every frame. Reports heap allocations per
// steady-state frame (the goal is none).

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleService.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"

namespace {

// Twenty systems that each settle at 200 live particles: 100 a second that
// live for 2 s, plus a burst at the top of every 1 s cycle that the cap
// mostly turns away.
void AddTwentySystems(engine::World& world, bool colliding) {
  for (int i = 0; i < 20; ++i) {
    auto& o = world.CreateObject("fx" + std::to_string(i));
    o.GetTransform().SetPosition({static_cast<float>(i), 2.0f, 0.0f});
    o.GetTransform().SetEulerAngles({-60.0f, 0.0f, 0.0f});
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.maxParticles = 200;
    ps.duration = 1.0f;
    ps.startLifetime = 2.0f;
    ps.startSpeed = {2.0f, 4.0f};
    ps.startSize = {0.1f, 0.3f};
    ps.startColor = {glm::vec4(1, 0.5f, 0, 1), glm::vec4(1, 1, 0, 1)};
    ps.gravityModifier = 0.5f;
    ps.simulationSpace =
        i % 2 == 0 ? engine::SimulationSpace::World : engine::SimulationSpace::Local;
    ps.emission.rateOverTime = 100.0f;
    ps.emission.bursts = {{.time = 0.0f, .minCount = 10, .maxCount = 20}};
    ps.shape = {.type = engine::ParticleShapeType::Cone, .angle = 20.0f, .radius = 0.1f};
    ps.colorOverLifetime = {true, {{0.0f, glm::vec4(1)}, {1.0f, glm::vec4(1, 1, 1, 0)}}};
    ps.sizeOverLifetime = {true, {{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 2.0f}}};
    ps.collision.enabled = colliding;
    ps.collision.bounce = 0.3f;
    ps.collision.lifetimeLoss = 0.2f;
  }
}

void Measure(benchmark::State& state, engine::World& world) {
  world.Frames(300);  // 5 s: every system full and cycling
  std::uint64_t allocations = 0;
  int particles = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  for (auto* system : world.Service<engine::ParticleService>().Systems())
    particles += system->particleCount();
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["particles"] = particles;
}

void BM_TwentySystemsOf200Particles(benchmark::State& state) {
  engine::World world;
  AddTwentySystems(world, false);
  Measure(state, world);
}
BENCHMARK(BM_TwentySystemsOf200Particles)->Unit(benchmark::kMicrosecond);

// The same with collision on against a floor at y = 0 that the bench casts
// itself: the cost of the collision step without any physics behind it.
void BM_TwentySystemsOf200ParticlesCollidingWithAFloor(benchmark::State& state) {
  engine::World world;
  auto& floor = world.CreateObject("floor");
  engine::ParticleCollisionBackend backend;
  backend.cast = [&floor](const glm::vec3& from, const glm::vec3& to, std::uint32_t,
                          engine::ParticleHit& hit) {
    if (from.y < 0.0f || to.y >= 0.0f) return false;
    const float t = from.y / (from.y - to.y);
    hit.point = from + (to - from) * t;
    hit.normal = {0, 1, 0};
    hit.object = &floor;
    return true;
  };
  int deliveries = 0;
  backend.deliver = [&deliveries](engine::GameObject&, const engine::ParticleHit&) {
    ++deliveries;
  };
  world.Service<engine::ParticleService>().SetCollisionBackend(std::move(backend));
  AddTwentySystems(world, true);
  Measure(state, world);
  state.counters["deliveries"] = deliveries;
}
BENCHMARK(BM_TwentySystemsOf200ParticlesCollidingWithAFloor)->Unit(benchmark::kMicrosecond);

// The same against a real floor collider, through the physics module's ray
// casts: what colliding effects cost in a fight.
void BM_TwentySystemsOf200ParticlesCollidingThroughPhysics(benchmark::State& state) {
  engine::World world;
  auto& floor = world.CreateObject("floor");
  floor.GetTransform().SetPosition({10, -0.5f, 0});
  floor.AddComponent<engine::BoxCollider>(glm::vec3(60, 1, 60));
  AddTwentySystems(world, true);
  Measure(state, world);
}
BENCHMARK(BM_TwentySystemsOf200ParticlesCollidingThroughPhysics)->Unit(benchmark::kMicrosecond);

}  // namespace

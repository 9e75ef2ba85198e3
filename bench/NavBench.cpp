// Navigation at battlefield scale: building the mesh of a 120 x 120 m map
// with 200 obstacles, a frame of 100 agents walking between random points on
// it (each picks a new point when it arrives), and a frame of 16 agents
// walking between random points of one 16 x 16 m corner of it, where they
// keep meeting and steering round each other. The walking benchmarks report
// heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/Navigation.h"

namespace {

constexpr std::uint64_t kNavSeed = 20240611;
constexpr float kHalfField = 60.0f;

engine::NavMeshBuildDescription Battlefield(int obstacles) {
  engine::Random& random = engine::Random::Shared();
  random.Seed(kNavSeed);
  engine::NavMeshBuildDescription map;
  map.AddGroundBox({{0.0f, -0.5f, 0.0f}, {2.0f * kHalfField, 1.0f, 2.0f * kHalfField}});
  for (int i = 0; i < obstacles; ++i) {
    // Crates, sandbags, walls and wrecks, at any angle.
    const glm::vec3 size{random.Range(1.0f, 6.0f), random.Range(0.8f, 3.0f),
                         random.Range(0.4f, 3.0f)};
    const glm::vec3 center{random.Range(-kHalfField + 5.0f, kHalfField - 5.0f), size.y * 0.5f,
                           random.Range(-kHalfField + 5.0f, kHalfField - 5.0f)};
    const float yaw = glm::radians(random.Range(0.0f, 360.0f));
    map.AddObstacleBox({center, size, glm::angleAxis(yaw, glm::vec3(0, 1, 0))});
  }
  return map;
}

// A random mesh point within `half` metres of the middle of the field along x
// and z.
glm::vec3 RandomPointOnMesh(const engine::Navigation& nav, float half = kHalfField) {
  engine::Random& random = engine::Random::Shared();
  for (;;) {
    const glm::vec3 p{random.Range(-half, half), 0.0f, random.Range(-half, half)};
    if (const auto onMesh = nav.SamplePosition(p, 0.5f)) return *onMesh;
  }
}

void BM_NavBuild200Obstacles(benchmark::State& state) {
  const engine::NavMeshBuildDescription map = Battlefield(200);
  engine::World world;
  engine::Navigation& nav = world.Service<engine::Navigation>();
  for (auto _ : state) {
    if (!nav.Build(map)) state.SkipWithError("build failed");
  }
  state.counters["polygons"] = nav.Stats().polygonCount;
  state.counters["voxels"] =
      static_cast<double>(nav.Stats().gridWidth) * static_cast<double>(nav.Stats().gridDepth);
}
BENCHMARK(BM_NavBuild200Obstacles)->Unit(benchmark::kMillisecond);

// Sends its agent to a new random point whenever it has arrived.
class Wanderer : public engine::Component {
  ENGINE_COMPONENT(Wanderer)
  int* retargets = nullptr;
  float half = kHalfField;  // of the square it wanders in

 protected:
  void Update() override {
    auto* agent = GetGameObject().GetComponent<engine::NavMeshAgent>();
    if (agent->hasPath() && !agent->hasArrived()) return;
    auto& nav = GetWorld().Service<engine::Navigation>();
    if (agent->SetDestination(RandomPointOnMesh(nav, half)) && retargets) ++*retargets;
  }
};

// `count` agents wandering in a square `half` metres either side of the
// middle of the battlefield; ten seconds of frames go by before measuring.
void AgentsWalking(benchmark::State& state, int count, float half) {
  engine::World world;
  engine::Navigation& nav = world.Service<engine::Navigation>();
  if (!nav.Build(Battlefield(200))) {
    state.SkipWithError("build failed");
    return;
  }
  int retargets = 0;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& soldier = world.CreateObject("soldier");
    soldier.GetTransform().SetPosition(RandomPointOnMesh(nav, half));
    auto& agent = soldier.AddComponent<engine::NavMeshAgent>();
    agent.speed = engine::Random::Shared().Range(3.0f, 6.0f);
    auto& wanderer = soldier.AddComponent<Wanderer>();
    wanderer.retargets = &retargets;
    wanderer.half = half;
  }
  world.Frames(600);  // ten seconds: every agent has walked, many have arrived
  const int retargetsBefore = retargets;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["retargets_per_frame"] = benchmark::Counter(
      static_cast<double>(retargets - retargetsBefore), benchmark::Counter::kAvgIterations);
}

void BM_NavHundredAgentsWalking(benchmark::State& state) {
  AgentsWalking(state, 100, kHalfField);
}
BENCHMARK(BM_NavHundredAgentsWalking)->Unit(benchmark::kMicrosecond);

void BM_NavSixteenAgentsInAGroup(benchmark::State& state) {
  AgentsWalking(state, 16, 8.0f);
}
BENCHMARK(BM_NavSixteenAgentsInAGroup)->Unit(benchmark::kMicrosecond);

}  // namespace

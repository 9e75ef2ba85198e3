// Spawning and despawning pooled copies once the pool is warm, as combat does
// for every bullet, muzzle flash and impact: time and heap allocations per
// spawn and despawn pair.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/core/SelfDespawning.h"
#include "game/core/SmartPool.h"

namespace {

using game::Korvane::Tools::SmartPool;

// An impact: a root with a spark child, as effect templates are built.
engine::GameObject& MakeImpact(engine::World& world) {
  engine::GameObject& impact = world.CreateObject("Impact");
  impact.CreateChild("Spark");
  impact.SetActive(false);
  return impact;
}

void BM_PoolSpawnDespawnWarm(benchmark::State& state) {
  game::RegisterGameComponents();
  engine::World world;
  engine::World::Scope scope(world);
  auto& pool = world.CreateObject("Pool").AddComponent<SmartPool>();
  engine::GameObject& impact = MakeImpact(world);
  engine::GameObject& hand = world.CreateObject("Hand");
  world.Frame();
  pool.Preload(&impact, 2);
  // One round first, so that the parent's list of children has room.
  pool.Despawn(*pool.Spawn(&impact, hand));
  bench::AllocationScope allocations;
  float x = 0.0f;
  for (auto _ : state) {
    engine::GameObject* copy = pool.Spawn(&impact, {x, 0.0f, 1.0f}, glm::identity<glm::quat>());
    pool.Despawn(*copy);
    engine::GameObject* held = pool.Spawn(&impact, hand);
    pool.Despawn(*held);
    x += 0.01f;
    benchmark::DoNotOptimize(copy);
  }
  // Two pairs an iteration: one at a position, one under a parent.
  state.counters["allocs_per_pair"] = benchmark::Counter(
      static_cast<double>(allocations.Count()) / 2.0, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2);
}
BENCHMARK(BM_PoolSpawnDespawnWarm);

// A flash that despawns itself one frame after it is spawned, with the whole
// frame it runs in.
void BM_PoolSelfDespawningEffectFrame(benchmark::State& state) {
  game::RegisterGameComponents();
  engine::World world;
  engine::World::Scope scope(world);
  auto& pool = world.CreateObject("Pool").AddComponent<SmartPool>();
  engine::GameObject& flash = MakeImpact(world);
  flash.AddComponent<game::AutoDeactiveAfterDelay>().delay = 0.0f;
  world.Frame();
  pool.Preload(&flash, 1);
  for (int i = 0; i < 8; ++i) {
    pool.Spawn(&flash, {0.0f, 0.0f, 0.0f}, glm::identity<glm::quat>());
    world.Frame();
  }
  bench::AllocationScope allocations;
  for (auto _ : state) {
    engine::GameObject* copy = pool.Spawn(&flash, {0.0f, 0.0f, 0.0f}, glm::identity<glm::quat>());
    world.Frame();
    benchmark::DoNotOptimize(copy);
  }
  state.counters["allocs_per_pair"] = benchmark::Counter(static_cast<double>(allocations.Count()),
                                                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolSelfDespawningEffectFrame);

}  // namespace

// One frame of the engine core at scale: updates, and routines waiting and
// resuming. Each benchmark reports heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace {

class Spinner : public engine::Component {
  ENGINE_COMPONENT(Spinner)
  float angle = 0.0f;

 protected:
  void Update() override { angle += 90.0f * GetWorld().GetTime().deltaTime; }
};

void BM_UpdateTenThousandObjects(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 10000; ++i) world.CreateObject("o").AddComponent<Spinner>();
  world.Frames(3);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UpdateTenThousandObjects)->Unit(benchmark::kMicrosecond);

class Idle : public engine::Component {
  ENGINE_COMPONENT(Idle)
};

// Every routine waits in a loop; the waits are staggered so that one in ten
// (1,000 of 10,000) comes due in any frame.
engine::Routine Tick(int phase, int* resumes) {
  co_await engine::WaitForSeconds(static_cast<float>(phase) / 60.0f);
  for (;;) {
    co_await engine::WaitForSeconds(10.0f / 60.0f);
    ++*resumes;
  }
}

void BM_TenThousandRoutinesThousandResuming(benchmark::State& state) {
  engine::World world;
  auto& owner = world.CreateObject("owner").AddComponent<Idle>();
  int resumes = 0;
  for (int i = 0; i < 10000; ++i) owner.StartRoutine(Tick(i % 10, &resumes));
  world.Frames(20);
  std::uint64_t allocations = 0;
  const int before = resumes;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["resumes_per_frame"] =
      benchmark::Counter(static_cast<double>(resumes - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TenThousandRoutinesThousandResuming)->Unit(benchmark::kMicrosecond);

}  // namespace

// One frame of the tween step at scale: 10,000 running tweens of floats
// (through a getter and setter), of floats with an update callback, of
// component fields tied to their component, and of transform positions. Every tween is long and
// loops without end, so the measured frames are steady state. Each benchmark reports heap
// allocations per frame. Also: starting a short component field tween, as a
// weapon's kick or a bar's fill does on every shot or hit (allocations per
// start).

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/tween/FieldTween.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"

namespace {

constexpr int kTweens = 10000;

void MeasureFrames(benchmark::State& state, engine::World& world) {
  world.Frames(3);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["active_tweens"] = world.Tweens().ActiveCount();
}

void BM_TenThousandFloatTweens(benchmark::State& state) {
  engine::World world;
  std::vector<float> values(kTweens, 0.0f);
  for (float& v : values) {
    float* p = &v;
    engine::To(
        world, [p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 100.0f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  MeasureFrames(state, world);
  benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TenThousandFloatTweens)->Unit(benchmark::kMicrosecond);

void BM_TenThousandFloatTweensWithOnUpdate(benchmark::State& state) {
  engine::World world;
  std::vector<float> values(kTweens, 0.0f);
  int updates = 0;
  for (float& v : values) {
    float* p = &v;
    engine::To(
        world, [p] { return *p; }, [p](float x) { *p = x; }, 1.0f, 100.0f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .OnUpdate([&updates] { ++updates; });
  }
  MeasureFrames(state, world);
  benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_TenThousandFloatTweensWithOnUpdate)->Unit(benchmark::kMicrosecond);

class Glow : public engine::Component {
  ENGINE_COMPONENT(Glow)
  float intensity = 0.0f;
};

void BM_TenThousandComponentFieldTweens(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kTweens; ++i) {
    Glow& glow = world.CreateObject("glow").AddComponent<Glow>();
    engine::TweenField(glow, &Glow::intensity, 1.0f, 100.0f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  MeasureFrames(state, world);
}
BENCHMARK(BM_TenThousandComponentFieldTweens)->Unit(benchmark::kMicrosecond);

void BM_ComponentFieldTweenStart(benchmark::State& state) {
  engine::World world;
  Glow& glow = world.CreateObject("glow").AddComponent<Glow>();
  // The slots are made once; after that each start reuses a released one.
  for (int i = 0; i < 4; ++i) {
    engine::TweenField(glow, &Glow::intensity, 1.0f, 0.01f);
    world.Frames(2);
  }
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    engine::TweenField(glow, &Glow::intensity, glow.intensity > 0.5f ? 0.0f : 1.0f, 0.01f);
    world.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_start"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComponentFieldTweenStart)->Unit(benchmark::kMicrosecond);

void BM_TenThousandTransformMoves(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& object = world.CreateObject("mover");
    engine::TweenMove(object.GetTransform(), {static_cast<float>(i), 5.0f, 0.0f}, 100.0f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  MeasureFrames(state, world);
}
BENCHMARK(BM_TenThousandTransformMoves)->Unit(benchmark::kMicrosecond);

}  // namespace

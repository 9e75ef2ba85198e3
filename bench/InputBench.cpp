// What a storm of reports costs the input model: N touches (or keys), each
// pressed, moved and released, all of them reported in the same frames, as a
// misbehaving driver or a generated input script would. The cost per round
// should grow with N, not with N squared.
//
//   InputTouchStorm/N   N presses in one frame, N moves in the next, N
//                       releases in the one after, then frames until the
//                       table is empty again
//   InputKeyStorm/N     N distinct keys down in one frame, up in the next

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace {

void InputTouchStorm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  engine::Input& input = world.Service<engine::Input>();
  for (auto _ : state) {
    for (int id = 0; id < n; ++id) input.Press(id, {10.0f, 10.0f});
    world.Frame();
    for (int id = 0; id < n; ++id) input.Move(id, {20.0f, 20.0f});
    world.Frame();
    for (int id = 0; id < n; ++id) input.Release(id, {20.0f, 20.0f});
    world.Frame();
    while (input.touchCount() > 0) world.Frame();
  }
  state.SetComplexityN(n);
}
BENCHMARK(InputTouchStorm)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

void InputKeyStorm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::string> names;
  for (int i = 0; i < n; ++i) names.push_back("key" + std::to_string(i));
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  engine::Input& input = world.Service<engine::Input>();
  for (auto _ : state) {
    for (const auto& name : names) input.PressKey(name);
    world.Frame();
    for (const auto& name : names) input.ReleaseKey(name);
    world.Frame();
    world.Frame();
  }
  state.SetComplexityN(n);
}
BENCHMARK(InputKeyStorm)->RangeMultiplier(4)->Range(1 << 8, 1 << 14)->Complexity();

}  // namespace

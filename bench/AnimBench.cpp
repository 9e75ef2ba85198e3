// Fifty soldiers animated at once: a base layer that walks and idles with
// cross-fades, an upper-body layer that reloads on a trigger (with events),
// clips on every bone, and an IK pass that holds the left hand on a grip and
// turns the upper chest to aim; optionally a layer that aims the upper body
// between five authored poses by a 2D blend. Reports the time of a frame and
// its heap allocations once warmed up.

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using engine::HumanBone;

// A clip that swings every bone through `keys` rotations (and the hips up
// and down) over `length` seconds.
std::string Clip(const char* name, float length, bool loop, int keys, float amplitude) {
  std::string tracks;
  for (int b = 0; b < engine::kHumanBoneCount; ++b) {
    std::string rotation;
    for (int k = 0; k < keys; ++k) {
      const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
      const float a = amplitude * ((k % 2) ? 1.0f : -1.0f) * (1.0f + 0.1f * static_cast<float>(b));
      rotation += fmt::format("{}{{\"t\": {}, \"euler\": [{}, {}, {}]}}", k ? ", " : "", t, a,
                              a * 0.5f, a * 0.25f);
    }
    std::string position;
    if (b == 0)
      position = fmt::format(
          ", \"position\": [{{\"t\": 0, \"p\": [0, 0.98, 0]}}, {{\"t\": {}, "
          "\"p\": [0, 0.94, 0]}}]",
          length);
    tracks += fmt::format("{}{{\"bone\": \"{}\", \"rotation\": [{}]{}}}", b ? ", " : "",
                          engine::HumanBoneName(static_cast<HumanBone>(b)), rotation, position);
  }
  return fmt::format(R"({{"name": "{}", "length": {}, "loop": {}, "tracks": [{}]}})", name, length,
                     loop ? "true" : "false", tracks);
}

// A layer over the spine, chest and head that aims between level, left,
// right, down and up poses by two parameters.
std::string AimLayer() {
  return R"(,
      {"name": "Aim", "mask": {"bones": ["Spine", "Chest", "UpperChest", "Neck", "Head"]},
       "states": [{"name": "Aim", "loop": true, "length": 1,
         "blend": {"type": "2D", "parameterX": "aim_yaw", "parameterY": "aim_pitch",
                   "motions": [{"clip": "AimLevel", "position": [0, 0]},
                               {"clip": "AimLeft", "position": [-1, 0]},
                               {"clip": "AimRight", "position": [1, 0]},
                               {"clip": "AimDown", "position": [0, -1]},
                               {"clip": "AimUp", "position": [0, 1]}]}}]})";
}

std::string SoldierController(bool aimBlend) {
  return fmt::format(R"({{
    "parameters": [{{"name": "speed", "type": "float", "default": 1}},
                   {{"name": "is_move", "type": "bool"}},
                   {{"name": "reload", "type": "trigger"}},
                   {{"name": "aim_yaw", "type": "float"}},
                   {{"name": "aim_pitch", "type": "float"}}],
    "clips": [{}, {}, {}, {}, {}, {}, {}, {}],
    "layers": [
      {{"name": "Base", "states": [
        {{"name": "Idle", "clip": "Idle",
          "transitions": [{{"to": "Walk", "duration": 0.2,
                            "conditions": [{{"parameter": "is_move", "mode": "If"}}]}}]}},
        {{"name": "Walk", "clip": "Walk", "speedParameter": "speed",
          "events": [{{"name": "TriggerFootStep", "normalizedTime": 0.25}},
                     {{"name": "TriggerFootStep", "normalizedTime": 0.75}}],
          "transitions": [{{"to": "Idle", "duration": 0.2,
                            "conditions": [{{"parameter": "is_move", "mode": "IfNot"}}]}}]}}]}},
      {{"name": "Upper", "mask": {{"parts": ["Body", "Head", "LeftArm", "RightArm"]}},
        "states": [
          {{"name": "Empty", "loop": true,
            "transitions": [{{"to": "Reload", "duration": 0.1,
                              "conditions": [{{"parameter": "reload", "mode": "If"}}]}}]}},
          {{"name": "Reload", "clip": "Reload",
            "events": [{{"name": "ReloadStart", "normalizedTime": 0.05}},
                       {{"name": "ReloadEnd", "normalizedTime": 0.9}}],
            "transitions": [{{"to": "Empty", "exitTime": 1, "duration": 0.2}}]}}]}}{}]}})",
                     Clip("Idle", 2.0f, true, 3, 4.0f), Clip("Walk", 1.0f, true, 5, 20.0f),
                     Clip("Reload", 1.5f, false, 7, 30.0f), Clip("AimLevel", 1.0f, true, 2, 2.0f),
                     Clip("AimLeft", 1.0f, true, 2, 25.0f), Clip("AimRight", 1.0f, true, 2, -25.0f),
                     Clip("AimDown", 1.0f, true, 2, 15.0f), Clip("AimUp", 1.0f, true, 2, -15.0f),
                     aimBlend ? AimLayer() : std::string());
}

// Flips between walking and standing and reloads now and then, each soldier
// on its own phase.
class Drill : public engine::Component {
  ENGINE_COMPONENT(Drill)
  explicit Drill(int firstPhase) : phase(firstPhase) {}
  int phase = 0;
  int frame = 0;

 protected:
  void Update() override {
    auto* animator = GetGameObject().GetComponent<engine::Animator>();
    ++frame;
    if ((frame + phase) % 90 == 0) animator->SetBool("is_move", !animator->GetBool("is_move"));
    if ((frame + phase) % 120 == 0) animator->SetTrigger("reload");
    // Sweeps the aim around a circle, so the blend mixes two or three poses.
    const float angle = static_cast<float>(frame + phase) * 0.05f;
    animator->SetFloat("aim_yaw", 0.8f * std::cos(angle));
    animator->SetFloat("aim_pitch", 0.6f * std::sin(angle));
  }
};

class Grip : public engine::Component,
             public engine::AnimatorIKReceiver,
             public engine::AnimationEventReceiver {
  ENGINE_COMPONENT(Grip)
  int events = 0;
  bool useIK = true;

  void OnAnimatorIK(int layer) override {
    if (!useIK || layer != 0) return;
    auto* animator = GetGameObject().GetComponent<engine::Animator>();
    const engine::Transform& root = GetTransform();
    animator->SetBoneLocalRotation(HumanBone::UpperChest,
                                   engine::Transform::FromEuler({-8.0f, 12.0f, 0.0f}));
    animator->SetIKPosition(engine::AvatarIKGoal::LeftHand,
                            root.TransformPoint({-0.1f, 1.3f, 0.45f}));
    animator->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
    animator->SetIKRotation(engine::AvatarIKGoal::LeftHand, root.rotation());
    animator->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, 1.0f);
  }
  void OnAnimationEvent(std::string_view, const engine::AnimationEvent&) override { ++events; }
};

void RunSoldiers(benchmark::State& state, bool useIK, bool aimBlend = false) {
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  const auto controller = engine::LoadAnimatorController(SoldierController(aimBlend), "soldier");
  if (!controller) {
    state.SkipWithError("the controller did not load");
    return;
  }
  constexpr int kSoldiers = 50;
  std::vector<Grip*> grips;
  for (int i = 0; i < kSoldiers; ++i) {
    engine::GameObject& soldier = engine::CreateHumanoid(world, fmt::format("Soldier{}", i));
    soldier.GetTransform().SetPosition(
        {static_cast<float>(i % 10) * 2.0f, 0.0f, static_cast<float>(i / 10) * 2.0f});
    soldier.AddComponent<engine::Animator>(controller);
    soldier.AddComponent<Drill>(i * 7);
    Grip& grip = soldier.AddComponent<Grip>();
    grip.useIK = useIK;
    grips.push_back(&grip);
  }
  // Long enough for every soldier to have walked, stopped and reloaded.
  world.Frames(600);
  int eventsBefore = 0;
  for (const Grip* g : grips) eventsBefore += g->events;

  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  int events = 0;
  for (const Grip* g : grips) events += g->events;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["events_per_frame"] = benchmark::Counter(
      static_cast<double>(events - eventsBefore), benchmark::Counter::kAvgIterations);
  state.counters["soldiers"] = kSoldiers;
}

void BM_FiftyAnimatedSoldiers(benchmark::State& state) {
  RunSoldiers(state, true);
}
BENCHMARK(BM_FiftyAnimatedSoldiers)->Unit(benchmark::kMicrosecond);

void BM_FiftyAnimatedSoldiersWithoutIK(benchmark::State& state) {
  RunSoldiers(state, false);
}
BENCHMARK(BM_FiftyAnimatedSoldiersWithoutIK)->Unit(benchmark::kMicrosecond);

void BM_FiftySoldiersAimingByABlend(benchmark::State& state) {
  RunSoldiers(state, true, true);
}
BENCHMARK(BM_FiftySoldiersAimingByABlend)->Unit(benchmark::kMicrosecond);

}  // namespace

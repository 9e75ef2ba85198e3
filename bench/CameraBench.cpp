// One frame of the camera module in a fight: a brain choosing among eight
// virtual cameras (third-person follow with damping, a composer, noise) that
// switch every second with a blend, while four impulse sources keep firing.
// Reports heap allocations per steady-state frame.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"

namespace {

// Walks a circle so the follow bodies always have something to damp.
class Walker : public engine::Component {
  ENGINE_COMPONENT(Walker)
  float phase = 0.0f;

 protected:
  void Update() override {
    phase += GetWorld().GetTime().deltaTime;
    GetTransform().SetPosition({6.0f * std::cos(phase), 0.0f, 6.0f * std::sin(phase)});
    GetTransform().SetEulerAngles({0.0f, -57.29578f * phase, 0.0f});
  }
};

// Fires its impulse every `period` frames, starting at `offset`.
class Shooter : public engine::Component {
  ENGINE_COMPONENT(Shooter)
  engine::ImpulseSource* source = nullptr;
  int period = 6;
  int offset = 0;
  int frame = 0;

 protected:
  void Update() override {
    if ((frame++ + offset) % period == 0) source->GenerateImpulse();
  }
};

// Raises a different virtual camera above the others once a second.
class Director : public engine::Component {
  ENGINE_COMPONENT(Director)
  std::array<engine::VirtualCamera*, 8> cameras{};
  int frame = 0;

 protected:
  void Update() override {
    if (frame++ % 60 != 0) return;
    const int next = (frame / 60) % static_cast<int>(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i)
      cameras[i]->priority = static_cast<int>(i) == next ? 20 : 10;
  }
};

void BM_BrainEightCamerasFourImpulseSources(benchmark::State& state) {
  engine::World world;  // 60 frames a second
  auto& mainObject = world.CreateObject("Main Camera");
  mainObject.SetTag("MainCamera");
  mainObject.AddComponent<engine::Camera>();
  auto& brain = mainObject.AddComponent<engine::CameraBrain>();
  brain.defaultBlend = {engine::BlendStyle::EaseInOut, 0.5f};
  brain.customBlends = {{"Cam3", "Cam4", {engine::BlendStyle::Cut, 0.0f}},
                        {"", "Cam7", {engine::BlendStyle::EaseIn, 0.25f}}};

  auto& player = world.CreateObject("player");
  player.AddComponent<Walker>();
  auto& enemy = world.CreateObject("enemy");
  enemy.AddComponent<Walker>().phase = 2.0f;

  auto& director = world.CreateObject("director").AddComponent<Director>();
  for (int i = 0; i < 8; ++i) {
    auto& o = world.CreateObject("Cam" + std::to_string(i));
    auto& v = o.AddComponent<engine::VirtualCamera>();
    v.follow = i % 2 == 0 ? &player : &enemy;
    v.lookAt = i % 3 == 0 ? &enemy : nullptr;
    v.aim = i % 4 == 1 ? engine::AimMode::HardLookAt : engine::AimMode::Composer;
    v.thirdPersonFollow.damping = {0.1f, 0.5f, 1.5f};
    v.thirdPersonFollow.cameraSide = static_cast<float>(i) / 7.0f;
    v.noise.profile = engine::NoiseProfile::Handheld();
    director.cameras[static_cast<size_t>(i)] = &v;
  }

  const engine::ImpulseShape shapes[] = {engine::ImpulseShape::Recoil, engine::ImpulseShape::Bump,
                                         engine::ImpulseShape::Explosion,
                                         engine::ImpulseShape::Custom};
  for (int i = 0; i < 4; ++i) {
    auto& o = world.CreateObject("impulse");
    auto& source = o.AddComponent<engine::ImpulseSource>();
    source.definition.shape = shapes[i];
    source.definition.duration = 0.1f + 0.2f * static_cast<float>(i);
    source.definition.customCurve = {{0.0f, 0.0f}, {0.2f, 1.0f}, {1.0f, 0.0f}};
    source.defaultVelocity = {0.05f, 0.1f, -0.1f};
    auto& shooter = o.AddComponent<Shooter>();
    shooter.source = &source;
    shooter.period = 4 + 3 * i;
    shooter.offset = i;
  }

  world.Frames(600);  // past several camera switches and every impulse pattern
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BrainEightCamerasFourImpulseSources)->Unit(benchmark::kMicrosecond);

}  // namespace

// Physics queries against a field of static colliders, in the scene every
// engine we compare runs:
//
//   2,000 static colliders placed uniformly at random in a cube from -100 to
//   100 m on each axis, each with a random rotation, cycling through a box
//   (half extents 0.2 to 2 m per axis), a sphere (radius 0.2 to 2 m) and a
//   capsule (radius 0.2 to 1 m, its straight middle 0.5 to 2 m long); then 10,000 rays,
//   each between two points drawn uniformly in the same cube.
//
// Each benchmark runs five passes over all 10,000 queries and reports the
// best pass in microseconds per query, how many queries hit (and, for the
// all-hits queries, how many hits they wrote), and the heap allocations of a
// pass once warmed up. Plus one benchmark of the physics
// step itself: a hundred boxes falling onto a floor, and one of the
// small-block allocator Bullet runs on, on one thread and on two.

#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMemory.h"

namespace {

constexpr std::uint64_t kPhysicsSeed = 20240611;
constexpr int kColliders = 2000;
constexpr int kQueries = 10000;
constexpr int kPasses = 5;

struct Ray {
  glm::vec3 origin;
  glm::vec3 direction;  // from one point to the other, not normalised
  float length;
};

// A rotation drawn uniformly over all orientations (Shoemake's method).
glm::quat RandomRotation(engine::Random& rng) {
  const float u1 = rng.Value(), u2 = rng.Value(), u3 = rng.Value();
  constexpr float kTwoPi = 6.28318530718f;
  const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return glm::normalize(glm::quat(b * std::cos(kTwoPi * u3), a * std::sin(kTwoPi * u2),
                                  a * std::cos(kTwoPi * u2), b * std::sin(kTwoPi * u3)));
}

glm::vec3 RandomPoint(engine::Random& rng) {
  return {rng.Range(-100.0f, 100.0f), rng.Range(-100.0f, 100.0f), rng.Range(-100.0f, 100.0f)};
}

struct Field {
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
  std::vector<Ray> rays;

  Field() {
    engine::Random rng(kPhysicsSeed);
    for (int i = 0; i < kColliders; ++i) {
      engine::GameObject& o = world.CreateObject("collider");
      o.GetTransform().SetPosition(RandomPoint(rng));
      o.GetTransform().SetRotation(RandomRotation(rng));
      switch (i % 3) {
        case 0: {
          const glm::vec3 half(rng.Range(0.2f, 2.0f), rng.Range(0.2f, 2.0f), rng.Range(0.2f, 2.0f));
          o.AddComponent<engine::BoxCollider>(half * 2.0f);
          break;
        }
        case 1:
          o.AddComponent<engine::SphereCollider>(rng.Range(0.2f, 2.0f));
          break;
        default: {
          const float radius = rng.Range(0.2f, 1.0f);
          const float straight = rng.Range(0.5f, 2.0f);
          o.AddComponent<engine::CapsuleCollider>(radius, straight + 2.0f * radius);
          break;
        }
      }
    }
    rays.reserve(kQueries);
    for (int i = 0; i < kQueries; ++i) {
      const glm::vec3 a = RandomPoint(rng), b = RandomPoint(rng);
      rays.push_back({a, b - a, glm::length(b - a)});
    }
    // A few steps, as a running game would have had before its first shot.
    world.Frames(5);
  }
};

Field& TheField() {
  static Field field;
  return field;
}

struct PassResult {
  long raysThatHit = 0;
  long hitsWritten = 0;
};

// Runs `pass` over every ray five times after one warm-up pass and reports
// the best.
template <typename Pass>
void RunPasses(benchmark::State& state, Pass&& pass) {
  Field& field = TheField();
  PassResult hits = pass(field);  // warm-up
  double best = 1e30;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    const auto start = std::chrono::steady_clock::now();
    hits = pass(field);
    const auto end = std::chrono::steady_clock::now();
    allocations = std::max(allocations, scope.Count());
    best = std::min(best, std::chrono::duration<double, std::micro>(end - start).count());
    benchmark::DoNotOptimize(hits.hitsWritten);
  }
  state.counters["us_per_query_best"] = best / kQueries;
  state.counters["rays_that_hit"] = static_cast<double>(hits.raysThatHit);
  state.counters["hits_written"] = static_cast<double>(hits.hitsWritten);
  state.counters["allocs_per_pass"] = static_cast<double>(allocations);
}

void BM_PhysicsRaycastClosest(benchmark::State& state) {
  RunPasses(state, [](Field& f) {
    PassResult result;
    engine::RaycastHit hit;
    for (const Ray& r : f.rays)
      if (f.physics.Raycast(r.origin, r.direction, r.length, hit, engine::Layers::kEverything))
        ++result.raysThatHit;
    result.hitsWritten = result.raysThatHit;
    return result;
  });
}
BENCHMARK(BM_PhysicsRaycastClosest)->Iterations(kPasses)->Unit(benchmark::kMillisecond);

void BM_PhysicsRaycastAllBufferOfFive(benchmark::State& state) {
  RunPasses(state, [](Field& f) {
    PassResult result;
    std::array<engine::RaycastHit, 5> buffer;
    for (const Ray& r : f.rays) {
      const int n =
          f.physics.RaycastAll(r.origin, r.direction, r.length, buffer, engine::Layers::kEverything)
              .written;
      result.hitsWritten += n;
      if (n > 0) ++result.raysThatHit;
    }
    return result;
  });
}
BENCHMARK(BM_PhysicsRaycastAllBufferOfFive)->Iterations(kPasses)->Unit(benchmark::kMillisecond);

void BM_PhysicsSphereCastClosestRadius01(benchmark::State& state) {
  RunPasses(state, [](Field& f) {
    PassResult result;
    engine::RaycastHit hit;
    for (const Ray& r : f.rays)
      if (f.physics.SphereCast(r.origin, 0.1f, r.direction, r.length, hit,
                               engine::Layers::kEverything))
        ++result.raysThatHit;
    result.hitsWritten = result.raysThatHit;
    return result;
  });
}
BENCHMARK(BM_PhysicsSphereCastClosestRadius01)->Iterations(kPasses)->Unit(benchmark::kMillisecond);

void BM_PhysicsSphereCastAllRadius01BufferOfFive(benchmark::State& state) {
  RunPasses(state, [](Field& f) {
    PassResult result;
    std::array<engine::RaycastHit, 5> buffer;
    for (const Ray& r : f.rays) {
      const int n = f.physics
                        .SphereCastAll(r.origin, 0.1f, r.direction, r.length, buffer,
                                       engine::Layers::kEverything)
                        .written;
      result.hitsWritten += n;
      if (n > 0) ++result.raysThatHit;
    }
    return result;
  });
}
BENCHMARK(BM_PhysicsSphereCastAllRadius01BufferOfFive)
    ->Iterations(kPasses)
    ->Unit(benchmark::kMillisecond);

// A hundred boxes dropped in a loose grid onto a floor: one frame (one fixed
// step) with contacts appearing, touching and resting. The drop is played
// twice to warm up (Bullet's solver sizes its pools to the largest pile it
// has seen), then the boxes are put back and the measured frames replay it.
void BM_PhysicsStepHundredFallingBoxes(benchmark::State& state) {
  engine::World world(std::make_unique<engine::VirtualClock>(0.02));
  world.CreateObject("floor").AddComponent<engine::BoxCollider>(glm::vec3(100, 1, 100));
  std::vector<engine::Rigidbody*> boxes;
  auto place = [&] {
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
      engine::Transform& t = boxes[static_cast<size_t>(i)]->GetTransform();
      t.SetPosition({(i % 10) * 1.5f - 7.0f, 2.0f + (i / 10) * 0.3f, (i / 10) * 1.5f - 7.0f});
      t.SetEulerAngles({i * 7.0f, i * 13.0f, 0});
      boxes[static_cast<size_t>(i)]->SetVelocity(glm::vec3(0.0f));
      boxes[static_cast<size_t>(i)]->SetAngularVelocity(glm::vec3(0.0f));
    }
  };
  for (int i = 0; i < 100; ++i) {
    engine::GameObject& box = world.CreateObject("box");
    box.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    boxes.push_back(&box.AddComponent<engine::Rigidbody>());
  }
  for (int warmUp = 0; warmUp < 2; ++warmUp) {
    place();
    world.Frames(200);
  }
  place();
  world.Frames(20);  // falling, before the first landings
  std::uint64_t allocations = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    world.Frame();
    allocations += scope.Count();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_PhysicsStepHundredFallingBoxes)->Iterations(150)->Unit(benchmark::kMicrosecond);

// Bullet's memory as a step uses it: a burst of 256 blocks of mixed small
// sizes (tree nodes, pairs, manifolds, solver pools are 16 to 400 bytes),
// freed in another order than they came. On two threads, each thread runs
// its own bursts at the same time, as two worlds stepping side by side do.
// The time is per burst and thread; items are blocks, summed over threads.
void BM_PhysicsSmallBlocks(benchmark::State& state) {
  constexpr int kBurst = 256;
  engine::Random rng(kPhysicsSeed + static_cast<std::uint64_t>(state.thread_index()));
  std::array<std::size_t, kBurst> sizes{};
  std::array<int, kBurst> order{};
  for (int i = 0; i < kBurst; ++i) {
    sizes[static_cast<size_t>(i)] = static_cast<std::size_t>(rng.Range(16, 401));
    order[static_cast<size_t>(i)] = i;
  }
  for (int i = kBurst - 1; i > 0; --i)
    std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(rng.Range(0, i + 1))]);
  std::array<void*, kBurst> blocks{};
  for (auto _ : state) {
    for (int i = 0; i < kBurst; ++i)
      blocks[static_cast<size_t>(i)] =
          engine::physics_detail::AllocateBulletMemory(sizes[static_cast<size_t>(i)]);
    benchmark::DoNotOptimize(blocks.data());
    for (const int i : order)
      engine::physics_detail::FreeBulletMemory(blocks[static_cast<size_t>(i)]);
  }
  state.SetItemsProcessed(state.iterations() * kBurst);
}
BENCHMARK(BM_PhysicsSmallBlocks)->Threads(1)->Threads(2)->UseRealTime();

}  // namespace

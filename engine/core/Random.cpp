#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
  seed_ = seed;
  engine_.seed(seed);
}

std::uint64_t Random::NextBits() {
  return engine_();
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  // Rejection keeps the result unbiased for spans that do not divide 2^64.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t bits;
  do bits = NextBits();
  while (bits >= limit);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(bits % span));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach both ends of [0, 1].
  const auto bits = static_cast<std::uint32_t>(NextBits() >> 40);
  return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec3 Random::OnUnitSphere() {
  // Uniform on the sphere: uniform height and uniform angle around it.
  const float z = Range(-1.0f, 1.0f);
  const float a = Range(0.0f, 6.2831853f);
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

glm::vec3 Random::InsideUnitSphere() {
  // The cube root keeps the density uniform through the volume.
  const float radius = std::cbrt(Value());
  return OnUnitSphere() * radius;
}

Random& Random::Shared() {
  if (World* world = World::Current()) return world->GetRandom();
  // A draw outside every world belongs to no run: it gets a generator of its
  // own thread, and a line that says so.
  thread_local Random detached(1);
  thread_local bool told = false;
  if (!told) {
    told = true;
    Log::Warning("Random numbers drawn outside a world");
  }
  return detached;
}

}  // namespace engine

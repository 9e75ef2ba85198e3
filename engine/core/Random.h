#pragma once
// One seeded generator for everything random in a run, so that a headless run
// with the same seed and inputs is the same run. The mapping from raw bits to
// ranges is our own (the standard distributions differ between libraries).

#include <glm/vec3.hpp>

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t SeedValue() const { return seed_; }

  // An integer in [minInclusive, maxExclusive); returns minInclusive when the
  // range is empty.
  int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  float Value();
  glm::vec3 OnUnitSphere();
  glm::vec3 InsideUnitSphere();

  // The current world's generator (World::GetRandom); the programs seed it
  // from --seed. Code that has its world at hand asks the world.
  static Random& Shared();

 private:
  std::uint64_t NextBits();
  std::mt19937_64 engine_;
  std::uint64_t seed_ = 1;
};

}  // namespace engine

#include "engine/camera/CameraNoise.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

// A 32-bit integer hash (the "lowbias32" finaliser by Chris Wellons), used to
// give every lattice point of the gradient noise its own slope.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Slope(std::int64_t lattice, std::uint32_t seed) {
  const std::uint32_t h = Hash(static_cast<std::uint32_t>(lattice) ^ Hash(seed));
  return static_cast<float>(h) / 4294967295.0f * 2.0f - 1.0f;
}

float Wave(const NoiseWave& wave, double time, std::uint32_t seed) {
  // Each wave starts at its own phase so that waves of one axis never line up.
  const double phase = static_cast<double>(Hash(seed) % 10007u) / 10007.0;
  const double x = time * wave.frequency + phase;
  if (wave.shape == NoiseShape::Sine)
    return wave.amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * x));
  return wave.amplitude * GradientNoise(x, seed);
}

float SampleAxis(const std::vector<NoiseWave>& waves, double time, std::uint32_t seed) {
  float sum = 0.0f;
  for (size_t i = 0; i < waves.size(); ++i)
    sum += Wave(waves[i], time, seed * 31u + static_cast<std::uint32_t>(i) * 7919u);
  return sum;
}

}  // namespace

float GradientNoise(double x, std::uint32_t seed) {
  const double cell = std::floor(x);
  const auto i = static_cast<std::int64_t>(cell);
  const auto f = static_cast<float>(x - cell);
  const float a = Slope(i, seed) * f;
  const float b = Slope(i + 1, seed) * (f - 1.0f);
  const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  // Two slopes of at most 1 meet at most 0.5 from either end; doubling keeps
  // the result within [-1, 1] while using most of that range.
  return 2.0f * (a + (b - a) * fade);
}

bool NoiseProfile::IsEmpty() const {
  for (const auto& axis : position)
    if (!axis.empty()) return false;
  for (const auto& axis : rotation)
    if (!axis.empty()) return false;
  return true;
}

NoiseProfile NoiseProfile::Handheld() {
  NoiseProfile p;
  p.position[0] = {{NoiseShape::Perlin, 0.5f, 0.02f}};
  p.position[1] = {{NoiseShape::Perlin, 0.4f, 0.02f}};
  p.rotation[0] = {{NoiseShape::Perlin, 0.3f, 0.6f}, {NoiseShape::Perlin, 1.1f, 0.15f}};
  p.rotation[1] = {{NoiseShape::Perlin, 0.25f, 0.6f}, {NoiseShape::Perlin, 0.9f, 0.15f}};
  p.rotation[2] = {{NoiseShape::Perlin, 0.2f, 0.2f}};
  return p;
}

NoiseSample SampleNoise(const NoiseProfile& profile, double time, std::uint32_t seed) {
  NoiseSample s;
  for (int axis = 0; axis < 3; ++axis) {
    const auto a = static_cast<std::uint32_t>(axis);
    s.position[axis] = SampleAxis(profile.position[a], time, seed + a * 101u);
    s.rotation[axis] = SampleAxis(profile.rotation[a], time, seed + 1000u + a * 101u);
  }
  return s;
}

}  // namespace engine

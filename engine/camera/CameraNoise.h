#pragma once
// Procedural camera shake: a profile of a few waves per axis, scaled by the
// virtual camera's amplitude and frequency gains. Position waves move the
// camera in its own frame (metres); rotation waves turn it (degrees).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class NoiseShape : std::int32_t {
  Sine = 0,
  Perlin = 1,  // smooth gradient noise in [-1, 1]: a handheld wobble
};

struct NoiseWave {
  NoiseShape shape = NoiseShape::Perlin;
  float frequency = 1.0f;  // cycles per second
  float amplitude = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("shape", &NoiseWave::shape);
    f.Add("frequency", &NoiseWave::frequency);
    f.Add("amplitude", &NoiseWave::amplitude);
  }
};

struct NoiseProfile {
  std::array<std::vector<NoiseWave>, 3> position;  // x right, y up, z forward
  std::array<std::vector<NoiseWave>, 3> rotation;  // pitch, yaw, roll

  bool IsEmpty() const;
  // A gentle handheld wobble: slow Perlin waves, mostly in pitch and yaw.
  static NoiseProfile Handheld();

  template <typename F>
  static void Describe(F& f) {
    f.Add("position", &NoiseProfile::position);
    f.Add("rotation", &NoiseProfile::rotation);
  }
};

// The offsets of a profile at noise time `time` (seconds already scaled by
// the frequency gain). `seed` shifts every wave so that two cameras with one
// profile do not shake in step.
struct NoiseSample {
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // degrees: pitch, yaw, roll
};
NoiseSample SampleNoise(const NoiseProfile& profile, double time, std::uint32_t seed);

// One-dimensional gradient noise: smooth, in [-1, 1], zero at integers.
float GradientNoise(double x, std::uint32_t seed);

}  // namespace engine

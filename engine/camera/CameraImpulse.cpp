/*
 * Turns a fired shake into a signal and computes how strong each shape is at a given moment.
 * GenerateImpulse fills the signal and hands it to the camera service, which later calls
 * EvaluateImpulseShape with the elapsed share of the duration. The shape helpers rely on that
 * function to pass only u between 0 and 1.
 */
#include "engine/camera/CameraImpulse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/camera/CameraService.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Both branches reach 1 at u = 0.1, so there is no jump; at 0.55, v is 0.5 and so is the result.
float Recoil(float u) {
  // Up to full strength in the first tenth, then a cosine glide back.
  constexpr float kPeak = 0.1f;
  if (u < kPeak) return std::sin(0.5f * std::numbers::pi_v<float> * u / kPeak);
  const float v = (u - kPeak) / (1.0f - kPeak);
  return 0.5f * (1.0f + std::cos(std::numbers::pi_v<float> * v));
}

float Explosion(float u) {
  // Two unrelated frequencies make the shudder look irregular; the squared
  // envelope lets it die away quickly.
  const float envelope = (1.0f - u) * (1.0f - u);
  const float shudder =
      (std::sin(kTwoPi * 4.0f * u) + 0.5f * std::sin(kTwoPi * 7.0f * u + 1.0f)) / 1.5f;
  // The second wave does not start at zero; fade it in over the first 2 %.
  const float attack = std::min(u / 0.02f, 1.0f);
  return envelope * shudder * attack;
}

float Rumble(float u) {
  return std::sin(std::numbers::pi_v<float> * u) * std::sin(kTwoPi * 10.0f * u);
}

float Custom(std::span<const glm::vec2> keys, float u) {
  if (keys.empty() || u < keys.front().x || u > keys.back().x) return 0.0f;
  for (size_t i = 1; i < keys.size(); ++i) {
    // Stops at the first key at or past u, which needs the keys sorted by x.
    if (u > keys[i].x) continue;
    const glm::vec2 a = keys[i - 1];
    const glm::vec2 b = keys[i];
    const float span = b.x - a.x;
    return span <= 0.0f ? b.y : a.y + (b.y - a.y) * (u - a.x) / span;
  }
  return keys.back().y;
}

}  // namespace

float EvaluateImpulseShape(ImpulseShape shape, std::span<const glm::vec2> customCurve, float u) {
  // Written as a negation so that NaN gives zero too.
  if (!(u > 0.0f) || u >= 1.0f) return 0.0f;
  switch (shape) {
    case ImpulseShape::Custom:
      return Custom(customCurve, u);
    case ImpulseShape::Recoil:
      return Recoil(u);
    case ImpulseShape::Bump:
      return std::sin(std::numbers::pi_v<float> * u);
    case ImpulseShape::Explosion:
      return Explosion(u);
    case ImpulseShape::Rumble:
      return Rumble(u);
  }
  return 0.0f;
}

void ImpulseSource::GenerateImpulse(const glm::vec3& velocity) {
  // The service divides by the duration, so zero must not get there.
  if (definition.duration <= 0.0f) return;
  ImpulseSignal signal;
  signal.shape = definition.shape;
  signal.velocity = velocity;
  signal.duration = definition.duration;
  const Time& time = GetWorld().GetTime();
  signal.startTime = time.time;
  signal.startUnscaledTime = time.unscaledTime;
  if (definition.shape == ImpulseShape::Custom) {
    // Compared by value: shots with an unchanged curve share one allocation, while signals already
    // running keep the old one after an edit.
    if (!sentCurve_ || *sentCurve_ != definition.customCurve)
      sentCurve_ = std::make_shared<const std::vector<glm::vec2>>(definition.customCurve);
    signal.curve = sentCurve_;
  }
  GetWorld().Service<CameraService>().AddImpulse(signal);
}

}  // namespace engine

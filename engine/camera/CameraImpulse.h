#pragma once
// Camera shakes fired by events (a shot, an explosion): an impulse source
// sends a signal of a given shape, duration and velocity; the brain's
// listener adds every running signal to the camera's position. Each signal
// starts and ends at zero, so a shake always settles back where it began.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class ImpulseShape : std::int32_t {
  Custom = 0,     // the source's own curve
  Recoil = 1,     // a sharp kick, then an easy return
  Bump = 2,       // one smooth push and back
  Explosion = 3,  // a violent shudder that dies away
  Rumble = 4,     // an even tremble over the whole duration
};

// The displacement factor of a shape at normalised time u (0 to 1); zero at
// both ends. A custom curve is a list of (u, value) keys joined by straight
// lines, sorted by u; it is forced to zero outside its keys' range.
float EvaluateImpulseShape(ImpulseShape shape, std::span<const glm::vec2> customCurve, float u);

struct ImpulseDefinition {
  ImpulseShape shape = ImpulseShape::Bump;
  std::vector<glm::vec2> customCurve;  // used when shape is Custom
  float duration = 0.2f;               // seconds

  template <typename F>
  static void Describe(F& f) {
    f.Add("shape", &ImpulseDefinition::shape);
    f.Add("customCurve", &ImpulseDefinition::customCurve);
    f.Add("duration", &ImpulseDefinition::duration);
  }
};

// One running shake, as the camera service keeps it.
struct ImpulseSignal {
  ImpulseShape shape = ImpulseShape::Bump;
  std::shared_ptr<const std::vector<glm::vec2>>
      curve;  // shared with the source; never copied per shot
  glm::vec3 velocity{0.0f};
  float duration = 0.0f;
  double startTime = 0.0;          // game time
  double startUnscaledTime = 0.0;  // real time
};

// How the brain reacts to impulses.
struct ImpulseListener {
  bool enabled = true;
  float gain = 1.0f;
  // Read the velocity in the camera's frame (x right, y up, z forward), so
  // that a recoil of (0, 0, -1) always kicks the view back; else world axes.
  bool useCameraSpace = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("enabled", &ImpulseListener::enabled);
    f.Add("gain", &ImpulseListener::gain);
    f.Add("useCameraSpace", &ImpulseListener::useCameraSpace);
  }
};

class ImpulseSource : public Component {
  ENGINE_COMPONENT(ImpulseSource)

  ImpulseDefinition definition;
  glm::vec3 defaultVelocity{0.0f, -0.25f, 0.0f};

  template <typename F>
  static void Describe(F& f) {
    f.Add("definition", &ImpulseSource::definition);
    f.Add("defaultVelocity", &ImpulseSource::defaultVelocity);
  }

  void GenerateImpulse() { GenerateImpulse(defaultVelocity); }
  void GenerateImpulse(const glm::vec3& velocity);
  // The default velocity scaled by `force`.
  void GenerateImpulseWithForce(float force) { GenerateImpulse(defaultVelocity * force); }

 private:
  // The custom curve as last sent; rebuilt only when the definition changes.
  std::shared_ptr<const std::vector<glm::vec2>> sentCurve_;
};

}  // namespace engine

#pragma once
// What a camera sees with: a pose and a lens. Virtual cameras compute one each
// frame, the brain blends two of them, and the main camera shows the result.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct LensSettings {
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view's height in metres
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("fieldOfView", &LensSettings::fieldOfView);
    f.Add("orthographicSize", &LensSettings::orthographicSize);
    f.Add("nearClipPlane", &LensSettings::nearClipPlane);
    f.Add("farClipPlane", &LensSettings::farClipPlane);
    f.Add("orthographic", &LensSettings::orthographic);
  }
};

struct CameraState {
  glm::vec3 position{0.0f};
  glm::quat rotation = glm::identity<glm::quat>();
  LensSettings lens;
};

// The lens part of the way from `a` to `b`. A blend between an orthographic
// and a perspective lens switches projection half way.
LensSettings LerpLens(const LensSettings& a, const LensSettings& b, float t);
// The pose and lens part of the way from `a` to `b` (t in [0, 1]).
CameraState LerpState(const CameraState& a, const CameraState& b, float t);

}  // namespace engine

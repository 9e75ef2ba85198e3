#pragma once
// The rendering camera: a pose (its object's transform, which a brain drives)
// and a lens, with the conversions between world, viewport and screen.
//
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the
// top right; screen coordinates are pixels from the bottom left. The third
// coordinate of a viewport or screen point is the depth in metres in front
// of the camera, along its forward axis.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace engine {

class World;

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
  ENGINE_COMPONENT(Camera)

  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view's height in metres
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Among the enabled cameras the one of the highest depth draws the
  // picture (a scope's camera above the main one takes over the screen).
  float depth = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("orthographic", &Camera::orthographic);
    f.Add("orthographicSize", &Camera::orthographicSize);
    f.Add("nearClipPlane", &Camera::nearClipPlane);
    f.Add("farClipPlane", &Camera::farClipPlane);
    f.Add("depth", &Camera::depth);
  }

  // The first enabled camera tagged "MainCamera" in the world, or null.
  static Camera* Main(World& world);
  // The camera whose picture the screen shows: the enabled one of the
  // highest depth, the main camera first among equals, then the first
  // enabled; null without an enabled camera.
  static Camera* Rendering(World& world);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 forward() const;

  // Width over height: the screen's unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.0f; }
  int pixelWidth() const;
  int pixelHeight() const;

  LensSettings GetLens() const;
  void SetLens(const LensSettings& lens);

  // World to camera: camera space has x right, y up and z forward.
  glm::mat4 ViewMatrix() const;
  // Camera space to clip space, depth from -1 (near) to 1 (far).
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
  glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;

  // From the near plane through the point, away from the camera.
  Ray ViewportPointToRay(const glm::vec2& viewport) const;
  Ray ScreenPointToRay(const glm::vec2& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0.0f;
};

}  // namespace engine

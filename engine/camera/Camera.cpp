/*
 * Turns a camera's pose and lens into matrices, and converts points between world, viewport (0..1,
 * from the lower left) and screen pixels. The point conversions do the projection by hand instead
 * of using the matrices, so a change to the lens maths has to be made in both places. In them z is
 * the distance ahead of the camera in world units, not a depth-buffer value. Screen conversions go
 * through the viewport ones, with the screen size taken from CameraService, where the camera is
 * registered while enabled.
 */
#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A lens whose planes touch or cross would divide by zero.
constexpr float kMinimumDepthRange = 1e-4f;

}  // namespace

Camera* Camera::Main(World& world) {
  return world.Service<CameraService>().MainCamera();
}

Camera* Camera::Rendering(World& world) {
  return world.Service<CameraService>().RenderingCamera();
}

void Camera::OnEnable() {
  GetWorld().Service<CameraService>().Register(*this);
}

void Camera::OnDisable() {
  GetWorld().Service<CameraService>().Unregister(*this);
}

glm::vec3 Camera::position() const {
  return GetTransform().position();
}

glm::quat Camera::rotation() const {
  return GetTransform().rotation();
}

glm::vec3 Camera::forward() const {
  return GetTransform().forward();
}

int Camera::pixelWidth() const {
  return GetWorld().Service<CameraService>().ScreenWidth();
}

int Camera::pixelHeight() const {
  return GetWorld().Service<CameraService>().ScreenHeight();
}

// An override above 0 wins; otherwise it is the screen's width over its height, 0.5625 for 540 x
// 960.
float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

LensSettings Camera::GetLens() const {
  LensSettings lens;
  lens.fieldOfView = fieldOfView;
  lens.orthographic = orthographic;
  lens.orthographicSize = orthographicSize;
  lens.nearClipPlane = nearClipPlane;
  lens.farClipPlane = farClipPlane;
  return lens;
}

// The aspect override is not part of a lens, so it survives this call.
void Camera::SetLens(const LensSettings& lens) {
  fieldOfView = lens.fieldOfView;
  orthographic = lens.orthographic;
  orthographicSize = lens.orthographicSize;
  nearClipPlane = lens.nearClipPlane;
  farClipPlane = lens.farClipPlane;
}

// With the camera at (0, 0, -10) and no rotation, the world's origin lands at (0, 0, 10): what
// lies ahead has positive z.
glm::mat4 Camera::ViewMatrix() const {
  // The camera's own frame is already x right, y up, z forward, so the view
  // is the inverse of its unscaled pose.
  const glm::mat4 pose = glm::translate(glm::mat4(1.0f), position()) * glm::toMat4(rotation());
  return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
  const float nearPlane = nearClipPlane;
  // The far plane is pushed just beyond the near one if needed: near 0.3 with far 0.1 uses 0.3001.
  // The fields themselves keep their values.
  const float farPlane = std::max(farClipPlane, nearPlane + kMinimumDepthRange);
  if (orthographic) {
    // The size is half the height of the view: 5 shows 10 units from bottom to top, and at aspect
    // 0.5625 the half width is 2.8125.
    const float h = orthographicSize;
    const float w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
  }
  // Left-handed to match the view's forward z, with depth running from -1 to 1 as OpenGL expects.
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearPlane, farPlane);
}

// The field of view is vertical, so aspect enters x alone. With 90 degrees and aspect 1, a point 1
// to the right and 2 ahead gives x = 1 / 2 = 0.5, which becomes 0.75 in the viewport. Points
// outside the view are not clamped and fall outside 0..1.
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec3 local = glm::inverse(rotation()) * (world - position());
  float x = 0.0f;
  float y = 0.0f;
  if (orthographic) {
    x = local.x / (orthographicSize * aspect());
    y = local.y / orthographicSize;
  } else {
    // Points behind the camera mirror through the centre, as a projection
    // does; callers tell them apart by their negative depth.
    const float ahead = std::abs(local.z) < 1e-6f ? 1e-6f : local.z;
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    x = local.x / (ahead * tanHalf * aspect());
    y = local.y / (ahead * tanHalf);
  }
  return {x * 0.5f + 0.5f, y * 0.5f + 0.5f, local.z};
}

// The inverse of WorldToViewportPoint, given the same lens and pose: with 90 degrees and aspect 1,
// (0.75, 0.5, 2) leads back to 1 right and 2 ahead. In perspective a z of 0 gives the camera's own
// position whatever x and y are, so callers must supply a depth.
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float x = viewport.x * 2.0f - 1.0f;
  const float y = viewport.y * 2.0f - 1.0f;
  const float ahead = viewport.z;
  glm::vec3 local;
  if (orthographic) {
    local = {x * orthographicSize * aspect(), y * orthographicSize, ahead};
  } else {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    local = {x * tanHalf * aspect() * ahead, y * tanHalf * ahead, ahead};
  }
  return position() + rotation() * local;
}

// Pixel 270 of a 540 wide screen becomes 0.5; z passes through unchanged.
glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const {
  return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()),
          screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const {
  return {viewport.x * static_cast<float>(pixelWidth()),
          viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The ray starts on the near plane, not at the eye. Orthographic rays are parallel, so they share
// the camera's forward direction. For perspective, the point at depth 1 gives a direction that
// does not depend on the near plane.
Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  Ray ray;
  ray.origin = ViewportToWorldPoint({viewport, nearClipPlane});
  if (orthographic) {
    ray.direction = forward();
  } else {
    // Every point of a perspective view lies on a line through the eye.
    ray.direction = glm::normalize(ViewportToWorldPoint({viewport, 1.0f}) - position());
  }
  return ray;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  // The depth of 0 is a filler: it is dropped again below, as the ray sets its own depths.
  const glm::vec3 v = ScreenToViewportPoint({screen, 0.0f});
  return ViewportPointToRay({v.x, v.y});
}

}  // namespace engine

/*
 * Blends two camera states field by field; LerpState mixes the poses and leaves the lenses to
 * LerpLens.
 */
#include "engine/camera/CameraState.h"

#include <glm/common.hpp>

namespace engine {

LensSettings LerpLens(const LensSettings& a, const LensSettings& b, float t) {
  LensSettings out;
  out.fieldOfView = glm::mix(a.fieldOfView, b.fieldOfView, t);
  out.orthographicSize = glm::mix(a.orthographicSize, b.orthographicSize, t);
  out.nearClipPlane = glm::mix(a.nearClipPlane, b.nearClipPlane, t);
  out.farClipPlane = glm::mix(a.farClipPlane, b.farClipPlane, t);
  // A flag cannot be mixed: at exactly t = 0.5 the projection is already b's.
  out.orthographic = t < 0.5f ? a.orthographic : b.orthographic;
  return out;
}

CameraState LerpState(const CameraState& a, const CameraState& b, float t) {
  CameraState out;
  out.position = glm::mix(a.position, b.position, t);
  // Normalizing keeps rounding from leaving a quaternion slightly off unit length.
  out.rotation = glm::normalize(glm::slerp(a.rotation, b.rotation, t));
  out.lens = LerpLens(a.lens, b.lens, t);
  return out;
}

}  // namespace engine

#pragma once
// Conversions between the engine's values (GLM, transforms) and Bullet's,
// shared by every part of the physics world. Poses are read from transforms
// and compared to the last bit, so that an object nobody moved is never
// pushed into Bullet again.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/detail/Geometry.h"

namespace engine::physics_detail {

struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation = glm::identity<glm::quat>();
  glm::vec3 scale{1.0f};
};

inline btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
inline Vec ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btVector3 ToBt(const Vec& v) {
  return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

inline Pose ReadPose(const GameObject& object) {
  const Transform& t = object.GetTransform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

inline btTransform ToBt(const Pose& pose) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

// Where a collider's shape sits: its object's pose moved by the scaled centre.
inline btTransform ShapePose(const Pose& pose, const glm::vec3& center) {
  const glm::vec3 offset = pose.rotation * (center * pose.scale);
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + offset));
}

// A collider's pose in its body's frame (unscaled, at the body object's
// origin), composed from the local values of the objects in between. Built
// from local values alone, it does not change while the body moves, so an
// unchanged pose compares equal to the last bit.
inline Pose RelativePose(const GameObject& collider, const GameObject& body,
                         const glm::vec3& bodyScale) {
  Pose rel;
  rel.scale = glm::vec3(1.0f);
  for (const GameObject* o = &collider; o && o != &body; o = o->GetParent()) {
    const Transform& t = o->GetTransform();
    rel.position = t.localPosition() + t.localRotation() * (t.localScale() * rel.position);
    rel.rotation = t.localRotation() * rel.rotation;
    rel.scale = t.localScale() * rel.scale;
  }
  rel.position *= bodyScale;
  rel.scale *= bodyScale;
  return rel;
}

inline bool SamePose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

}  // namespace engine::physics_detail

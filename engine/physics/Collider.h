#pragma once
// Colliders: the shapes physics sees. A collider with a rigid body on its
// object or on a parent is part of that body (all the body's colliders form
// one compound shape); a collider without one is static and follows its
// object's transform at every physics step.
//
// Sizes are in the object's local units and scale with the object: a box by
// each axis, a sphere by the largest axis, a capsule's height by its own axis
// and its radius by the larger of the other two. A collider's layer and tag
// are its object's.
//
// A trigger takes part in no collision; it reports the colliders that enter
// and leave it (see PhysicsEvents) when at least one of the two has a rigid
// body, kinematic or not.

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderEntry;
struct ShapeDesc;
class PhysicsImpl;
}  // namespace physics_detail

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape from the object's origin, in local units.
  glm::vec3 center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  int GetLayer() const;
  const std::string& GetTag() const;
  bool CompareTag(std::string_view tag) const;
  // The rigid body this collider belongs to, or null for a static collider.
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  // A copy has the same shape and settings and is in no physics world.
  Collider(const Collider& other);

  void OnEnable() override;
  void OnDisable() override;
  // Derived classes call this when their shape's dimensions change.
  void ShapeChanged();

 private:
  friend class physics_detail::PhysicsImpl;
  virtual void Describe(physics_detail::ShapeDesc& out) const = 0;

  glm::vec3 center_{0.0f};
  bool isTrigger_ = false;
  physics_detail::ColliderEntry* entry_ = nullptr;  // owned by the physics world
};

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));

  // Full edge lengths (not half extents).
  glm::vec3 size() const { return size_; }
  void SetSize(const glm::vec3& size);

 private:
  void Describe(physics_detail::ShapeDesc& out) const override;
  glm::vec3 size_{1.0f};
};

class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
  SphereCollider() = default;
  explicit SphereCollider(float radius, const glm::vec3& center = glm::vec3(0.0f));

  float radius() const { return radius_; }
  void SetRadius(float radius);

 private:
  void Describe(physics_detail::ShapeDesc& out) const override;
  float radius_ = 0.5f;
};

class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
  // Which local axis the capsule lies along.
  enum Direction : int { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = kAxisY,
                  const glm::vec3& center = glm::vec3(0.0f));

  float radius() const { return radius_; }
  void SetRadius(float radius);
  // End to end, caps included; a height below twice the radius gives a sphere.
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int direction);

 private:
  void Describe(physics_detail::ShapeDesc& out) const override;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = kAxisY;
};

// Triangles for a mesh collider. Shared between copies of a collider.
struct PhysicsMesh {
  std::vector<glm::vec3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle
};

// A triangle mesh for static scenery. Rays and sweeps meet only the front of
// each triangle: the side (b - a) x (c - a) points to, which is the side from
// which a, b, c run clockwise. A mesh collider is always static: under a
// rigid body it stays where its object is each step but takes no part in the
// body's motion (a warning is logged).
class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
  MeshCollider() = default;

  // Copies the mesh. Indices out of range and a count that is not a multiple
  // of three drop the triangles concerned, with a warning.
  void SetMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
  const std::shared_ptr<const PhysicsMesh>& mesh() const { return mesh_; }

 private:
  void Describe(physics_detail::ShapeDesc& out) const override;
  std::shared_ptr<const PhysicsMesh> mesh_;
};

}  // namespace engine

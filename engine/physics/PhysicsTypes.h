#pragma once
// Plain values that the physics interface hands out and takes in: query
// results, contacts, and the modes of forces and queries.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

#include "engine/core/Layers.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// Queries without an explicit mask skip the "Ignore Raycast" layer.
inline constexpr std::uint32_t kDefaultRaycastLayers = ~Layers::MaskOf(Layers::kIgnoreRaycast);

// Whether a query reports trigger colliders. UseGlobal follows
// PhysicsWorld::queriesHitTriggers (true unless changed).
enum class QueryTriggers : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce and AddTorque read their vector.
enum class ForceMode : int {
  Force = 0,           // newtons, applied over the next fixed step
  Acceleration = 5,    // metres per second squared over the next step, whatever the mass
  Impulse = 1,         // newton seconds, at once
  VelocityChange = 2,  // metres per second, at once, whatever the mass
};

// Axes a rigid body may not move along or turn about (world axes).
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) |
                                           static_cast<std::uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// One hit of a ray or sphere cast. The pointers stay valid until the collider
// is disabled or destroyed.
struct RaycastHit {
  glm::vec3 point{0.0f};   // where the surface was met (zero for a sweep that starts overlapping)
  glm::vec3 normal{0.0f};  // surface normal there, facing the caster
  float distance = 0.0f;   // along the direction, from the origin (a sweep: of the sphere's centre)
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
};

// What a query that fills a buffer wrote, and how many it found in all. A
// total above `written` means the buffer was too small: casts kept the
// nearest, an overlap kept the first it met.
struct QueryCount {
  int written = 0;
  int total = 0;
  bool Overflowed() const { return total > written; }
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};   // pointing from the other collider towards this one
  float separation = 0.0f;  // negative while the two overlap
};

// What a collision listener is told about the other side of a new contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  GameObject* gameObject = nullptr;
  // The other side's velocity minus this side's at the first contact point,
  // as they were moving just before the step that brought them together.
  glm::vec3 relativeVelocity{0.0f};
  // The impulse the step applied to this side to resolve the contact.
  glm::vec3 impulse{0.0f};
  std::array<ContactPoint, 4> contacts{};
  int contactCount = 0;
};

}  // namespace engine

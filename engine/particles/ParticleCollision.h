#pragma once
// What the particle simulation needs from a collision world: a cast of a
// short segment (one particle's move in one step) and a way to tell the
// objects concerned that particles touched something. The physics module
// supplies both; tests may supply their own.

#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>

namespace engine {

class Collider;
class GameObject;

struct ParticleHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float distance = 0.0f;               // from the segment's start
  GameObject* object = nullptr;        // the object struck
  const Collider* collider = nullptr;  // its collider, when the collision world has one
};

// The nearest hit on the segment from `from` to `to` among colliders on the
// layers of `layerMask`: fills `hit` and returns true, or returns false.
using ParticleSegmentCast = std::function<bool(const glm::vec3& from, const glm::vec3& to,
                                               std::uint32_t layerMask, ParticleHit& hit)>;

// Called once per step for every object that particles of a system struck,
// with the first hit on it: it tells both sides.
using ParticleCollisionDelivery =
    std::function<void(GameObject& particleSystemObject, const ParticleHit& hit)>;

struct ParticleCollisionBackend {
  ParticleSegmentCast cast;
  ParticleCollisionDelivery deliver;

  bool IsReady() const { return static_cast<bool>(cast); }
};

}  // namespace engine

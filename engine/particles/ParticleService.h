#pragma once
// The particle module of a world: the systems that are enabled (for the
// renderer to draw), the gravity they fall by, and the collision world their
// particles collide with. Components reach it with
// GetWorld().Service<ParticleService>().

#include <glm/vec3.hpp>

#include <span>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleCollision.h"

namespace engine {

class ParticleSystem;

class ParticleService final : public WorldService {
 public:
  explicit ParticleService(World& world);

  // World-space gravity; a system falls by it times its gravity modifier.
  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& gravity) { gravity_ = gravity; }

  // The collision world: the world's physics unless replaced (tests give
  // their own). An empty backend lets particles fly through everything.
  const ParticleCollisionBackend& CollisionBackend() const { return collision_; }
  void SetCollisionBackend(ParticleCollisionBackend backend) { collision_ = std::move(backend); }

  // Enabled systems, in the order they were enabled.
  std::span<ParticleSystem* const> Systems() const { return systems_; }

 private:
  friend class ParticleSystem;
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  ParticleCollisionBackend collision_;
  std::vector<ParticleSystem*> systems_;
};

}  // namespace engine

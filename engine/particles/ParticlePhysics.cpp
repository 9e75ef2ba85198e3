#include "engine/particles/ParticlePhysics.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ParticleCollisionBackend PhysicsParticleCollision(World& world) {
  ParticleCollisionBackend backend;
  // Physics is looked up, never made: a world without it has nothing to hit.
  // Once found it is kept, since it lives as long as the world.
  backend.cast = [world = &world, physics = static_cast<PhysicsWorld*>(nullptr)](
                     const glm::vec3& from, const glm::vec3& to, std::uint32_t layerMask,
                     ParticleHit& hit) mutable {
    if (!physics) physics = world->FindService<PhysicsWorld>();
    if (!physics) return false;
    const glm::vec3 step = to - from;
    const float length = glm::length(step);
    if (!(length > 0.0f)) return false;
    RaycastHit found;
    if (!physics->Raycast(from, step / length, length, found, layerMask, QueryTriggers::Ignore))
      return false;
    hit.point = found.point;
    hit.normal = found.normal;
    hit.distance = found.distance;
    hit.collider = found.collider;
    hit.object = found.collider ? &found.collider->GetGameObject() : nullptr;
    return hit.object != nullptr;
  };
  backend.deliver = [](GameObject& particleSystemObject, const ParticleHit& hit) {
    if (!hit.object) return;
    // The struck side hears which system's particles hit it; the system's
    // own object hears what its particles hit.
    const Handle<GameObject> struck(hit.object);
    if (hit.collider)
      SendParticleCollision(*hit.collider, particleSystemObject);
    else
      SendParticleCollision(*hit.object, particleSystemObject);
    if (GameObject* other = struck.Get(); other && other != &particleSystemObject)
      SendParticleCollision(particleSystemObject, *other);
  };
  return backend;
}

}  // namespace engine

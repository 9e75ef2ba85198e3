/*
 * Keeps unowned pointers to the enabled systems and starts out with physics as the collision
 * backend.
 */
#include "engine/particles/ParticleService.h"

#include <algorithm>

#include "engine/particles/ParticlePhysics.h"

namespace engine {

ParticleService::ParticleService(World& world) : collision_(PhysicsParticleCollision(world)) {
  systems_.reserve(256);
}

void ParticleService::Register(ParticleSystem& system) {
  // Registering twice leaves one entry, which keeps its place in the order.
  if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end())
    systems_.push_back(&system);
}

void ParticleService::Unregister(ParticleSystem& system) {
  std::erase(systems_, &system);
}

}  // namespace engine

/*
 * Hands the particle module's component type to the registry it is given.
 */
#include "engine/particles/ParticleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

void RegisterParticleComponents(ComponentRegistry& registry) {
  registry.Register<ParticleSystem>();
}

}  // namespace engine

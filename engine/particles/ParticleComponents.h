#pragma once
// Makes the particle module's components known by name to templates.

namespace engine {

class ComponentRegistry;

// ParticleSystem.
void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace engine

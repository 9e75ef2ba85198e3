#pragma once
// Particle collision against the world's physics: each moving particle's
// step is a ray cast against solid colliders (triggers are passed through),
// and a hit is delivered as a particle collision to the listeners of both
// the object struck and the particle system's object.

#include "engine/particles/ParticleCollision.h"

namespace engine {

class World;

// The backend a particle service starts with. It uses the world's physics if
// there is any; without physics nothing is ever hit.
ParticleCollisionBackend PhysicsParticleCollision(World& world);

}  // namespace engine

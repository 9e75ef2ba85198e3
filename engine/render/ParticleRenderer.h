#pragma once
// How the particles of the particle system on the same object look. A
// system without one draws soft round alpha-blended dots.
//
// Particles are quads that face the camera, `size` metres across; with a
// velocityStretch above 0 they stretch along their motion by that many
// seconds of travel (sparks, streaks of debris).
//
// Header-only, like every component of the renderer.

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

enum class ParticleBlend : std::int32_t {
  Alpha = 0,
  Additive = 1,  // fire, flashes, sparks: light adds up
};

enum class ParticleLook : std::int32_t {
  SoftDot = 0,  // bright centre fading out: smoke, glow
  Disc = 1,     // a hard-edged round dot
  Square = 2,
};

class ParticleRenderer final : public Component {
  ENGINE_COMPONENT(ParticleRenderer)

  ParticleBlend blend = ParticleBlend::Alpha;
  ParticleLook look = ParticleLook::SoftDot;
  float velocityStretch = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("blend", &ParticleRenderer::blend);
    f.Add("look", &ParticleRenderer::look);
    f.Add("velocityStretch", &ParticleRenderer::velocityStretch);
  }
};

}  // namespace engine

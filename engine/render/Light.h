#pragma once
// The sun: a directional light shining along its object's forward axis
// (+Z of its transform), with an optional shadow. The renderer uses the
// first enabled one; a scene without one is lit by its ambient light alone.
//
// Header-only, like every component of the renderer.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

enum class LightShadows : std::int32_t {
  None = 0,
  Hard = 1,
  Soft = 2,  // filtered edges
};

class Light final : public Component {
  ENGINE_COMPONENT(Light)

  glm::vec4 color{1.0f, 0.96f, 0.88f, 1.0f};
  float intensity = 1.0f;
  LightShadows shadows = LightShadows::Soft;
  float shadowStrength = 0.75f;  // 1: shadowed surfaces get no sunlight at all
  // Shadows are cast within this many metres of the camera.
  float shadowDistance = 60.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("color", &Light::color);
    f.Add("intensity", &Light::intensity);
    f.Add("shadows", &Light::shadows);
    f.Add("shadowStrength", &Light::shadowStrength);
    f.Add("shadowDistance", &Light::shadowDistance);
  }

 protected:
  void OnEnable() override { GetWorld().Service<RenderScene>().Add(*this); }
  void OnDisable() override { GetWorld().Service<RenderScene>().Remove(*this); }
};

}  // namespace engine

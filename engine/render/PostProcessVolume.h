#pragma once
// A screen effect laid over what the camera sees: a vignette that darkens
// (or tints) the edges of the picture, at `weight` from 0 (none) to 1 (all
// of it). The game tweens the weight (the death camera's fade, say); the
// renderer reads the strongest enabled volume's vignette every frame.
//
// Header-only, like every component of the renderer.

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

class PostProcessVolume final : public Component {
  ENGINE_COMPONENT(PostProcessVolume)

  float weight = 1.0f;  // 0 to 1
  glm::vec4 vignetteColor{0.0f, 0.0f, 0.0f, 1.0f};
  // How much of the colour the corners get at full weight.
  float vignetteIntensity = 0.6f;
  // Where the darkening starts and where it is full, as a fraction of the
  // distance from the centre of the screen to a corner.
  float vignetteInner = 0.35f;
  float vignetteOuter = 1.0f;

  // What this volume lays over the screen now: 0 when disabled or weightless.
  float Strength() const {
    return std::clamp(weight, 0.0f, 1.0f) * std::clamp(vignetteIntensity, 0.0f, 1.0f);
  }

  template <typename F>
  static void Describe(F& f) {
    f.Add("weight", &PostProcessVolume::weight);
    f.Add("vignetteColor", &PostProcessVolume::vignetteColor);
    f.Add("vignetteIntensity", &PostProcessVolume::vignetteIntensity);
    f.Add("vignetteInner", &PostProcessVolume::vignetteInner);
    f.Add("vignetteOuter", &PostProcessVolume::vignetteOuter);
  }

 protected:
  void OnEnable() override { GetWorld().Service<RenderScene>().Add(*this); }
  void OnDisable() override { GetWorld().Service<RenderScene>().Remove(*this); }
};

}  // namespace engine

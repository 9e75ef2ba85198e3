#pragma once
// A polyline through `positions`, drawn as a ribbon that faces the camera;
// its width and colour run from the start values at the first point to the
// end values at the last. Points are in world space, or in the object's
// space when useWorldSpace is false.
//
// Header-only, like every component of the renderer.

#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

class LineRenderer final : public Component {
  ENGINE_COMPONENT(LineRenderer)

  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  bool additive = false;  // light adds up: glows, beams

  template <typename F>
  static void Describe(F& f) {
    f.Add("positions", &LineRenderer::positions);
    f.Add("useWorldSpace", &LineRenderer::useWorldSpace);
    f.Add("startWidth", &LineRenderer::startWidth);
    f.Add("endWidth", &LineRenderer::endWidth);
    f.Add("startColor", &LineRenderer::startColor);
    f.Add("endColor", &LineRenderer::endColor);
    f.Add("additive", &LineRenderer::additive);
  }

 protected:
  void OnEnable() override { GetWorld().Service<RenderScene>().Add(*this); }
  void OnDisable() override { GetWorld().Service<RenderScene>().Remove(*this); }
};

}  // namespace engine

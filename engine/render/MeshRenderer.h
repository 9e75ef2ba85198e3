#pragma once
// A coloured shape drawn at its object: a box, a sphere, a capsule, a
// cylinder or a plane, lit by the scene's sun and ambient light.
//
// Sizes are in the object's local units, before its transform's scale:
//   Box       edge lengths along x, y and z
//   Sphere    diameters along x, y and z (an ellipsoid when they differ)
//   Capsule   x: diameter, y: whole height (caps included, at least the
//             diameter); the caps stay round under a stretched scale
//   Cylinder  x and z: diameters, y: height
//   Plane     x by z, facing +Y; y is ignored
// Every shape is centred on the object (plus `center`). A colour whose alpha
// is below 1 is see-through (a decal fading out), and casts no shadow; at 0
// nothing is drawn. Swapping `color` is how a shape changes its look (a
// burnt wreck).
//
// A shape may carry a picture (`texture`, a resource path such as
// "Art/Vehicle/Track"), multiplied into its colour. Each face, and the
// way round a sphere, cylinder or capsule, spans the picture once;
// `textureScale` repeats it that many times across and `textureOffset`
// slides it, in picture widths, wrapping round: a tank's track rolls by
// moving its offset every frame.
//
// Header-only on purpose: game code and headless programs make and describe
// these without linking the renderer.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

enum class ShapeKind : std::int32_t {
  Box = 0,
  Sphere = 1,
  Capsule = 2,
  Cylinder = 3,
  Plane = 4,
};
inline constexpr int kShapeKindCount = 5;

class MeshRenderer final : public Component {
  ENGINE_COMPONENT(MeshRenderer)

  ShapeKind shape = ShapeKind::Box;
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  bool castShadows = true;
  bool receiveShadows = true;
  bool unlit = false;   // its colour as it is: flashes, glowing markers
  std::string texture;  // empty: the colour alone
  glm::vec2 textureScale{1.0f};
  glm::vec2 textureOffset{0.0f};

  template <typename F>
  static void Describe(F& f) {
    f.Add("shape", &MeshRenderer::shape);
    f.Add("size", &MeshRenderer::size);
    f.Add("center", &MeshRenderer::center);
    f.Add("color", &MeshRenderer::color);
    f.Add("castShadows", &MeshRenderer::castShadows);
    f.Add("receiveShadows", &MeshRenderer::receiveShadows);
    f.Add("unlit", &MeshRenderer::unlit);
    f.Add("texture", &MeshRenderer::texture);
    f.Add("textureScale", &MeshRenderer::textureScale);
    f.Add("textureOffset", &MeshRenderer::textureOffset);
  }

 protected:
  void OnEnable() override { GetWorld().Service<RenderScene>().Add(*this); }
  void OnDisable() override { GetWorld().Service<RenderScene>().Remove(*this); }
};

}  // namespace engine

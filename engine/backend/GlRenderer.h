#pragma once
// The forward renderer on OpenGL 3.3 core. Each frame, in order:
//   1 the sun's shadow map (when the first light casts shadows)
//   2 the sky: a gradient from the scene's horizon colour to its top colour
//   3 the shapes, lit by the sun and the scene's ambient light (three
//     colours, sky, equator and ground, blended by the surface's facing,
//     or one flat colour); a shape's picture, tiled and offset, tints its
//     colour, one draw for each run of shapes with the same picture
//   4 lines, trails and particles, alpha-blended, then additive
//   5 world-space canvases, depth-tested against the scene
//   6 screen-space canvases over everything, in sorting order
// Needs a current OpenGL 3.3 core context for its whole life: the window
// (Window.h) makes one. The public face holds no OpenGL types.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/Font.h"
#include "engine/backend/Renderer.h"

namespace engine {

struct RendererOptions {
  std::filesystem::path fontPath{render::Font::kDefaultPath};
  std::filesystem::path boldFontPath{render::Font::kDefaultBoldPath};
};

class GlRenderer final : public Renderer {
 public:
  // Nothing (and the reason) when the context lacks what the renderer needs
  // or a shader does not build. A font that cannot be read leaves labels
  // undrawn, after one log line.
  static std::unique_ptr<GlRenderer> Create(const RendererOptions& options, std::string& error);
  ~GlRenderer() override;

  // The size of the surface drawn to, in pixels.
  void SetViewport(int width, int height);
  int width() const;
  int height() const;

  void Render(World& world) override;
  const RenderStats& Stats() const override;
  // Reads back the surface as last drawn (before it is shown).
  bool ReadPixels(PixelImage& out) override;

  // The CPU half alone (lists built, nothing drawn): what a frame costs
  // before the GPU sees it.
  void BuildOnly(World& world);

 private:
  struct Impl;
  explicit GlRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

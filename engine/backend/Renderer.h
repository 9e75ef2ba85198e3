#pragma once
// What draws a world, and what it hands back: the figures of the last frame
// and its pixels. The OpenGL renderer of the window (GlRenderer.h) is the
// one there is; headless runs draw nothing and need none.

#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>

namespace engine {

class World;

// What the last frame drew.
struct RenderStats {
  int shapes = 0;         // shapes drawn by the camera (after culling)
  int shadowCasters = 0;  // shapes drawn into the shadow map
  int lineQuads = 0;      // pieces of lines, trails and immediate lines
  int particles = 0;
  int uiQuads = 0;  // interface quads, glyphs included
  int glyphs = 0;
  int drawCalls = 0;
};

// Pixels of a frame, 8-bit RGBA, rows stored from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) in screen coordinates: pixels from the bottom left,
  // like every screen position of the engine. Out of range reads black.
  glm::u8vec4 Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const auto i = (static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the world as it stands now: its main camera's view of the shapes,
  // lines, trails and particles over the sky, then the interface.
  virtual void Render(World& world) = 0;
  virtual const RenderStats& Stats() const = 0;
  // The pixels of the frame last drawn; false when there are none.
  virtual bool ReadPixels(PixelImage& out) = 0;
};

}  // namespace engine

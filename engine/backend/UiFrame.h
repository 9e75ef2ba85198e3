#pragma once
// The interface of one frame as the GPU draws it: quads (4 vertices each)
// in drawing order, cut into batches that share a texture and a space.

#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine::render {

// What a quad's pixels are.
enum class UiFill : std::int32_t {
  Shape = 0,  // its colour, cut to a rectangle, rounded rectangle or ellipse
  Image = 1,  // a picture's texels times its colour
  Glyph = 2,  // a character from the font's distance field
};

struct UiVertex {
  glm::vec3 position{0.0f};
  // Shape: the point relative to the shape's centre, in the element's
  // units; Image and Glyph: texture coordinates.
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255};
  // Screen pixels outside (xMin, yMin, xMax, yMax) are not drawn.
  glm::vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
  // x: the fill; Shape: y, z half the shape's size, w its corner radius
  // (-1: an ellipse); Glyph: y the distance field's softness, z weight
  // (above 0 thickens the character: bold).
  glm::vec4 shape{0.0f};
};

// No texture: shapes only.
inline constexpr int kNoTexture = -1;
// The font atlas.
inline constexpr int kFontTexture = 0;

struct UiBatch {
  int firstQuad = 0;
  int quadCount = 0;
  int texture = kNoTexture;  // kFontTexture, or an image id of the image store
  bool worldSpace = false;   // drawn through the camera with depth, else over the screen
};

struct UiFrame {
  std::vector<UiVertex> vertices;
  std::vector<UiBatch> batches;
  int glyphs = 0;

  int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
  void Clear() {
    vertices.clear();
    batches.clear();
    glyphs = 0;
  }
};

}  // namespace engine::render

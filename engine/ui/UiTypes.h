#pragma once
// Small value types shared by the interface widgets.

#include <algorithm>
#include <cstdint>

#include <glm/common.hpp>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  // Edges included.
  bool Contains(glm::vec2 p) const {
    return p.x >= x && p.y >= y && p.x <= xMax() && p.y <= yMax();
  }

  static Rect MinMax(glm::vec2 lo, glm::vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
  // The overlap of two rectangles (empty, with zero size, when they do not meet).
  static Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::max(lo, glm::min(a.max(), b.max()));
    return MinMax(lo, hi);
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Where content sits inside a rectangle; rows from the top.
enum class TextAnchor : std::int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// 0 (left) to 1 (right) for the column, 0 (top) to 1 (bottom) for the row.
inline float HorizontalFraction(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float VerticalFractionFromTop(TextAnchor a) {
  return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// An 8-bit RGBA colour, as vertex colours are stored.
using Color32 = glm::u8vec4;

inline Color32 ToColor32(const glm::vec4& c) {
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {channel(c.x), channel(c.y), channel(c.z), channel(c.w)};
}
inline glm::vec4 ToColor(Color32 c) {
  return glm::vec4(c) / 255.0f;
}

}  // namespace engine

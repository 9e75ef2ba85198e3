#pragma once
// A colour over a span of 0 to 1, drawn through keys joined by straight
// lines (red, green, blue and alpha each on its own): the tint of a shine
// sweeping over a button, say.
//
//   Gradient glow({{0.0f, {1, 1, 1, 0}}, {0.5f, {1, 1, 1, 1}}, {1.0f, {1, 1, 1, 0}}});
//   shineImg.SetColor(glow.Evaluate(progress));
//
// Before the first key and after the last the end key's colour holds. A
// gradient without keys is white everywhere.
//
// In templates a gradient is an object with its keys in increasing time:
//
//   { "keys": [ { "time": 0, "color": "#FFFFFF00" }, { "time": 1, "color": "#FFFFFF" } ] }

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Fields.h"

namespace engine {

struct GradientKey {
  float time = 0.0f;
  glm::vec4 color{1.0f};

  template <typename F>
  static void Describe(F& f) {
    f.Add("time", &GradientKey::time);
    f.Add("color", &GradientKey::color);
  }
};

struct Gradient {
  Gradient() = default;
  explicit Gradient(std::vector<GradientKey> k) : keys(std::move(k)) {}

  std::vector<GradientKey> keys;  // in increasing time

  bool empty() const { return keys.empty(); }
  glm::vec4 Evaluate(float time) const;

  template <typename F>
  static void Describe(F& f) {
    f.Add("keys", &Gradient::keys);
  }
};

}  // namespace engine

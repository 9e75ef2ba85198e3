#pragma once
// How the brain moves from one virtual camera to the next: a cut, or a
// curve over a time.

#include <string>
#include <string_view>
#include <vector>

#include <cstdint>

namespace engine {

enum class BlendStyle : std::int32_t {
  Cut = 0,        // at once
  EaseInOut = 1,  // slow out of the old shot, slow into the new one
  EaseIn = 2,     // straight out of the old shot, slow into the new one
  EaseOut = 3,    // slow out of the old shot, straight into the new one
  HardIn = 4,     // slow out of the old shot, accelerating into the new one
  HardOut = 5,    // leaps out of the old shot, decelerating into the new one
  Linear = 6,
};

struct BlendDefinition {
  BlendStyle style = BlendStyle::EaseInOut;
  float time = 2.0f;  // seconds; zero or less is a cut

  bool IsCut() const { return style == BlendStyle::Cut || time <= 0.0f; }

  template <typename F>
  static void Describe(F& f) {
    f.Add("style", &BlendDefinition::style);
    f.Add("time", &BlendDefinition::time);
  }
};

// The share of the new shot at progress t (0 to 1) of a blend. Every style
// maps 0 to 0 and 1 to 1 and never goes back.
float EvaluateBlend(BlendStyle style, float t);

// A blend used for one pair of cameras instead of the default. Cameras are
// named by their object's name; an empty name matches any camera.
struct BlendOverride {
  std::string from;
  std::string to;
  BlendDefinition blend;

  template <typename F>
  static void Describe(F& f) {
    f.Add("from", &BlendOverride::from);
    f.Add("to", &BlendOverride::to);
    f.Add("blend", &BlendOverride::blend);
  }
};

// The most specific override for the pair (from and to, then any to `to`,
// then `from` to any), else `fallback`.
BlendDefinition FindBlend(const std::vector<BlendOverride>& overrides, std::string_view from,
                          std::string_view to, const BlendDefinition& fallback);

}  // namespace engine

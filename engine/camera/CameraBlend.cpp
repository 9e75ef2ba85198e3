#include "engine/camera/CameraBlend.h"

#include <algorithm>

namespace engine {

float EvaluateBlend(BlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Cubic Hermite curves from 0 to 1, named by their slopes at the two ends:
  // a slope of 0 is an ease, 1 is straight, 2 is hard.
  switch (style) {
    case BlendStyle::Cut:
      return 1.0f;
    case BlendStyle::EaseInOut:  // slopes 0, 0
      return t * t * (3.0f - 2.0f * t);
    case BlendStyle::EaseIn:  // slopes 1, 0
      return t + t * t - t * t * t;
    case BlendStyle::EaseOut:  // slopes 0, 1
      return 2.0f * t * t - t * t * t;
    case BlendStyle::HardIn:  // slopes 0, 2
      return t * t;
    case BlendStyle::HardOut:  // slopes 2, 0
      return 1.0f - (1.0f - t) * (1.0f - t);
    case BlendStyle::Linear:
      return t;
  }
  return t;
}

BlendDefinition FindBlend(const std::vector<BlendOverride>& overrides, std::string_view from,
                          std::string_view to, const BlendDefinition& fallback) {
  const BlendOverride* anyFrom = nullptr;
  const BlendOverride* anyTo = nullptr;
  for (const auto& o : overrides) {
    const bool fromMatches = o.from == from;
    const bool toMatches = o.to == to;
    if (fromMatches && toMatches) return o.blend;
    if (o.from.empty() && toMatches && !anyFrom) anyFrom = &o;
    if (fromMatches && o.to.empty() && !anyTo) anyTo = &o;
  }
  if (anyFrom) return anyFrom->blend;
  if (anyTo) return anyTo->blend;
  return fallback;
}

}  // namespace engine

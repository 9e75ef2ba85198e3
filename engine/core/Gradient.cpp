/*
 * Scans the keys in order and blends linearly across the segment holding the time.
 */
#include "engine/core/Gradient.h"

#include <glm/common.hpp>

namespace engine {

glm::vec4 Gradient::Evaluate(float time) const {
  if (keys.empty()) return glm::vec4(1.0f);
  if (time <= keys.front().time) return keys.front().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& next = keys[i];
    // Where two keys share a time, the earlier one's colour holds at exactly that time, the later
    // one's just after.
    if (time > next.time) continue;
    const GradientKey& previous = keys[i - 1];
    const float span = next.time - previous.time;
    const float share = span > 0.0f ? (time - previous.time) / span : 1.0f;
    return glm::mix(previous.color, next.color, share);
  }
  return keys.back().color;
}

}  // namespace engine

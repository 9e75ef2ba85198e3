/*
 * Evaluates keyed curves of one float. The constructor sorts the keys by time and Evaluate relies
 * on that order: it brings the time into the keys' span with Wrap, finds the segment by binary
 * search and blends its two ends. Problem checks a raw key list and is not called by the
 * constructor.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys, CurveWrap before, CurveWrap after)
    : keys_(std::move(keys)), before_(before), after_(after) {
  // Stability keeps keys of equal time in list order, so the search in Evaluate starts a segment
  // at the last of them.
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Constant(float value, float startTime, float endTime) {
  return Curve({{startTime, value, 0.0f, 0.0f}, {endTime, value, 0.0f, 0.0f}});
}

Curve Curve::Linear(float startTime, float startValue, float endTime, float endValue) {
  const float span = endTime - startTime;
  const float slope = span > 0.0f ? (endValue - startValue) / span : 0.0f;
  return Curve({{startTime, startValue, slope, slope}, {endTime, endValue, slope, slope}});
}

Curve Curve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
  return Curve({{startTime, startValue, 0.0f, 0.0f}, {endTime, endValue, 0.0f, 0.0f}});
}

std::string Curve::Problem(std::span<const CurveKey> keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    const CurveKey& k = keys[i];
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
        !std::isfinite(k.outTangent))
      return fmt::format("key {}: every number must be finite", i);
    if (i > 0 && !(k.time > keys[i - 1].time))
      return fmt::format("key {}: time {} is not after {}", i, k.time, keys[i - 1].time);
  }
  return {};
}

float Curve::Wrap(float time) const {
  const float first = keys_.front().time;
  const float last = keys_.back().time;
  const float span = last - first;
  const CurveWrap mode = time < first ? before_ : after_;
  // The fmod of an infinite time, or by a zero span, is NaN, so both cases clamp whatever the
  // mode.
  if (mode == CurveWrap::Clamp || !(span > 0.0f) || !std::isfinite(time))
    return std::clamp(time, first, last);
  if (mode == CurveWrap::Loop) {
    // fmod keeps the sign of the time, hence the added span below: with keys from 0 to 2, time 5
    // becomes 1 and -0.5 becomes 1.5.
    float u = std::fmod(time - first, span);
    if (u < 0.0f) u += span;
    return first + u;
  }
  float u = std::fmod(time - first, 2.0f * span);
  if (u < 0.0f) u += 2.0f * span;
  // The second half of the period runs backwards: with keys from 0 to 2, time 3 gives 4 - 3 = 1.
  return first + (u > span ? 2.0f * span - u : u);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  const float t = Wrap(time);
  // The segment [a, b] with a.time <= t < b.time; the last key itself
  // belongs to the segment before it.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                               [](float x, const CurveKey& k) { return x < k.time; });
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  const CurveKey& a = *(next - 1);
  const CurveKey& b = *next;
  const float dt = b.time - a.time;
  const float s = (t - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are per second while s runs from 0 to 1, so dt scales them. From (0, 0) to (2, 4)
  // with slopes of 2, t = 1 gives 0.5 + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine

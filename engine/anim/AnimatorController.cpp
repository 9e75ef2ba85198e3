/*
 * Finds parameters, clips, layers and states by name, and turns blend parameter values into one
 * weight per motion. The finders return an index into the searched list, or -1 when the name is
 * absent. BlendWeights sizes and zeroes the weight list and replaces values that are not finite
 * before it picks the 1D or 2D helper; both helpers count on that and on at least one motion.
 * Nothing here keeps state between calls.
 */
#include "engine/anim/AnimatorController.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <typename List>
int FindByName(const List& list, std::string_view name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

int AnimatorLayer::FindState(std::string_view stateName) const {
  return FindByName(states, stateName);
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  return FindByName(parameters, parameterName);
}

int AnimatorController::FindClip(std::string_view clipName) const {
  return FindByName(clips, clipName);
}

int AnimatorController::FindLayer(std::string_view layerName) const {
  return FindByName(layers, layerName);
}

namespace {

void OneDWeights(const std::vector<AnimatorBlendMotion>& motions, float x,
                 std::vector<float>& weights) {
  const size_t n = motions.size();
  if (x <= motions.front().threshold) {
    weights.front() = 1.0f;
    return;
  }
  if (x >= motions.back().threshold) {
    weights.back() = 1.0f;
    return;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const float lo = motions[i].threshold;
    const float hi = motions[i + 1].threshold;
    if (x > hi) continue;
    // With thresholds 0, 2 and 6 and x = 3, the pair 2..6 gives t = 0.25, so the weights are 0,
    // 0.75 and 0.25. Strictly rising thresholds keep the divisor above zero.
    const float t = (x - lo) / (hi - lo);
    weights[i] = 1.0f - t;
    weights[i + 1] = t;
    return;
  }
}

void TwoDWeights(const std::vector<AnimatorBlendMotion>& motions, glm::vec2 p,
                 std::vector<float>& weights) {
  const size_t n = motions.size();
  float sum = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const glm::vec2 pi = motions[i].position;
    float h = 1.0f;
    for (size_t j = 0; j < n && h > 0.0f; ++j) {
      if (j == i) continue;
      const glm::vec2 edge = motions[j].position - pi;
      // The share of the way from motion i to motion j that the point has covered is taken off 1,
      // and the smallest result counts. With motions at (0, 0) and (2, 0), the point (0.5, 0)
      // gives 0.75 and 0.25.
      h = std::min(h, 1.0f - glm::dot(p - pi, edge) / glm::dot(edge, edge));
    }
    weights[i] = std::max(0.0f, h);
    sum += weights[i];
  }
  if (sum > 0.0f) {
    for (float& w : weights) w /= sum;
    return;
  }
  // Rounding can leave no band covering the point: the nearest motion plays.
  size_t nearest = 0;
  for (size_t i = 1; i < n; ++i)
    if (glm::distance(p, motions[i].position) < glm::distance(p, motions[nearest].position))
      nearest = i;
  weights[nearest] = 1.0f;
}

}  // namespace

void BlendWeights(const AnimatorBlend& blend, float x, float y, std::vector<float>& weights) {
  weights.assign(blend.motions.size(), 0.0f);
  if (blend.motions.empty()) return;
  // A parameter gone to NaN or infinity would spread through the pose.
  if (!std::isfinite(x)) x = 0.0f;
  if (!std::isfinite(y)) y = 0.0f;
  if (blend.type == AnimatorBlendType::TwoD)
    TwoDWeights(blend.motions, glm::vec2(x, y), weights);
  else
    OneDWeights(blend.motions, x, weights);
}

std::string_view ToString(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "unknown";
}

}  // namespace engine

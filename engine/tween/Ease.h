#pragma once
// The easing curves of the tweens.
//
// Every curve maps progress 0 to 0 and 1 to 1 exactly; Back and Elastic
// leave [0, 1] in between. The formulas are Robert Penner's:
//   Back     overshoot s = 1.70158 (In, Out); s * 1.525 for InOut
//   Elastic  amplitude 1; period 0.3 for In and Out, 0.45 (0.3 * 1.5) for InOut
//   Bounce   four parabolic hops with the 7.5625 / 2.75 constants
// https://robertpenner.com/easing/

#include <cstdint>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased value of progress `t`; t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

}  // namespace engine

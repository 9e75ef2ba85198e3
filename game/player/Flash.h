#pragma once
// A short white flash over a reward screen: the opacity group rises to half
// in 0.1 s and falls back to nothing in another 0.1 s.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class Flash : public engine::Component {
  ENGINE_COMPONENT(Flash)

  static constexpr float kPeakAlpha = 0.5f;
  static constexpr float kHalfDuration = 0.1f;

  engine::Handle<engine::CanvasGroup> canvasGroup;

  template <typename F>
  static void Describe(F& f) {
    f.Add("canvasGroup", &Flash::canvasGroup);
  }

  void Play();
};

}  // namespace game

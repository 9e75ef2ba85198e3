#pragma once
// Sizes its own element to what it needs: a scroll view's content growing
// with the rows its layout group holds, a label fitting its text.

#include <cstdint>

#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class FitMode : std::int32_t {
  Unconstrained = 0,  // this axis is left alone
  MinSize = 1,
  PreferredSize = 2,
};

class ContentSizeFitter final : public UiBehaviour {
  ENGINE_COMPONENT(ContentSizeFitter)

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  template <typename F>
  static void Describe(F& f) {
    f.Add("horizontalFit", &ContentSizeFitter::horizontalFit);
    f.Add("verticalFit", &ContentSizeFitter::verticalFit);
  }

 protected:
  void Attach(detail::UiSlots& slots, bool attach) override;
};

}  // namespace engine

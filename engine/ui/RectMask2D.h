#pragma once
// Clips its own element and everything below it to its rectangle: nothing
// outside is drawn, and touches outside reach nothing below it. The viewport
// of a scroll view carries one.

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask2D final : public UiBehaviour {
  ENGINE_COMPONENT(RectMask2D)

  template <typename F>
  static void Describe(F&) {}

 protected:
  void Attach(detail::UiSlots& slots, bool attach) override;
};

}  // namespace engine

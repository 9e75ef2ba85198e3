#pragma once
// What an element asks of the layout group that places it.
//
// Every element has, per axis, a minimum, a preferred and a flexible size.
// Images offer their sprite's size as preferred, labels their measured
// text, layout groups what their children need; a LayoutElement overrides
// any of them (a negative value leaves that one to the others). A group
// never makes a child smaller than its minimum, gives it its preferred size
// when there is room, and shares what is left over among the children in
// proportion to their flexible sizes.

#include "engine/ui/UiBehaviour.h"

namespace engine {

struct LayoutSizes {
  float min = 0.0f;
  float preferred = 0.0f;
  float flexible = 0.0f;
};

class LayoutElement final : public UiBehaviour {
  ENGINE_COMPONENT(LayoutElement)

  bool ignoreLayout = false;  // the parent's group leaves this element alone
  float minWidth = -1.0f;
  float minHeight = -1.0f;
  float preferredWidth = -1.0f;
  float preferredHeight = -1.0f;
  float flexibleWidth = -1.0f;
  float flexibleHeight = -1.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("ignoreLayout", &LayoutElement::ignoreLayout);
    f.Add("minWidth", &LayoutElement::minWidth);
    f.Add("minHeight", &LayoutElement::minHeight);
    f.Add("preferredWidth", &LayoutElement::preferredWidth);
    f.Add("preferredHeight", &LayoutElement::preferredHeight);
    f.Add("flexibleWidth", &LayoutElement::flexibleWidth);
    f.Add("flexibleHeight", &LayoutElement::flexibleHeight);
  }

 protected:
  void Attach(detail::UiSlots& slots, bool attach) override;
};

}  // namespace engine

/*
 * Registers layout elements and size fitters, each kind in its own slot, as they attach or detach.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/ContentSizeFitter.h"

namespace engine {

void LayoutElement::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.layoutElement, this, attach);
}

void ContentSizeFitter::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.fitter, this, attach);
}

}  // namespace engine

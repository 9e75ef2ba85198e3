/*
 * Registers the mask in its object's slots, or withdraws it.
 */
#include "engine/ui/RectMask2D.h"

namespace engine {

void RectMask2D::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.mask, this, attach);
}

}  // namespace engine

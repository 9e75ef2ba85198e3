/*
 * Passes a graphic, as its base type, to the graphic slot when it attaches or detaches.
 */
#include "engine/ui/Graphic.h"

namespace engine {

void Graphic::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.graphic, this, attach);
}

}  // namespace engine

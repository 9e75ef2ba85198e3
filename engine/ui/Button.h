#pragma once
// A button: onClick runs when a touch goes down and comes up on it (and
// did not become a drag of something else), if it is interactable then.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Button)

  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;

  template <typename F>
  static void Describe(F& f) {
    Selectable::Describe(f);
  }
};

}  // namespace engine

/*
 * Keeps the graphic's enabled state in step with the switch; clicks go through SetIsOn, so they
 * notify listeners.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // A template can set isOn_ without the setters, so the graphic is brought into line here.
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // State and graphic are updated first, so listeners see the new value.
  ShowGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine

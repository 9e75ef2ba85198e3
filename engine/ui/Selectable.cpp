/*
 * Works out a widget's state from two pointer flags and whether it may be used now, and gives the
 * tint for that state. Pointer events only change the flags; state and tint are computed on each
 * call, so nothing needs refreshing when a group or setting changes.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"

namespace engine {

Selectable::Selectable(const Selectable& other)
    : UiBehaviour(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      interactable(other.interactable),
      transition(other.transition),
      colors(other.colors),
      targetGraphic(other.targetGraphic) {}

bool Selectable::IsInteractable() const {
  return interactable && GroupsAllowInteraction(GetGameObject());
}

SelectionState Selectable::currentSelectionState() const {
  // The order sets the priority: disabled hides a press, and a press hides the highlight, even
  // after the pointer slides off while held.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

glm::vec4 Selectable::CurrentTint() const {
  if (transition != SelectableTransition::ColorTint) return glm::vec4(1.0f);
  glm::vec4 tint = colors.normalColor;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted:
      tint = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      tint = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      tint = colors.disabledColor;
      break;
    default:
      break;
  }
  return tint * colors.colorMultiplier;
}

Graphic* Selectable::GetTargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetGameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) pointerDown_ = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
  // No interactable test here: a widget made non-interactable while held would otherwise stay
  // pressed.
  pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
}

void Selectable::OnDisable() {
  UiBehaviour::OnDisable();
  // A release or exit may go unseen while disabled, so neither flag is kept.
  pointerDown_ = false;
  pointerInside_ = false;
}

}  // namespace engine

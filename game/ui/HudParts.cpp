/*
 * Restarts the screen flash from maxAlpha, and turns presses, releases and disabling into held
 * events, with Hold dropping repeats.
 */
#include "game/ui/HudParts.h"

#include "engine/ui/UiTweens.h"

namespace game {

void FadeScreenEffect::Play() {
  engine::Image* image = fadeImg.Get();
  if (!image) return;
  fade_.Kill();
  image->GetGameObject().SetActive(true);
  image->SetAlpha(maxAlpha);
  fade_ = engine::TweenFade(*image, 0.0f, duration);
}

void HoldButton::Hold(bool held) {
  if (held_ == held) return;
  // Stored before the event goes out, so a listener asking IsHeld gets the new state.
  held_ = held;
  if (held)
    onDown.Invoke();
  else
    onUp.Invoke();
}

void HoldButton::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  Hold(true);
}

void HoldButton::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  Hold(false);
}

void HoldButton::OnDisable() {
  Hold(false);
}

}  // namespace game

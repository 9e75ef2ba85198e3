/*
 * Runs the flash as two chained fades, and turns pointer events into one press and one release per
 * hold.
 */
#include "game/ui/HudParts.h"

#include "engine/ui/UiTweens.h"

namespace game {

void FadeScreenEffect::Play() {
  engine::Image* flash = image.Get();
  if (!flash) return;
  // Stops the earlier fade first, or two would drive the same opacity.
  fade_.Kill();
  flash->GetGameObject().SetActive(true);
  fade_ =
      engine::TweenFade(*flash, 1.0f, durationIn).SetEase(engine::Ease::OutSine).OnComplete([this] {
        if (engine::Image* shown = image.Get())
          fade_ = engine::TweenFade(*shown, 0.0f, durationOut).SetEase(engine::Ease::OutSine);
      });
}

void HoldButton::Hold(bool held) {
  if (held_ == held) return;
  // Stored before the events fire, so a listener asking IsHeld gets the new state.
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

/*
 * Keeps a label's dots moving with an endless routine that writes ShowText plus the next dot step,
 * then waits. Enabling, showing and changing the text all meet in OnShow, which stops the running
 * routine before it starts another, so two never write the label in turn.
 */
#include "game/ui/effects/TextAnimation.h"

#include <utility>

#include "engine/core/GameObject.h"

namespace game {

engine::Text* TextAnimation::Label() {
  if (!txt.Get()) txt = GetGameObject().GetComponent<engine::Text>();
  return txt.Get();
}

void TextAnimation::OnEnable() {
  OnShow();
}

void TextAnimation::OnStart() {
  if (OnShowAtStart) OnShow();
}

void TextAnimation::OnShow() {
  StopRoutine(*animation_);
  if (!IsActiveAndEnabled()) return;  // enabling starts it
  animation_ = StartRoutine(Animate());
}

void TextAnimation::OnHide() {
  StopRoutine(*animation_);
  if (engine::Text* label = Label()) label->SetText("");
}

void TextAnimation::SetText(std::string text) {
  ShowText = std::move(text);
  OnShow();
}

engine::Routine TextAnimation::Animate() {
  for (;;) {
    for (std::string_view dots : kDots) {
      // ShowText is joined afresh at every step and never gets the dots itself.
      if (engine::Text* label = Label()) label->SetText(ShowText + std::string(dots));
      co_await engine::WaitForSeconds(Time);
    }
  }
}

}  // namespace game

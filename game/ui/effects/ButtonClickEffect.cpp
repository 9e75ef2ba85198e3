#include "game/ui/effects/ButtonClickEffect.h"

#include "engine/core/Transform.h"
#include "game/ui/AudioController.h"
#include "game/ui/VibrationController.h"

namespace game {

void ButtonClickEffect::OnCreate() {
  // A press before the first run still comes back to the scale it started from.
  baseScale_ = GetTransform().localScale();
}

void ButtonClickEffect::OnStart() {
  baseScale_ = GetTransform().localScale();
}

void ButtonClickEffect::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (isPunchScale) GetTransform().SetLocalScale(baseScale_ - glm::vec3(kPressShrink));
}

void ButtonClickEffect::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (isPunchScale) GetTransform().SetLocalScale(baseScale_);
}

void ButtonClickEffect::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (btnClickAudio)
    if (AudioController* audio = AudioController::Instance()) audio->PlaySfx(btnClickAudio, 1.0f);
  if (isVibration)
    if (VibrationController* vibration = VibrationController::Instance()) vibration->PlayLight();
}

}  // namespace game

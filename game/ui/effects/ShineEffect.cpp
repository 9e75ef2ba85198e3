/*
 * Sweeps a shine across a rectangle again and again while the component is enabled. Enabling
 * measures the distance and starts a routine, whose every round starts a movement tween and, if
 * there is an image and a gradient, a matching colour tween. Disabling stops the routine and both
 * tweens.
 */
#include "game/ui/effects/ShineEffect.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiTweens.h"

namespace game {

void ShineEffect::OnEnable() {
  const engine::RectTransform* root = rootRectTrans.Get();
  const engine::RectTransform* shine = shineRectTrans.Get();
  if (!root || !shine) return;
  const float shineWidth = shine->rect().width;
  // Width plus height plus the diagonal of a square as wide as the shine: a 300 x 100 root with a
  // 40 wide shine gives about 456.6. It must be set before PlayEffect, as Sweep reads it.
  targetWidth =
      root->rect().width + root->rect().height + std::sqrt(2.0f * shineWidth * shineWidth);
  PlayEffect();
}

void ShineEffect::OnDisable() {
  StopRoutine(*repeat_);
  KillTweens();
}

void ShineEffect::PlayEffect() {
  StopRoutine(*repeat_);
  repeat_ = StartRoutine(Repeat());
}

engine::Routine ShineEffect::Repeat() {
  for (;;) {
    Sweep();
    // The wait runs from the start of a sweep, not its end: a timeDelay of 2 with a duration of
    // 1.5 leaves a rest of 0.5 s.
    co_await engine::WaitForSeconds(timeDelay);
  }
}

void ShineEffect::KillTweens() {
  move_->Kill();
  tint_->Kill();
}

void ShineEffect::Sweep() {
  engine::RectTransform* shine = shineRectTrans.Get();
  if (!shine) return;
  // A sweep that starts before the last has ended takes over from it.
  KillTweens();
  shine->SetAnchoredPosition({0.0f, 0.0f});
  move_ = engine::TweenAnchorPosX(*shine, targetWidth, duration).SetEase(engine::Ease::Linear);
  if (!shineImg.Get() || gradient.empty()) return;
  // The same duration and linear ease as the movement keep colour and place in step: halfway
  // across, the gradient is read at 0.5.
  tint_ = engine::To(
              GetWorld(), [] { return 0.0f; },
              [this](float share) {
                if (engine::Image* image = shineImg.Get())
                  image->SetColor(gradient.Evaluate(share));
              },
              1.0f, duration)
              .SetEase(engine::Ease::Linear)
              .SetTarget(*this);
}

}  // namespace game

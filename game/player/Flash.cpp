/*
 * Chains the fade down onto the end of the fade up; the callback holds a handle, so a group
 * destroyed in between is simply left alone.
 */
#include "game/player/Flash.h"

#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"

namespace game {

void Flash::Play() {
  engine::CanvasGroup* group = canvasGroup.Get();
  if (!group) return;
  engine::Handle<engine::CanvasGroup> target(group);
  engine::TweenFade(*group, kPeakAlpha, kHalfDuration)
      .SetEase(engine::Ease::InSine)
      .OnComplete([target] {
        if (engine::CanvasGroup* g = target.Get())
          engine::TweenFade(*g, 0.0f, kHalfDuration).SetEase(engine::Ease::InSine);
      });
}

}  // namespace game

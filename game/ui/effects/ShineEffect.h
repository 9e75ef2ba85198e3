#pragma once
// A highlight that sweeps over an element again and again: from the
// element's lower-left corner, across its width, height and the highlight's
// own diagonal, in `duration` seconds, tinted along the way by `gradient`.
// A new sweep starts every `timeDelay` seconds, counted from the start of
// the one before, while the component is enabled.

#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/effects/FreshOnCopy.h"

namespace game {

class ShineEffect : public engine::Component {
  ENGINE_COMPONENT(ShineEffect)

  engine::Handle<engine::RectTransform> rootRectTrans;   // the element that shines
  engine::Handle<engine::RectTransform> shineRectTrans;  // the highlight
  engine::Handle<engine::Image> shineImg;
  float duration = 1.0f;
  float timeDelay = 3.0f;
  engine::Gradient gradient;  // no keys: the highlight keeps its colour
  float targetWidth = 0.0f;   // where the sweep ends, worked out when enabled

  template <typename F>
  static void Describe(F& f) {
    f.Add("rootRectTrans", &ShineEffect::rootRectTrans);
    f.Add("shineRectTrans", &ShineEffect::shineRectTrans);
    f.Add("shineImg", &ShineEffect::shineImg);
    f.Add("duration", &ShineEffect::duration);
    f.Add("timeDelay", &ShineEffect::timeDelay);
    f.Add("gradient", &ShineEffect::gradient);
  }

  // Starts a sweep now, and the repetition from it.
  void PlayEffect();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Repeat();
  void Sweep();
  void KillTweens();

  FreshOnCopy<engine::RoutineHandle> repeat_;
  FreshOnCopy<engine::Tween> move_;
  FreshOnCopy<engine::Tween> tint_;
};

}  // namespace game

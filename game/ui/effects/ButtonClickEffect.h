#pragma once
// The feel of a button: it shrinks a little while held, and a click plays
// its sound and a light haptic tap (each behind its setting).

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class ButtonClickEffect : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerClickHandler {
  ENGINE_COMPONENT(ButtonClickEffect)

  static constexpr float kPressShrink = 0.1f;  // off each axis of the scale

  engine::AudioClip btnClickAudio;  // none: no sound
  bool isPunchScale = true;
  bool isVibration = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("btnClickAudio", &ButtonClickEffect::btnClickAudio);
    f.Add("isPunchScale", &ButtonClickEffect::isPunchScale);
    f.Add("isVibration", &ButtonClickEffect::isVibration);
  }

  // The scale the button returns to, as it was at the component's first run.
  const glm::vec3& baseScale() const { return baseScale_; }

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  glm::vec3 baseScale_{1.0f};
};

}  // namespace game

#pragma once
// The small pieces of the mission HUD: a slot of the wave strip, the
// full-screen flash of a hit or a heal, a button that reports being held,
// and the marker of a floating damage number.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace game {

// One wave of the strip: `root` is the slot, `processing` lights up once the
// wave has started.
class SegmentProcess : public engine::Component {
  ENGINE_COMPONENT(SegmentProcess)

  engine::Handle<engine::GameObject> root;
  engine::Handle<engine::GameObject> processing;

  template <typename F>
  static void Describe(F& f) {
    f.Add("root", &SegmentProcess::root);
    f.Add("processing", &SegmentProcess::processing);
  }
};

// A full-screen image that flashes in and fades out (red for a hit, green
// for a heal).
class FadeScreenEffect : public engine::Component {
  ENGINE_COMPONENT(FadeScreenEffect)

  engine::Handle<engine::Image> fadeImg;
  float maxAlpha = 0.45f;  // strong enough to notice, thin enough to aim through
  float duration = 0.4f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("fadeImg", &FadeScreenEffect::fadeImg);
    f.Add("maxAlpha", &FadeScreenEffect::maxAlpha);
    f.Add("duration", &FadeScreenEffect::duration);
  }

  // Shows the image at maxAlpha and fades it out; a second flash while one
  // runs starts over.
  void Play();

 private:
  engine::Tween fade_;
};

// A button that reports the press and the release of the touch that went
// down on it (the fire area: held to shoot).
class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
  ENGINE_COMPONENT(HoldButton)

  engine::UiEvent<> onDown;
  engine::UiEvent<> onUp;
  bool IsHeld() const { return held_; }
  // Holds or lets go, the way a finger does; the same again changes nothing.
  void Hold(bool held);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 protected:
  // A layer hidden under a held finger releases it, or the fire would stay on.
  void OnDisable() override;

 private:
  bool held_ = false;
};

// Marks the label of a floating damage number; its bar moves it.
class DamageFloatingText : public engine::Component {
  ENGINE_COMPONENT(DamageFloatingText)
};

}  // namespace game

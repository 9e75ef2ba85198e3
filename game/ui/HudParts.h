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
// for a heal): its opacity rises to 1 in durationIn and falls back to 0 in
// durationOut, both easing out. How strong the flash looks is the image's
// to say (its art, an opacity group above it).
class FadeScreenEffect : public engine::Component {
  ENGINE_COMPONENT(FadeScreenEffect)

  engine::Handle<engine::Image> image;
  float durationIn = 0.5f;
  float durationOut = 0.5f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("image", &FadeScreenEffect::image);
    f.Add("durationIn", &FadeScreenEffect::durationIn);
    f.Add("durationOut", &FadeScreenEffect::durationOut);
  }

  // Flashes the image; a flash while one runs starts over from the
  // opacity it has reached.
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

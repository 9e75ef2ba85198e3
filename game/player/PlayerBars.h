/*
 * Forwards fill values from the caller to UI images unchanged, with no clamping or smoothing here,
 * and skips an image whose handle is empty.
 */
#pragma once
// The player's small fill bars: health over shield, and the reload dial.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class PlayerHealthBar : public engine::Component {
  ENGINE_COMPONENT(PlayerHealthBar)

  engine::Handle<engine::Image> greenBar;
  engine::Handle<engine::Image> redBar;

  template <typename F>
  static void Describe(F& f) {
    f.Add("greenBar", &PlayerHealthBar::greenBar);
    f.Add("redBar", &PlayerHealthBar::redBar);
  }

  void UpdateHat(float value) {
    if (engine::Image* bar = greenBar.Get()) bar->SetFillAmount(value);
  }
  // Fills redBar, as UpdateHat fills greenBar; neither touches the other's image, so a change to
  // both values needs both calls.
  void UpdateShied(float value) {
    if (engine::Image* bar = redBar.Get()) bar->SetFillAmount(value);
  }
};

class PlayerReloadBar : public engine::Component {
  ENGINE_COMPONENT(PlayerReloadBar)

  engine::Handle<engine::Image> cirBar;

  template <typename F>
  static void Describe(F& f) {
    f.Add("cirBar", &PlayerReloadBar::cirBar);
  }

  void UpdateCirBar(float value) {
    if (engine::Image* bar = cirBar.Get()) bar->SetFillAmount(value);
  }
};

}  // namespace game

#pragma once
// A small dial over a soldier's head that fills while he reloads and hides
// itself when full. It turns with the main camera's heading so that it
// always faces the view.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class EnemyReloadBar : public engine::Component {
  ENGINE_COMPONENT(EnemyReloadBar)

  float timerMax = 2.0f;
  float timer = 0.0f;
  engine::Handle<engine::Image> redCir;  // the radial fill

  template <typename F>
  static void Describe(F& f) {
    f.Add("timerMax", &EnemyReloadBar::timerMax);
    f.Add("redCir", &EnemyReloadBar::redCir);
  }

  // Starts a fill of `time` seconds.
  void Init(float time) {
    timer = 0.0f;
    timerMax = time;
  }

 protected:
  void Update() override;
};

}  // namespace game

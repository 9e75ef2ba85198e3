#pragma once
// The least of the on-screen and off-screen target indicator that its pools
// need: a mark a pool can hand out and take back. What decides when an
// indicator shows belongs to the HUD that uses it.

#include "engine/core/Component.h"

namespace game {

class TargetIndicator : public engine::Component {
  ENGINE_COMPONENT(TargetIndicator)

  // True while the indicator is in use; its pool hands out only idle ones.
  bool Active = false;

  // Shows or hides the indicator's object along with the flag.
  void Activate(bool value);
};

}  // namespace game

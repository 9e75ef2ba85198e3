#pragma once
// The panel shown when the player has died and declined the revive: back to
// the main menu (by way of the airdrop when three keys are waiting), or the
// same mission again.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class FailPopUp : public engine::Component {
  ENGINE_COMPONENT(FailPopUp)

  // Keys that open an airdrop; with this many the way back to the menu passes
  // through the airdrop panel.
  static constexpr std::int32_t kAirdropKeys = 3;

  void OnClickMainMenuBtn();
  // The mission again; the loading screen stays until the player is placed.
  void OnClickTryAgainBtn();
};

}  // namespace game

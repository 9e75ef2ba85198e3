#pragma once
// The panel shown when the player has died and declined the revive: back to
// the main menu (by way of the airdrop when three keys are waiting), or the
// same mission again.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class FailPopUp : public engine::Component {
  ENGINE_COMPONENT(FailPopUp)

  // Keys that open an airdrop; with this many the way back to the menu passes
  // through the airdrop panel.
  static constexpr std::int32_t kAirdropKeys = 3;

  engine::Handle<engine::Button> mainMenuBtn;
  engine::Handle<engine::Button> tryAgainBtn;

  template <typename F>
  static void Describe(F& f) {
    f.Add("mainMenuBtn", &FailPopUp::mainMenuBtn);
    f.Add("tryAgainBtn", &FailPopUp::tryAgainBtn);
  }

  void OnClickMainMenuBtn();
  // The mission again; the loading screen stays until the player is placed.
  void OnClickTryAgainBtn();

 protected:
  void OnStart() override;

 private:
  bool listening_ = false;
};

}  // namespace game

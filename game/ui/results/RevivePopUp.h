#pragma once
// The offer after the player's death: a free revive for a rewarded advert,
// or the close button that leads to the fail popup. Nothing limits how
// often a mission offers it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class GamePlayUIManager;

class RevivePopUp : public engine::Component {
  ENGINE_COMPONENT(RevivePopUp)

  static constexpr std::string_view kAdvertPlacement = "Revive";
  static constexpr std::string_view kReviveEvent = "REWARD_REVIVE";

  engine::Handle<engine::Button> freeAdsBtn;
  engine::Handle<engine::Button> closeBtn;
  // Opens the fail popup when the offer is declined.
  engine::Handle<GamePlayUIManager> uiManager;

  template <typename F>
  static void Describe(F& f) {
    f.Add("freeAdsBtn", &RevivePopUp::freeAdsBtn);
    f.Add("closeBtn", &RevivePopUp::closeBtn);
    f.Add("uiManager", &RevivePopUp::uiManager);
  }

  void OnClickFreeAdsBtn() { Revive(); }
  // Asks for a rewarded advert; when it pays the player stands up again and
  // the popup goes. An advert that is not ready leaves the offer open.
  void Revive();
  void OnClickCloseBtn();

 protected:
  void OnStart() override;

 private:
  bool listening_ = false;
};

}  // namespace game

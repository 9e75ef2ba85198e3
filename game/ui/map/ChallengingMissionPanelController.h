#pragma once
// The warning shown when the main weapon is too weak for the chosen
// mission: the weapon's picture and the damage the mission asks for, a
// button to the armory and one that starts the mission anyway.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

namespace game {

class ChallengingMissionPanelController : public engine::Component {
  ENGINE_COMPONENT(ChallengingMissionPanelController)

  engine::Handle<engine::Text> dameRequireTxt;
  engine::Handle<engine::Image> weaponImg;
  engine::Handle<engine::Button> upgradeBtn;
  engine::Handle<engine::Button> startMissionBtn;

  template <typename F>
  static void Describe(F& f) {
    f.Add("dameRequireTxt", &ChallengingMissionPanelController::dameRequireTxt);
    f.Add("weaponImg", &ChallengingMissionPanelController::weaponImg);
    f.Add("upgradeBtn", &ChallengingMissionPanelController::upgradeBtn);
    f.Add("startMissionBtn", &ChallengingMissionPanelController::startMissionBtn);
  }

  // Shows the panel with the weapon's picture and the required damage.
  void SetUp(std::shared_ptr<const engine::Sprite> weaponIcon, std::int32_t dameRequire);
  // Opens the armory tab and hides the panel.
  void OnClickUpgradeBtn();
  // Starts the mission as it is and hides the panel.
  void OnClickStartMissionBtn();

 protected:
  void OnStart() override;
};

}  // namespace game

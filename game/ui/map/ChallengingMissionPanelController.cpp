/*
 * Fills a warning panel, shows it, and turns its two buttons into map actions. OnStart wires the
 * buttons; SetUp writes the picture and the number before it activates the object, so the panel
 * appears with its new contents. Each click handler runs an action taken from the world's
 * WorldMapActions and then deactivates the panel.
 */
#include "game/ui/map/ChallengingMissionPanelController.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "game/ui/map/MapWidgets.h"
#include "game/ui/map/WorldMapActions.h"

namespace game {

void ChallengingMissionPanelController::OnStart() {
  // ConnectButton searches an object for its button, so the object is passed here; an unset handle
  // leaves that button unwired.
  if (engine::Button* button = upgradeBtn.Get())
    worldmap::ConnectButton(&button->GetGameObject(), *this,
                            &ChallengingMissionPanelController::OnClickUpgradeBtn);
  if (engine::Button* button = startMissionBtn.Get())
    worldmap::ConnectButton(&button->GetGameObject(), *this,
                            &ChallengingMissionPanelController::OnClickStartMissionBtn);
}

void ChallengingMissionPanelController::SetUp(std::shared_ptr<const engine::Sprite> weaponIcon,
                                              std::int32_t dameRequire) {
  if (engine::Image* image = weaponImg.Get()) image->SetSprite(std::move(weaponIcon));
  if (engine::Text* label = dameRequireTxt.Get()) label->SetText(std::to_string(dameRequire));
  GetGameObject().SetActive(true);
}

void ChallengingMissionPanelController::OnClickUpgradeBtn() {
  WorldMapActions::Run(WorldMapActions::Of(GetWorld()).onSelectArmoryTab);
  GetGameObject().SetActive(false);
}

void ChallengingMissionPanelController::OnClickStartMissionBtn() {
  WorldMapActions::Run(WorldMapActions::Of(GetWorld()).onPlay);
  GetGameObject().SetActive(false);
}

}  // namespace game

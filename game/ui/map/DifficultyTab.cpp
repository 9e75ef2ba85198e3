/*
 * A press stores the tab's difficulty in the shared data before asking the panel to redo its play
 * area, so the new choice is already in place by then; Select and Lock just switch the tab's
 * optional objects.
 */
#include "game/ui/map/DifficultyTab.h"

#include "game/data/DataController.h"
#include "game/ui/map/MapWidgets.h"
#include "game/ui/map/MenuPanelManager.h"

namespace game {

void DifficultyTab::OnStart() {
  worldmap::ConnectButton(goBtn.Get(), *this, &DifficultyTab::OnClickBtn);
}

void DifficultyTab::OnClickBtn() {
  if (DataController* data = DataController::Instance()) data->difficultySelect = difficulty;
  if (MenuPanelManager* panel = MenuPanelManager::Instance()) panel->SetUpPlayBtn();
}

void DifficultyTab::Select(bool isSelect) {
  worldmap::SetShown(goSelect, isSelect);
}

void DifficultyTab::Lock(bool isLock) {
  worldmap::SetShown(goLock, isLock);
  worldmap::SetShown(goBtn, !isLock);
}

}  // namespace game

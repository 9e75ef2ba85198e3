/*
 * Links three levels of the region view: the manager swaps the active region, the region marks its
 * chosen point, and a point records a press. The chosen mission lives in DataController's
 * levelSelect, and SetUpPoint derives the marks and the play button from it, so it has to run
 * after either the mission or the region changes.
 */
#include "game/ui/map/LocationUIManager.h"

#include "engine/core/GameObject.h"
#include "game/data/DataController.h"
#include "game/ui/map/MapWidgets.h"
#include "game/ui/map/MenuPanelManager.h"

namespace game {

void LevelPointUIElement::OnStart() {
  const DataController* data = DataController::Instance();
  // Without player data the level counts as 0, which opens just the points whose level is 0 or
  // less.
  const std::int32_t playerLevel = data ? data->Level() : 0;
  const bool open = playerLevel >= level;
  worldmap::SetShown(goBtn, open);
  worldmap::SetShown(goLock, !open);
  if (level == playerLevel) Select(true);
  worldmap::ConnectButton(goBtn.Get(), *this, &LevelPointUIElement::OnClickBtn);
}

void LevelPointUIElement::OnClickBtn() {
  // Pressing the mission already chosen keeps its difficulty; another mission starts again at 0.
  if (DataController* data = DataController::Instance(); data && data->levelSelect != level) {
    data->levelSelect = level;
    data->difficultySelect = 0;
  }
  if (LocationUIManager* locations = LocationUIManager::Instance())
    if (LocationUIElement* shown = locations->currentLocation.Get()) shown->SetUpPoint();
  if (MenuPanelManager* panel = MenuPanelManager::Instance()) panel->SetUp();
}

void LevelPointUIElement::Select(bool isSelect) {
  worldmap::SetShown(goSelect, isSelect);
}

void LocationUIElement::SetUpPoint() {
  const DataController* data = DataController::Instance();
  const std::int32_t chosen = data ? data->levelSelect : 0;
  // Cleared first, so that a region without the chosen mission ends up with no current point and
  // hides the play button.
  currentLevelPoint = nullptr;
  for (const engine::Handle<LevelPointUIElement>& handle : points) {
    LevelPointUIElement* point = handle.Get();
    if (!point) continue;
    const bool isChosen = point->level == chosen;
    point->Select(isChosen);
    if (isChosen) currentLevelPoint = point;
  }
  MenuPanelManager* panel = MenuPanelManager::Instance();
  if (!panel) return;
  if (currentLevelPoint)
    panel->DisplayPlayBtn();
  else
    panel->HidePlayBtn();
}

void LocationUIManager::SelectLocation(std::int32_t region) {
  const std::int32_t index = region - 1;
  // Region 3 maps to index 2; region 0 gives -1 and leaves the view as it is.
  if (index < 0 || index >= static_cast<std::int32_t>(locationUIElements.size())) return;
  LocationUIElement* next = locationUIElements[static_cast<size_t>(index)].Get();
  if (!next) return;
  // Choosing the region already shown does not switch it off and on again, but its points are
  // still refreshed below.
  if (LocationUIElement* shown = currentLocation.Get(); shown && shown != next)
    shown->GetGameObject().SetActive(false);
  currentLocation = next;
  next->GetGameObject().SetActive(true);
  next->SetUpPoint();
}

}  // namespace game

/*
 * Ties a region's tab to the region view and the mission panel, both of which get the region
 * number on a press. The lock is worked out once, in OnStart, by comparing the player's level with
 * a row index of the mission table.
 */
#include "game/ui/map/LocationTab.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "game/data/DataController.h"
#include "game/ui/map/LocationUIManager.h"
#include "game/ui/map/MapWidgets.h"
#include "game/ui/map/MenuPanelManager.h"

namespace game {
namespace {

// The lowest mission of the region in the mission table; none when the
// table holds no mission there.
std::int32_t FirstMissionOfRegion(DataController& data, std::int32_t region) {
  const std::span<const LevelData> levels = data.tables.GetLevelDatas();
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i].region == region) return static_cast<std::int32_t>(i);
  // The largest value keeps a region without missions locked, as levels compare below it.
  return std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void LocationTab::OnStart() {
  // If the region's first mission is row 10, level 9 shows the lock and level 10 hides it.
  if (DataController* data = DataController::Instance())
    worldmap::SetShown(goLock, data->Level() < FirstMissionOfRegion(*data, region));
  worldmap::ConnectButton(&GetGameObject(), *this, &LocationTab::OnClickButton);
}

void LocationTab::OnClickButton() {
  if (LocationUIManager* locations = LocationUIManager::Instance())
    locations->SelectLocation(region);
  if (MenuPanelManager* panel = MenuPanelManager::Instance()) panel->SetUpLocationTab(region);
}

void LocationTab::Select(bool isSelect) {
  worldmap::SetShown(goSelect, isSelect);
}

}  // namespace game

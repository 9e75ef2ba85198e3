/*
 * Writes the current balances, formatted by ToolHelper, into the bar's labels at start and
 * whenever UpdateText is called.
 */
#include "game/ui/map/TopBarController.h"

#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"

namespace game {

void TopBarController::UpdateText() {
  const DataController* data = DataController::Instance();
  // Without a data controller the old texts stay; a missing label is skipped alone.
  if (!data) return;
  if (engine::Text* gold = goldTxt.Get()) gold->SetText(ToolHelper::FormatInt2(data->Gold()));
  if (engine::Text* cash = cashTxt.Get()) cash->SetText(ToolHelper::FormatInt2(data->Cash()));
  if (engine::Text* metal = metalTxt.Get()) metal->SetText(ToolHelper::FormatInt2(data->Metal()));
}

}  // namespace game

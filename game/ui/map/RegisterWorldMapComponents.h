#pragma once

namespace game {

// The world map, the mission tab's panel and the menu's bar of balances.
void RegisterWorldMapComponents();

}  // namespace game

#pragma once

namespace game {

// Registers the mission HUD's component types.
void RegisterHudComponents();

}  // namespace game

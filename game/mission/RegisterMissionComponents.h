#pragma once
// The mission's component types, registered by name so that scenes, levels
// and maps can be authored as templates.

namespace game {

// Registers every component type of the mission flow: the game manager, the
// level controller and its enemy groups, the points, the fail popup and the
// map's environment. Safe to call more than once.
void RegisterMissionComponents();

}  // namespace game

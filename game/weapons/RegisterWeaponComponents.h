#pragma once

namespace game {

// The player's weapons, their projectiles and the player's combat handles.
void RegisterWeaponComponents();

}  // namespace game

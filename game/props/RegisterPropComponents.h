#pragma once

namespace game {

// Cars, barrels, the poison cloud, helmets, key crates and balloons.
void RegisterPropComponents();

}  // namespace game

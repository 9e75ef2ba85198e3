#pragma once

namespace game {

// Cars, barrels, the poison cloud, helmets, key crates, balloons and the
// flying reward icon.
void RegisterPropComponents();

}  // namespace game

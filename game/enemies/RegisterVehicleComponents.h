#pragma once

namespace game {

// The tanks, the flamethrower troops, the training dummies and the training
// mission's level controller.
void RegisterVehicleComponents();

}  // namespace game

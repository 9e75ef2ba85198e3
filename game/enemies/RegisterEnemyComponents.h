#pragma once
// Registers the enemy soldiers' components with the engine's component
// registry, so that their templates can name them.

namespace game {

void RegisterEnemyComponents();

}  // namespace game

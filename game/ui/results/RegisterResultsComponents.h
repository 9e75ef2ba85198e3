#pragma once
// The results screens' and reward views' components.

namespace game {

void RegisterResultsComponents();

}  // namespace game

#pragma once

namespace game {

// Registers the interface effects' component types and the tools' swipe
// input.
void RegisterEffectComponents();

}  // namespace game

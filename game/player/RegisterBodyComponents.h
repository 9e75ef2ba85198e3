#pragma once

namespace game {

// Registers the characters' bodies, their damage receivers and effects, and
// the training target with the component registry.
void RegisterBodyComponents();

}  // namespace game

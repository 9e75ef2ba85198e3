#pragma once
// The game's component types, registered by name for templates and scenes,
// and the rest of the game's start-up wiring that every program shares.

namespace engine {
class World;
}

namespace game {

// Every component type of the game, with the engine's.
void RegisterGameComponents();

// Names the layers, points the content root at the game's content and
// registers the components. Safe to call more than once.
void PrepareGame();

// Connects a new world's game-wide outlets (analytics, sound).
void PrepareWorld(engine::World& world);

}  // namespace game

#pragma once
// The game's component types, registered by name for templates and scenes,
// and the rest of the game's start-up wiring that every program shares.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/prefs/Prefs.h"

namespace engine {
class World;
}  // namespace engine

namespace game {

// Every component type of the game, with the engine's. Once per process;
// safe to call again and from several threads.
void RegisterGameComponents();

// What a game world is made with.
struct WorldSettings {
  std::filesystem::path dataFolder;      // empty: the default rule (DataFolder.h)
  std::filesystem::path contentRoot;     // empty: DefaultContentRoot()
  std::uint64_t seed = 1;                // the world's random numbers
  std::unique_ptr<engine::Prefs> prefs;  // empty: preferences in memory
};

// Makes `world` a game world: registers the components, names its layers,
// points it at its content and data folder, seeds it, hands it its
// preferences and connects its game-wide outlets (analytics, sound).
void PrepareWorld(engine::World& world, WorldSettings settings = {});

}  // namespace game

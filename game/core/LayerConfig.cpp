/*
 * Gives every layer in GameLayers::kAll its name at its own index.
 */
#include "game/core/LayerConfig.h"

#include "engine/core/World.h"

namespace game {

void RegisterGameLayers(engine::World& world) {
  for (const GameLayer& layer : GameLayers::kAll)
    world.GetLayerNames().SetName(layer.index, layer.name);
}

}  // namespace game

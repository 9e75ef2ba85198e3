#include "game/core/LayerConfig.h"

namespace game {

void RegisterGameLayers() {
  for (const GameLayer& layer : GameLayers::kAll) engine::Layers::SetName(layer.index, layer.name);
}

}  // namespace game

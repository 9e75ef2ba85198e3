#include "game/mission/StartupScene.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneLoader.h"

namespace game {

void BuildStartupScene(engine::World& world) {
  // The start-up scene is the world's first scene: its objects are added to
  // it rather than replacing it.
  if (!world.Service<engine::SceneLoader>().BuildInto(kStartupScene, world.GetActiveScene()))
    engine::Log::Error("The start-up scene cannot be built");
}

}  // namespace game

#include "game/mission/StartupScene.h"

#include "engine/core/World.h"
#include "game/core/GlobalTimer.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"

namespace game {

void BuildStartupScene(engine::World& world) {
  world.CreateObject("MessageManager").AddComponent<MessageManager>();
  world.CreateObject("DataController").AddComponent<DataController>();
  world.CreateObject("GlobalTimer").AddComponent<GlobalTimer>();
}

}  // namespace game

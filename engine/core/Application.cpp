/*
 * Passes both calls on to whichever world is current at that moment and keeps no path itself.
 */
#include "engine/core/Application.h"

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

std::filesystem::path Application::PersistentDataPath() {
  if (World* world = World::Current()) return world->PersistentDataPath();
  // With no world to ask, nullopt leaves the choice of folder to ResolveDataFolder.
  return ResolveDataFolder(std::nullopt);
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  World* world = World::Current();
  if (!world) {
    Log::Error("The data folder cannot be set without a world");
    return;
  }
  world->SetPersistentDataPath(std::move(path));
}

}  // namespace engine

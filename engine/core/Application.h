#pragma once
// Facts about the running game that game code asks for: where the player's
// files live. They belong to the current world (World::PersistentDataPath);
// the programs set them when they make the world.

#include <filesystem>

namespace engine {

class Application {
 public:
  // The current world's data folder (see DataFolder.h); the default rule
  // when no world is current or the world has none set.
  static std::filesystem::path PersistentDataPath();
  // Sets the current world's; ignored, with a log line, without one.
  static void SetPersistentDataPath(std::filesystem::path path);
};

}  // namespace engine

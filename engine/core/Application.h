#pragma once
// Facts about the running program that game code asks for: where the
// player's files live. The programs set them once at start-up.

#include <filesystem>

namespace engine {

class Application {
 public:
  // The player's data folder (see DataFolder.h). Until a program sets it,
  // the default rule applies.
  static const std::filesystem::path& PersistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
};

}  // namespace engine

#pragma once
// What the fuzz targets for content files share: a world made once, a
// content root of their own in a temporary folder (so that a fuzzed file is
// read through the same path a real one is), and a quiet log.

#include <filesystem>
#include <string_view>

#include "engine/core/World.h"

namespace fuzz {

struct ContentHarness {
  // Registers the components (the game's too when `gameComponents`), points
  // the content root and the data folder at a fresh temporary folder (gone
  // when the process exits) and silences the console. Make one, and never
  // destroy it: the engine's caches may be gone before it at exit.
  explicit ContentHarness(bool gameComponents);

  // Writes `text` as the resource `resourcePath` ("Scenes/Fuzz").
  void Write(std::string_view resourcePath, std::string_view text) const;

  std::filesystem::path root;
  engine::World world;
};

}  // namespace fuzz

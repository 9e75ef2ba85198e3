#include "fuzz/FuzzContent.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"
#include "game/GameComponents.h"
#include "game/core/LayerConfig.h"

namespace fuzz {
namespace {

// The folder to remove when the fuzzer exits; the harness itself is never
// destroyed.
const std::filesystem::path* folderToRemove = nullptr;

std::filesystem::path MakeRoot() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "mf-fuzz-content-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) std::abort();
  return pattern;
}

}  // namespace

ContentHarness::ContentHarness(bool gameComponents) : root(MakeRoot()) {
  // Every refused input writes its log lines; the console would drown the
  // fuzzer's own output and slow it down.
  engine::Log::Init({.console = false});
  game::RegisterGameLayers(world);
  if (gameComponents)
    game::RegisterGameComponents();
  else
    engine::RegisterEngineComponents();
  world.Service<engine::ContentFolder>().SetRoot(root);
  // Nothing a fuzzed file starts may touch the player's own data folder.
  world.SetPersistentDataPath(root / "data");
  folderToRemove = &root;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(*folderToRemove, ignored);
  });
}

void ContentHarness::Write(std::string_view resourcePath, std::string_view text) const {
  const auto file =
      root / (std::string(resourcePath) + std::string(engine::TextAssets::kExtension));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace fuzz

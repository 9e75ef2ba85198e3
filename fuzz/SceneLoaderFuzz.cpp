// Feeds arbitrary bytes to the scene loader as a scene file. Only the
// engine's components are known: the scene is built and started for one
// frame, and the game's controllers (which would go on to load menus and
// saves) are no part of reading a scene.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/scenes/SceneLoader.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: at exit the engine's caches may be gone before it, and
  // the world's services leave them as they go.
  static fuzz::ContentHarness& harness = *new fuzz::ContentHarness(/*gameComponents=*/false);
  engine::SceneLoader& loader = harness.world.Service<engine::SceneLoader>();
  harness.Write("Scenes/Fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
  engine::Scene* before = &harness.world.GetActiveScene();
  const bool loaded = loader.LoadScene("Fuzz");
  // A scene that cannot be read leaves the active one in place.
  if (!loaded && &harness.world.GetActiveScene() != before) __builtin_trap();
  harness.world.Frame();
  return 0;
}

// Feeds arbitrary bytes to the template loader as a file under the content
// root, with every component of the engine and the game known by name:
// whatever a template holds, loading it builds a prototype or logs why not,
// and never crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/resources/Templates.h"
#include "fuzz/FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never destroyed: at exit the engine's caches may be gone before it, and
  // the world's services leave them as they go.
  static fuzz::ContentHarness& harness = *new fuzz::ContentHarness(/*gameComponents=*/true);
  engine::Templates& templates = harness.world.Service<engine::Templates>();
  harness.Write("Fuzz", std::string_view(reinterpret_cast<const char*>(data), size));
  const engine::GameObject* prototype = templates.Load("Fuzz");
  // A file that gives no prototype always says why.
  if (!prototype && templates.Problems().empty()) __builtin_trap();
  // Prototypes never run.
  if (prototype && prototype->activeInHierarchy()) __builtin_trap();
  templates.Clear();
  // Destruction is deferred to the end of a frame.
  harness.world.Frame();
  return 0;
}

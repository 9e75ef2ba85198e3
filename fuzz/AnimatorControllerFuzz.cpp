// Feeds arbitrary bytes to the animation controller loader: it gives a
// controller or one log line saying why not, and never crashes or hangs.
// A controller it gives has at least one layer, each with a state its
// default names.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Log::Init({.console = false});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto controller = engine::LoadAnimatorController(text, "Fuzz");
  if (!controller) return 0;
  if (controller->layers.empty()) __builtin_trap();
  for (const auto& layer : controller->layers) {
    if (layer.states.empty()) __builtin_trap();
    if (layer.defaultState < 0 || layer.defaultState >= static_cast<int>(layer.states.size()))
      __builtin_trap();
  }
  return 0;
}

// marrowfield: Marrowfield in a window. The renderer is not built yet, so
// for now it says so and plays the same headless boot as marrowfield-sim.

#include <cstdio>

#include "apps/common/HeadlessRun.h"
#include "apps/common/Options.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  engine::Log::Init({.console = true, .minimum = engine::LogLevel::Warning});
  const app::Options options = app::ParseOptions(argc, argv);
  if (options.help) {
    std::printf("marrowfield [--data-dir DIR] [--seed N] [--seconds S] [--trace FILE]\n");
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "marrowfield: %s\n", options.error.c_str());
    return 2;
  }
  std::printf("marrowfield: the window is not built yet; running the headless start-up instead\n");
  return app::RunHeadless(options, false);
}

// marrowfield: Marrowfield in a window. The same start-up as the headless
// program, on the real clock, drawn after every frame; the mouse is touch 0.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/Options.h"
#include "engine/backend/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/mission/StartupScene.h"

namespace {

constexpr const char* kUsage = R"(marrowfield: Marrowfield in a window

Usage:
  marrowfield [--data-dir DIR] [--seed N] [--window WxH] [--screenshot PATH --at SECONDS]

  --window WxH        the window's size in pixels (default 540x960, portrait)
  --screenshot PATH   save the frame drawn once SECONDS of real time have passed
                      (to a PNG file) and exit
)";

bool ParseSize(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  const auto a = text.substr(0, x), b = text.substr(x + 1);
  return std::from_chars(a.data(), a.data() + a.size(), w).ec == std::errc() &&
         std::from_chars(b.data(), b.data() + b.size(), h).ec == std::errc() && w > 0 && h > 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::Init({.console = true, .minimum = engine::LogLevel::Warning});
  // The window's own options come out first; the rest are the game's.
  std::vector<std::string_view> words(argv + 1, argv + argc);
  engine::WindowOptions window;
  std::string error;
  if (!engine::ParseWindowArguments(words, window, error)) {
    std::fprintf(stderr, "marrowfield: %s\n", error.c_str());
    return 2;
  }
  std::vector<const char*> rest = {argv[0]};
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if ((w == "--screenshot" || w == "--at") && i + 1 < words.size()) {
      ++i;
    } else if (w == "--window" && i + 1 < words.size()) {
      if (!ParseSize(words[++i], window.width, window.height)) {
        std::fprintf(stderr, "marrowfield: --window takes WIDTHxHEIGHT\n");
        return 2;
      }
    } else {
      rest.push_back(argv[i + 1]);
    }
  }
  const app::Options options = app::ParseOptions(static_cast<int>(rest.size()), rest.data());
  if (options.help) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "marrowfield: %s\n\n%s", options.error.c_str(), kUsage);
    return 2;
  }
  app::PrepareProcess(options);
  engine::World world(std::make_unique<engine::RealClock>());
  game::PrepareWorld(world);
  game::BuildStartupScene(world);
  const int status = engine::RunWindow(world, window);
  if (!world.HasQuit()) world.Quit();
  return status;
}

// marrowfield: Marrowfield in a window. The same start-up as the headless
// program, on the real clock, drawn after every frame; the mouse is touch 0.

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/common/MissionChoice.h"
#include "apps/common/Options.h"
#include "engine/backend/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/OutsideServices.h"
#include "game/InputScript.h"
#include "game/bot/Autoplay.h"
#include "game/data/GameDataSave.h"
#include "game/mission/StartupScene.h"
#include "game/ui/settings/WindowSettings.h"

namespace {

// Printed on stdout for --help and on stderr after a refused game option, but not after an error
// from ParseWindowArguments. The limits are written out by hand, while the --at check uses
// app::kMaxSeconds, so a changed limit has to be changed here too.
constexpr const char* kUsage = R"(marrowfield: Marrowfield in a window

Usage:
  marrowfield [--data-dir DIR] [--content DIR] [--seed N] [--window WxH]
              [--screenshot PATH --at SECONDS] [--script FILE] [--autoplay]
              [--level N [--difficulty D]]

  --content DIR       read the game's content from DIR (default: the content
                      folder the game was built with)
  --window WxH        the window's size in pixels (default 540x960, portrait;
                      each side from 1 to 16384)
  --screenshot PATH   save the frame drawn once SECONDS of real time have passed
                      (to a PNG file) and exit; SECONDS from 0 to 86400
  --script FILE       play timed inputs on top of the player's (touches,
                      buttons, keys, control flags; the same scripts as the
                      headless program)
  --autoplay          the bot plays the missions, through the HUD's controls
                      only, as a player would
  --level N           go straight into mission N (0 is the training mission)
                      at difficulty D (0, 1 or 2; default 0), with a new
                      player's save staged in the data folder (its save is
                      replaced: use a data folder of its own)
)";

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
  bool at = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if ((w == "--screenshot" || w == "--at") && i + 1 < words.size()) {
      at = at || w == "--at";
      ++i;
    } else {
      rest.push_back(argv[i + 1]);
    }
  }
  app::Options options = app::ParseOptions(static_cast<int>(rest.size()), rest.data());
  if (options.help) {
    std::printf("%s", kUsage);
    return 0;
  }
  constexpr std::string_view kGameOptions[] = {"--data-dir", "--content",   "--seed",
                                               "--window",   "--script",    "--autoplay",
                                               "--level",    "--difficulty"};
  if (options.error.empty())
    options.error = app::RefuseOptionsOutside(options, "marrowfield", kGameOptions);
  if (options.error.empty() && !options.command.empty())
    options.error = "marrowfield takes no command, not \"" + options.command + "\"";
  if (options.error.empty() && at && !window.screenshotPath)
    options.error = "--at goes with --screenshot";
  if (options.error.empty() && window.screenshotAt > app::kMaxSeconds)
    options.error = fmt::format("--at takes seconds from 0 to {}, not {}", app::kMaxSeconds,
                                window.screenshotAt);
  if (!options.error.empty()) {
    std::fprintf(stderr, "marrowfield: %s\n\n%s", options.error.c_str(), kUsage);
    return 2;
  }
  if (options.window) {
    window.width = options.window->width;
    window.height = options.window->height;
  }
  engine::World world(std::make_unique<engine::RealClock>());
  const engine::World::Scope current(world);
  const std::filesystem::path folder = app::PrepareProcess(options, world);
  // Reminders that come due while the window is open show on the desktop
  // when it has a notification service, and are logged otherwise.
  {
    engine::LocalNotificationsSettings notifications;
    notifications.file = folder / engine::LocalNotifications::kFileName;
    notifications.clock = [&world] { return world.GetWallClock().Now(); };
    auto desktop = std::make_shared<engine::DesktopNotifier>("Marrowfield");
    notifications.show = [desktop](const engine::Notification& n) {
      return desktop->Show(n.title, n.body);
    };
    world.Service<engine::OutsideServices>().UseNotifications(
        std::make_unique<engine::LocalNotifications>(std::move(notifications)));
  }
  std::optional<game::InputScript> script;
  if (options.script) {
    script = game::InputScript::Load(*options.script, error);
    if (!script) {
      std::fprintf(stderr, "marrowfield: script %s: %s\n", options.script->c_str(), error.c_str());
      return 2;
    }
    script->Attach(world);
  }
  game::bot::Autoplay autoplay;
  if (options.autoplay) autoplay.Attach(world);
  // --level: straight into that mission with a new player's save, as the
  // world map would send him (the data folder's save is replaced).
  std::optional<app::MissionChoice> choice;
  if (options.level) {
    if (const std::string missing = app::MissingMission(*options.level); !missing.empty()) {
      std::fprintf(stderr, "marrowfield: %s\n", missing.c_str());
      return 2;
    }
    game::GameDataSave staged;
    staged.level = *options.level;
    if (!app::StageSave(world.PersistentDataPath(), staged, "marrowfield")) return 1;
    choice.emplace(*options.level, options.difficulty);
    world.AddHook(engine::FramePhase::Input, [&world, &choice] { choice->Step(world); });
  }
  game::BuildStartupScene(world);
  // The developer panel, for a person at the window; screenshots show the
  // game alone.
  if (!window.screenshotPath) world.Service<engine::Templates>().Instantiate("UI/ToolPanel");
  // The window's own settings (fullscreen, F11, its place and size, holding
  // the game while minimised); a screenshot is taken at the size asked for.
  if (!window.screenshotPath) {
    engine::GameObject& object = world.CreateObject("WindowSettings");
    object.AddComponent<game::WindowSettings>().restorePlacement = !options.window;
    world.KeepAcrossScenes(object);
  }
  const int status = engine::RunWindow(world, window);
  if (!world.HasQuit()) world.Quit();
  return status;
}

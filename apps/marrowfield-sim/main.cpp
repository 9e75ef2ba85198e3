// marrowfield-sim: Marrowfield without a screen. Boots the game as a
// player's start would, on a virtual clock, as fast as the machine allows,
// and tells what it did; also a tool to read and stage saves and settings.

#include <cstdio>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "apps/common/HeadlessRun.h"
#include "apps/common/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ContentValidator.h"
#include "game/GameComponents.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"

namespace {

constexpr const char* kUsage = R"(marrowfield-sim: Marrowfield without a screen

Usage:
  marrowfield-sim run [--data-dir DIR] [--seed N] [--seconds S] [--trace FILE] [--script FILE]
      Boots the game from the start-up scene, as a player's start would, on a
      virtual clock of 60 frames a second, runs S seconds of real time (default
      20) as fast as the machine allows, quits (which saves) and prints what it
      did. --trace writes one JSON object a line for every message, scene
      request, log line and save ("-" for standard output). --script plays
      timed inputs (touches, named buttons, keys, control flags; see README).
  marrowfield-sim campaign [options as for run]
      Plays the campaign from the save in the data folder. Until the missions
      are playable this boots the game like run and says how far it got.
  marrowfield-sim validate
      Loads every file the game can read (tables, templates, scenes, sprite
      atlases, the audio catalogue, the texts of every language, animation
      controllers), the ones the game names included, and resolves every
      reference; prints each problem and exits non-zero when there is one.
  marrowfield-sim save [--data-dir DIR]
      Prints the save record of the data folder as it is on disk.
  marrowfield-sim prefs [--data-dir DIR] list | get KEY | set KEY VALUE | set-text KEY TEXT
      Reads or stages the player's preferences.

The data folder is --data-dir, else $XDG_DATA_HOME/marrowfield, else
~/.local/share/marrowfield.
)";

int Validate() {
  game::PrepareGame();
  engine::World world;
  const game::ContentReport report = game::ValidateContent(world);
  for (const auto& p : report.problems) std::printf("problem: %s\n", p.c_str());
  std::printf(
      "checked %d tables, %d templates, %d scenes, %d sprite atlases, %d audio catalogue, %d "
      "localisation files, %d animation controllers: %zu problems\n",
      report.tables, report.templates, report.scenes, report.atlases, report.audio,
      report.localisation, report.animations, report.problems.size());
  return report.Ok() ? 0 : 1;
}

int ShowSave(const app::Options& options) {
  const auto folder = app::PrepareProcess(options);
  const game::SaveFileStore store(folder);
  const engine::FileText file = game::SaveFileStore::Read(store.MainPath());
  if (!file.text) {
    if (file.missing)
      std::fprintf(stderr, "no save at %s\n", store.MainPath().c_str());
    else
      std::fprintf(stderr, "the save at %s cannot be read: %s\n", store.MainPath().c_str(),
                   file.problem.c_str());
    return 1;
  }
  const auto read = game::GameDataJson::Read(*file.text);
  if (!read.data) {
    std::fprintf(stderr, "the save at %s is unreadable: %s\n", store.MainPath().c_str(),
                 read.error.c_str());
    return 1;
  }
  std::printf("%s\n",
              nlohmann::ordered_json::parse(game::GameDataJson::Write(*read.data)).dump(2).c_str());
  return 0;
}

int Prefs(const app::Options& options) {
  app::PrepareProcess(options);
  auto& prefs = game::PlayerPrefs::Store();
  const auto& a = options.arguments;
  if (a.empty() || a[0] == "list") {
    for (const auto& e : prefs.Entries())
      if (e.isText)
        std::printf("%s = \"%s\"\n", e.key.c_str(), e.text.c_str());
      else
        std::printf("%s = %d\n", e.key.c_str(), e.intValue);
    return 0;
  }
  if (a[0] == "get" && a.size() == 2) {
    if (!prefs.HasKey(a[1])) {
      std::fprintf(stderr, "%s is not set\n", a[1].c_str());
      return 1;
    }
    const std::string text = prefs.GetString(a[1], "\x01");
    if (text != "\x01")
      std::printf("\"%s\"\n", text.c_str());
    else
      std::printf("%d\n", prefs.GetInt(a[1]));
    return 0;
  }
  if (a[0] == "set" && a.size() == 3) {
    try {
      size_t used = 0;
      const int value = std::stoi(a[2], &used);
      if (used != a[2].size()) throw std::invalid_argument("trailing text");
      prefs.SetInt(a[1], value);
    } catch (const std::exception&) {
      std::fprintf(stderr, "set takes a whole number; use set-text for text\n");
      return 2;
    }
    prefs.Flush();
    return 0;
  }
  if (a[0] == "set-text" && a.size() == 3) {
    prefs.SetString(a[1], a[2]);
    prefs.Flush();
    return 0;
  }
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::Init({.console = true, .minimum = engine::LogLevel::Warning});
  const app::Options options = app::ParseOptions(argc, argv);
  if (options.help || options.command.empty()) {
    std::printf("%s", kUsage);
    return options.help ? 0 : 2;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "marrowfield-sim: %s\n\n%s", options.error.c_str(), kUsage);
    return 2;
  }
  if (options.command == "run") return app::RunHeadless(options, false);
  if (options.command == "campaign") return app::RunHeadless(options, true);
  if (options.command == "save") return ShowSave(options);
  if (options.command == "validate") return Validate();
  if (options.command == "prefs") return Prefs(options);
  std::fprintf(stderr, "marrowfield-sim: unknown command %s\n\n%s", options.command.c_str(),
               kUsage);
  return 2;
}

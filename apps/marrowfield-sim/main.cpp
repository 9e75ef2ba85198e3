// marrowfield-sim: Marrowfield without a screen. Boots the game as a
// player's start would, on a virtual clock, as fast as the machine allows,
// and tells what it did; also a tool to read and stage saves and settings.

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "apps/common/HeadlessRun.h"
#include "apps/common/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ContentValidator.h"
#include "game/GameComponents.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/Utils.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"

namespace {

// Turns a command line into one of six commands, run, campaign, play, validate, save or prefs, and
// returns the process's exit status. The entry point parses the words, looks the command up in a
// table that says which options and extra words it accepts, and refuses the rest before any world
// is built. The three commands that play the game are handed to the shared headless runner; the
// other three are carried out here, each in a short-lived world of its own. Here status 2 means
// that the command line could not be used, and 1 that the command ran but did not succeed.
constexpr const char* kUsage = R"(marrowfield-sim: Marrowfield without a screen

Usage:
  marrowfield-sim run [--data-dir DIR] [--content DIR] [--seed N] [--seconds S]
                      [--trace FILE] [--script FILE] [--autoplay]
      Boots the game from the start-up scene, as a player's start would, on a
      virtual clock of 60 frames a second, runs S seconds of real time (default
      20, at most 86400) as fast as the machine allows, quits (which saves) and
      prints what it did. --trace writes one JSON object a line for every
      message, scene request, log line and save ("-" for standard output).
      --script plays timed inputs (touches, named buttons, keys, control
      flags; see README). --content reads the game's content from DIR instead
      of the content folder the game was built with. --autoplay lets the bot
      play every mission it meets, through the HUD's controls only.
  marrowfield-sim campaign [--data-dir DIR] [--content DIR] [--seed N]
                           [--seconds T] [--difficulty D] [--autoplay] [--trace FILE]
      Plays the campaign with the bot (there is nobody else to play it) from
      the save in the data folder, as a player would: on a fresh save the
      training mission first (its end reloads it, so the record then moves on
      to mission 1), then one run of the game in which the bot wins a
      mission, collects its results and rewards, comes back to the menu and
      presses play, mission after mission up to mission 10, each at
      difficulty D (set on the menu as its tab would) for at most T seconds
      (default 600). Each mission prints one JSON line: level, difficulty,
      result ("won", "lost" or "timeout"), seconds, kills, headshots, then
      (the scene the game went on to: "MainMenu", "GamePlay" after a
      training mission, which reloads its mission, or "stuck"), and the save
      after it: level_after, cash, gold, metal, keys, grenades. A menu that
      never starts a mission prints a line with result "stuck" and the
      scene. It stops at the first mission not won; exit status 1 then.
  marrowfield-sim play --level N [--difficulty D] [--seed S] [--seconds T]
                       [--script FILE] [--trace FILE] [--data-dir DIR] [--content DIR]
                       [--autoplay] [--results] [--record FILE]
      Stages a save at mission N (0 is the training mission) and plays that
      mission at difficulty D (0, 1 or 2; default 0) on the virtual clock
      until it is won, failed or T seconds (default 600) have passed, then
      quits. The last line is one JSON object: level, difficulty, result
      ("win", "fail" or "timeout"), seconds (game time in the mission), kills,
      headshots, shots, health. Without --data-dir the save is staged in a
      fresh temporary folder; with it, the folder's save is replaced.
      --autoplay lets the bot play it. --results goes on after a win through
      the results screen and its rewards until the main menu is back (at most
      180 s more, and T then bounds the whole run, so that it can stop in the
      middle of the results); the JSON line then also says menu (true when it
      came back). --record FILE writes every touch the bot makes as an input
      script (see README) that plays the same run again without the bot.
  marrowfield-sim validate [--content DIR]
      Loads every file the game can read (tables, templates, scenes, sprite
      atlases, the audio catalogue, the texts of every language, animation
      controllers), the ones the game names included, and resolves every
      reference; prints each problem and exits non-zero when there is one.
  marrowfield-sim save [--data-dir DIR]
      Prints the save record of the data folder as it is on disk.
  marrowfield-sim prefs [--data-dir DIR] list | get KEY | set KEY VALUE | set-text KEY TEXT
      Reads or stages the player's preferences. Keys and texts are printed
      with control characters, quotes and backslashes escaped as in C. Put
      "--" before a key or text that starts with "--".

The data folder is --data-dir, else $XDG_DATA_HOME/marrowfield, else
~/.local/share/marrowfield.
)";

// Returns the status for main to pass on. Unlike the parse errors, these refusals leave out the
// usage text, so the reason stays on one line.
int Refuse(const std::string& reason) {
  std::fprintf(stderr, "marrowfield-sim: %s\n", reason.c_str());
  return 2;
}

int Validate(const app::Options& options) {
  engine::World world;
  // Declared after the world, so it is destroyed before it; the same pair opens each command that
  // needs a world.
  const engine::World::Scope current(world);
  app::PrepareContent(options, world);
  const game::ContentReport report = game::ValidateContent(world);
  for (const auto& p : report.problems) std::printf("problem: %s\n", p.c_str());
  std::printf(
      "checked %d tables, %d templates, %d scenes, %d sprite atlases, %d audio catalogue, %d "
      "localisation files, %d animation controllers: %zu problems\n",
      report.tables, report.templates, report.scenes, report.atlases, report.audio,
      report.localisation, report.animations, report.problems.size());
  return report.Ok() ? 0 : 1;
}

// The file is parsed into the game's record and written out again, so the output is laid out by
// the game's own writer and not byte for byte as in the file.
int ShowSave(const app::Options& options) {
  engine::World world;
  const engine::World::Scope current(world);
  const auto folder = app::PrepareProcess(options, world);
  const game::SaveFileStore store(folder);
  const engine::FileText file = game::SaveFileStore::Read(store.MainPath());
  // No file and a file that cannot be read get different messages but the same status 1. Both go
  // to stderr, so standard output carries nothing but a record.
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
  // ordered_json keeps the keys in the order Write put them; plain nlohmann::json would sort them
  // by name. dump(2) indents by two spaces.
  std::printf("%s\n",
              nlohmann::ordered_json::parse(game::GameDataJson::Write(*read.data)).dump(2).c_str());
  return 0;
}

// A key or text as it can be shown on one line: control characters, the
// quote and the backslash escaped as in C; other bytes (UTF-8 among them)
// as they are.
std::string Printable(std::string_view text) {
  std::string out;
  // A lower bound only: an escape takes two or four characters for one byte, and the string grows
  // when there are any.
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // Where char is signed, a UTF-8 byte such as 0xC3 is -61 and would pass the < 0x20 test
        // without the cast; as unsigned it is 195 and is kept. Escape, 0x1b, comes out as \x1b.
        // DEL (0x7f) lies above the range and needs its own test.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
          out += fmt::format("\\x{:02x}", static_cast<unsigned char>(c));
        else
          out += c;
    }
  }
  return out;
}

// An entry's value as `get` and `list` show it.
std::string ShownValue(const engine::PrefsEntry& e) {
  // The quotes tell the kinds apart: the number 5 shows as 5, the text 5 as "5".
  switch (e.kind) {
    case engine::PrefsEntry::Kind::Int:
      return std::to_string(e.intValue);
    case engine::PrefsEntry::Kind::Text:
      return "\"" + Printable(e.text) + "\"";
    default:
      return Printable(e.text) + " (not a value the game reads: it reads as not set)";
  }
}

int Prefs(const app::Options& options) {
  engine::World world;
  const engine::World::Scope current(world);
  const auto file = app::PrepareProcess(options, world) / "prefs.db";
  // Fetched after PrepareProcess, which is what opens the preferences in this world.
  auto& prefs = game::PlayerPrefs::Store();
  const auto& a = options.arguments;
  // With no further words the command lists everything.
  const std::string verb = a.empty() ? "list" : a[0];
  // For work that was tried and failed, status 1; the usage helper below gives 2 for words that
  // cannot be used.
  const auto fail = [](const std::string& what) {
    std::fprintf(stderr, "prefs: %s\n", what.c_str());
    return 1;
  };
  const auto usage = [](const char* shape) {
    std::fprintf(stderr, "prefs: %s\n", shape);
    return 2;
  };
  // The counts include the verb itself, so get with its key makes 2 and set with key and value
  // makes 3. These checks are what allows a[1] and a[2] to be read further down without another
  // look at the size.
  if (verb == "list" && a.size() > 1) return usage("list takes no more words");
  if (verb == "get" && a.size() != 2) return usage("get takes one key");
  if ((verb == "set" || verb == "set-text") && a.size() != 3)
    return usage(verb == "set" ? "set takes a key and a whole number"
                               : "set-text takes a key and a text");
  // Past this point the verb is one of the four, so the last else below can only mean set-text.
  if (verb != "list" && verb != "get" && verb != "set" && verb != "set-text")
    return usage(
        ("unknown prefs command " + Printable(verb) + "; it takes list, get, set or set-text")
            .c_str());
  // In memory the store would answer "not set" for values that are on disk,
  // and forget what it is given.
  if (!prefs.IsPersistent())
    return fail(fmt::format("the preferences in {} could not be opened: {}", file.string(),
                            prefs.FallbackReason()));

  if (verb == "list") {
    // Filled in by Entries: a read that breaks off still prints the entries it returned, then ends
    // with status 1, so a partial list is not taken for a whole one.
    engine::PrefsResult read;
    for (const auto& e : prefs.Entries(&read))
      std::printf("%s = %s\n", Printable(e.key).c_str(), ShownValue(e).c_str());
    return read ? 0 : fail("the list could not be read to the end: " + read.error);
  }
  if (verb == "get") {
    engine::PrefsResult read;
    const auto entry = prefs.Find(a[1], &read);
    // Asked before the entry is looked at, so that a failed read is not reported as a key that is
    // not set.
    if (!read) return fail(Printable(a[1]) + " could not be read: " + read.error);
    if (!entry) return fail(Printable(a[1]) + " is not set");
    std::printf("%s\n", ShownValue(*entry).c_str());
    // The raw value is still printed, but the status tells a calling script that the game would
    // not get it.
    return entry->kind == engine::PrefsEntry::Kind::Unreadable ? 1 : 0;
  }
  engine::PrefsResult stored;
  if (verb == "set") {
    // Parsed before anything is stored, so a refused value such as 2147483648 leaves the old one
    // in place.
    const auto value = game::Utils::TryParseInt32(a[2]);
    if (!value)
      return usage(
          "set takes a whole number from -2147483648 to 2147483647; use set-text for text");
    stored = prefs.SetInt(a[1], *value);
  } else {
    // Stored as text even when it looks like a number: set-text KEY 5 makes the text "5", not the
    // integer.
    stored = prefs.SetString(a[1], a[2]);
  }
  if (!stored) return fail(Printable(a[1]) + " was not stored: " + stored.error);
  // Storing and flushing fail separately, and success is reported only after both.
  if (const auto flushed = prefs.Flush(); !flushed)
    return fail(Printable(a[1]) + " was stored but not flushed to the disk: " + flushed.error);
  return 0;
}

// The options each command reads; any other is refused rather than ignored.
constexpr std::string_view kRunOptions[] = {"--data-dir", "--content", "--seed",    "--seconds",
                                            "--trace",    "--script",  "--autoplay"};
// No --level: the campaign takes its missions from the save.
constexpr std::string_view kCampaignOptions[] = {
    "--data-dir", "--content", "--seed", "--seconds", "--difficulty", "--autoplay", "--trace"};
constexpr std::string_view kPlayOptions[] = {"--data-dir", "--content", "--seed",  "--seconds",
                                             "--trace",    "--script",  "--level", "--difficulty",
                                             "--autoplay", "--results", "--record"};
constexpr std::string_view kContentOptions[] = {"--content"};
constexpr std::string_view kDataOptions[] = {"--data-dir"};
// The views refer to the constant arrays above and own nothing.
struct CommandShape {
  std::string_view name;
  std::span<const std::string_view> options;
  bool takesWords;
};
// A new command needs a row here and a branch in main, where whatever no branch takes falls
// through to Prefs.
constexpr CommandShape kCommands[] = {
    {"run", kRunOptions, false},   {"campaign", kCampaignOptions, false},
    {"play", kPlayOptions, false}, {"validate", kContentOptions, false},
    {"save", kDataOptions, false}, {"prefs", kDataOptions, true},
};

}  // namespace

int main(int argc, char** argv) {
  engine::Log::Init({.console = true, .minimum = engine::LogLevel::Warning});
  const app::Options options = app::ParseOptions(argc, argv);
  // Comes before the error check, so a request for help is answered even when another word was
  // wrong. Asking for help is status 0, giving no command 2.
  if (options.help || options.command.empty()) {
    std::printf("%s", kUsage);
    return options.help ? 0 : 2;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "marrowfield-sim: %s\n\n%s", options.error.c_str(), kUsage);
    return 2;
  }
  // Still null after the loop when no name matches.
  const CommandShape* shape = nullptr;
  for (const auto& c : kCommands)
    if (options.command == c.name) shape = &c;
  if (!shape) {
    std::fprintf(stderr, "marrowfield-sim: unknown command %s\n\n%s", options.command.c_str(),
                 kUsage);
    return 2;
  }
  if (auto refused = app::RefuseOptionsOutside(options, shape->name, shape->options);
      !refused.empty())
    return Refuse(refused);
  // "run fast" ends here, with: run takes no more words, not "fast".
  if (!shape->takesWords && !options.arguments.empty())
    return Refuse(
        fmt::format("{} takes no more words, not \"{}\"", shape->name, options.arguments.front()));
  // A mission is given ten minutes unless told otherwise.
  app::Options mission = options;
  // The value alone cannot tell, since an untouched `seconds` already holds 20. "play --level 3"
  // gets 600, while "play --level 3 --seconds 20" keeps its 20. The run command is passed the
  // unchanged options and so keeps the default of 20.
  if (std::find(mission.given.begin(), mission.given.end(), "--seconds") == mission.given.end())
    mission.seconds = 600.0;
  if (options.command == "run") return app::RunHeadless(options);
  if (options.command == "campaign") {
    // Set whether or not --autoplay was given.
    mission.autoplay = true;
    return app::RunCampaign(mission);
  }
  if (options.command == "play") {
    // Tests whether a level was given, not its value, so --level 0, the training mission, passes.
    if (!options.level) return Refuse("play needs --level N");
    return app::PlayHeadless(mission);
  }
  if (options.command == "save") return ShowSave(options);
  if (options.command == "validate") return Validate(options);
  return Prefs(options);
}

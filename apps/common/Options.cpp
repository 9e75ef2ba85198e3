/*
 * Turns the command line into an Options value and readies a world from it. ParseOptions walks the
 * words once, sorting them into the command, its arguments and options, and hands each valued
 * option to ReadValue, which converts it through the small parsers above it. A refusal travels as
 * text in the options' error field, which ends the walk but leaves earlier values set, so error
 * has to be looked at before the rest is used. PrepareProcess and PrepareContent then carry the
 * parsed values into the world's settings.
 */
#include "apps/common/Options.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/TextAssets.h"
#include "game/GameComponents.h"
#include "game/core/Utils.h"

namespace app {
namespace {

// from_chars skips no spaces and stops at the first character that is not a digit, so the test
// against the end refuses "12x", which would otherwise read as 12. Empty text and
// 18446744073709551616, one past the largest value, come back as an error code.
std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t value = 0;
  const auto* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Both bounds are themselves accepted. A headless run turns the result into an int count of frames
// at 60 a second (2.5 becomes 150), so raising kMaxSeconds raises that count too.
std::optional<double> ParseSeconds(std::string_view text) {
  const auto value = game::Utils::TryParseDouble(text);
  if (!value || *value < 0.0 || *value > kMaxSeconds) return std::nullopt;
  return value;
}

std::optional<int> ParseWindowSide(std::string_view text) {
  const auto value = game::Utils::TryParseInt32(text);
  if (!value || *value < 1 || *value > kMaxWindowSide) return std::nullopt;
  return *value;
}

// "WIDTHxHEIGHT".
std::optional<WindowSize> ParseWindowSize(std::string_view text) {
  // For "1280x720" the split is at index 4, giving 1280 and 720. Only a lower-case x separates the
  // sides.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = ParseWindowSide(text.substr(0, x));
  const auto height = ParseWindowSide(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return WindowSize{*width, *height};
}

// Reads one option's value into the options; false, with the reason in
// `error`, when the value cannot be used.
bool ReadValue(Options& o, std::string_view name, std::string_view value) {
  const auto refuse = [&](std::string_view takes) {
    o.error = fmt::format("{} takes {}, not \"{}\"", name, takes, value);
    return false;
  };
  if (name == "--data-dir") {
    o.dataDir = std::string(value);
  } else if (name == "--content") {
    std::error_code ec;
    // The error code overload does not throw, so a path that cannot be examined is refused like
    // one that is no folder.
    if (!std::filesystem::is_directory(value, ec)) return refuse("a folder");
    o.content = std::filesystem::path(value);
  } else if (name == "--seed") {
    const auto seed = ParseSeed(value);
    if (!seed) return refuse("a whole number from 0 to 18446744073709551615");
    o.seed = *seed;
  } else if (name == "--seconds") {
    const auto seconds = ParseSeconds(value);
    if (!seconds) return refuse(fmt::format("a number of seconds from 0 to {}", kMaxSeconds));
    o.seconds = *seconds;
  } else if (name == "--window") {
    o.window = ParseWindowSize(value);
    if (!o.window)
      return refuse(fmt::format("WIDTHxHEIGHT, each from 1 to {} pixels", kMaxWindowSide));
  } else if (name == "--level") {
    const auto level = game::Utils::TryParseInt32(value);
    if (!level || *level < 0) return refuse("a mission number from 0");
    o.level = *level;
  } else if (name == "--difficulty") {
    const auto difficulty = game::Utils::TryParseInt32(value);
    if (!difficulty || *difficulty < 0 || *difficulty > 2) return refuse("0, 1 or 2");
    o.difficulty = *difficulty;
  } else if (name == "--trace") {
    o.trace = std::string(value);
  } else if (name == "--script") {
    o.script = std::string(value);
  } else if (name == "--record") {
    o.record = std::string(value);
  }
  // A name that matches no branch also ends here with its value dropped; ParseOptions prevents
  // that by checking kValueOptions first.
  return true;
}

// Keep in step with the branches of ReadValue: a branch whose name is absent here is never
// reached, as the option is refused as unknown.
constexpr std::string_view kValueOptions[] = {"--data-dir",   "--content", "--seed",   "--seconds",
                                              "--window",     "--trace",   "--script", "--level",
                                              "--difficulty", "--record"};

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options o;
  bool optionsOver = false;  // after "--" every word is a word, such as a text to store
  for (int i = 1; i < argc && o.error.empty(); ++i) {
    const std::string_view a = argv[i];
    if (!optionsOver && a == "--") {
      optionsOver = true;
      continue;
    }
    // Parsing goes on after a help request, so a later bad option still sets the error.
    if (!optionsOver && (a == "--help" || a == "-h")) {
      o.help = true;
      continue;
    }
    if (optionsOver || !a.starts_with("--")) {
      if (o.command.empty())
        o.command = std::string(a);
      else
        o.arguments.emplace_back(a);
      continue;
    }
    // "--name value" or "--name=value".
    const size_t equals = a.find('=');
    // Without an equals sign the count is npos and the whole word is the name; "--seed=7" splits
    // into "--seed" and "7".
    const std::string_view name = a.substr(0, equals);
    if (name == "--autoplay" || name == "--results") {
      if (equals != std::string_view::npos) {
        o.error = std::string(name) + " takes no value";
        break;
      }
      (name == "--autoplay" ? o.autoplay : o.results) = true;
      o.given.emplace_back(name);
      continue;
    }
    if (std::find(std::begin(kValueOptions), std::end(kValueOptions), name) ==
        std::end(kValueOptions)) {
      o.error = "unknown option " + std::string(a);
      break;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = a.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next word is taken whatever it looks like, even "--", and the increment keeps the loop
      // from reading it again.
      value = argv[++i];
    } else {
      o.error = std::string(name) + " needs a value";
      break;
    }
    o.given.emplace_back(name);
    // The result can be ignored because a refusal fills the error, which the loop condition tests.
    // A repeated option overwrites its earlier value.
    ReadValue(o, name, value);
  }
  return o;
}

// Returns the first given option not in the allowed list, in command line order, or an empty
// string when all fit. Names are compared without their values.
std::string RefuseOptionsOutside(const Options& options, std::string_view what,
                                 std::span<const std::string_view> allowed) {
  for (const std::string& name : options.given)
    if (std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      return fmt::format("{} does not go with {}", name, what);
  return {};
}

// Passes on the content root alone; data folder, seed and prefs keep the defaults of
// WorldSettings.
void PrepareContent(const Options& options, engine::World& world) {
  game::WorldSettings settings;
  if (options.content) settings.contentRoot = *options.content;
  game::PrepareWorld(world, std::move(settings));
}

std::filesystem::path PrepareProcess(const Options& options, engine::World& world) {
  const std::filesystem::path folder = engine::ResolveDataFolder(
      options.dataDir ? std::optional<std::string_view>(*options.dataDir) : std::nullopt);
  // The folder has to exist before prefs.db is opened inside it. A failure is logged and the
  // set-up carries on.
  if (auto error = engine::CreateDataFolder(folder))
    engine::Log::Error("Data folder {} cannot be created: {}", folder.string(), error.message());
  game::WorldSettings settings;
  settings.dataFolder = folder;
  if (options.content) settings.contentRoot = *options.content;
  settings.seed = options.seed;
  settings.prefs = engine::Prefs::Open(folder / "prefs.db");
  game::PrepareWorld(world, std::move(settings));
  return folder;
}

}  // namespace app

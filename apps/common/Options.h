#pragma once
// Command-line options shared by both programs.
//
// Every value is checked as it is read: a number must be whole or finite as
// the option says and lie in its range, a folder must be a folder. The first
// word that cannot be used ends the parse with `error` naming the option and
// the reason.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace app {

// A day: longer than any run or screenshot needs, and small enough that its
// frames at 60 a second count exactly in an int.
constexpr double kMaxSeconds = 86400.0;
// The largest window side: what OpenGL drivers commonly allow for a frame.
constexpr int kMaxWindowSide = 16384;

struct WindowSize {
  int width = 0;
  int height = 0;
};

struct Options {
  std::string command;                 // the first word that is not an option
  std::vector<std::string> arguments;  // the words after it
  std::optional<std::string> dataDir;
  // The folder the game's content is read from; the source tree's content/
  // folder when not given.
  std::optional<std::filesystem::path> content;
  std::uint64_t seed = 1;
  double seconds = 20.0;
  std::optional<std::string> trace;
  std::optional<std::string> script;
  std::optional<WindowSize> window;
  std::optional<std::int32_t> level;  // play: the mission
  std::int32_t difficulty = 0;        // play: 0, 1 or 2
  bool autoplay = false;              // the bot plays through the controls
  // play: after a win, the run goes on through the results and their rewards
  // until the main menu is back.
  bool results = false;
  // play: every touch the bot makes is written to this file as an input
  // script that plays the same run again.
  std::optional<std::string> record;
  std::vector<std::string> given;  // the options named, as "--seed", in order
  bool help = false;
  std::string error;  // set when the command line cannot be used
};

Options ParseOptions(int argc, const char* const* argv);

// Empty when every option given is one of `allowed`; else why not, as
// "--script does not go with prefs".
std::string RefuseOptionsOutside(const Options& options, std::string_view what,
                                 std::span<const std::string_view> allowed);

// Resolves and creates the data folder and makes `world` a game world that
// keeps its files there (preferences opened in it, seeded from --seed, its
// content from --content when given). Returns the folder.
std::filesystem::path PrepareProcess(const Options& options, engine::World& world);

// A game world without a data folder (for tools that read only content):
// layers, components, and the content root, --content when given.
void PrepareContent(const Options& options, engine::World& world);

}  // namespace app

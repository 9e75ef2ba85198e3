#pragma once
// Command-line options shared by both programs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace app {

struct Options {
  std::string command;                 // the first word that is not an option
  std::vector<std::string> arguments;  // the words after it
  std::optional<std::string> dataDir;
  std::uint64_t seed = 1;
  double seconds = 20.0;
  std::optional<std::string> trace;
  std::optional<std::string> script;
  bool help = false;
  std::string error;  // set when the command line cannot be used
};

Options ParseOptions(int argc, const char* const* argv);

// Resolves and creates the data folder and makes `world` a game world that
// keeps its files there (preferences opened in it, seeded from --seed).
// Returns the folder.
std::filesystem::path PrepareProcess(const Options& options, engine::World& world);

}  // namespace app

#include "apps/common/Options.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/GameComponents.h"

namespace app {
namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    std::string_view value;
    const auto takeValue = [&](std::string_view name) -> bool {
      if (a == name) {
        if (i + 1 >= argc) {
          o.error = std::string(name) + " needs a value";
          return false;
        }
        value = argv[++i];
        return true;
      }
      if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
        value = a.substr(name.size() + 1);
        return true;
      }
      return false;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (takeValue("--data-dir")) {
      o.dataDir = std::string(value);
    } else if (takeValue("--seed")) {
      if (!ParseNumber(value, o.seed)) o.error = "--seed takes a whole number";
    } else if (takeValue("--seconds")) {
      if (!ParseNumber(value, o.seconds) || o.seconds < 0)
        o.error = "--seconds takes a number of seconds";
    } else if (takeValue("--trace")) {
      o.trace = std::string(value);
    } else if (takeValue("--script")) {
      o.script = std::string(value);
    } else if (!o.error.empty()) {
      break;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      o.error = "unknown option " + std::string(a);
    } else if (o.command.empty()) {
      o.command = std::string(a);
    } else {
      o.arguments.emplace_back(a);
    }
    if (!o.error.empty()) break;
  }
  return o;
}

std::filesystem::path PrepareProcess(const Options& options, engine::World& world) {
  const std::filesystem::path folder = engine::ResolveDataFolder(
      options.dataDir ? std::optional<std::string_view>(*options.dataDir) : std::nullopt);
  if (auto error = engine::CreateDataFolder(folder))
    engine::Log::Error("Data folder {} cannot be created: {}", folder.string(), error.message());
  game::WorldSettings settings;
  settings.dataFolder = folder;
  settings.seed = options.seed;
  settings.prefs = engine::Prefs::Open(folder / "prefs.db");
  game::PrepareWorld(world, std::move(settings));
  return folder;
}

}  // namespace app

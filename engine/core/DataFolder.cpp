/*
 * Finds and creates the folder for the player's files. The caller passes the result of
 * FindDataDirArgument to ResolveDataFolder, which falls back to the environment and then the user
 * database, and hands that path to CreateDataFolder. Only the last step touches the disk to make
 * folders; an empty path carries a failed lookup through to it.
 */
#include "engine/core/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace engine {
namespace {

constexpr std::string_view kDataDirOption = "--data-dir";
constexpr std::string_view kGameFolderName = "marrowfield";

// An environment variable's value, or an empty view when it is unset.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  // A string_view must not be built from a null pointer. The view points into the environment
  // itself, so use it before anything changes the variable.
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// HOME normally; the user database for processes started without it (some
// service managers and cron jobs clear the environment).
std::filesystem::path HomeFolder() {
  if (const std::string_view home = Environment("HOME"); !home.empty()) {
    return std::filesystem::path(home);
  }
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system states no limit.
  if (size <= 0) size = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry is not an error code: the call returns 0 and leaves found null.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    // pw_dir points into buffer, so the path copies the text before buffer is freed.
    return std::filesystem::path(found->pw_dir);
  }
  return {};
}

}  // namespace

std::optional<std::string> FindDataDirArgument(std::span<const char* const> arguments) {
  std::optional<std::string> value;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == nullptr) continue;
    const std::string_view argument = arguments[i];
    if (argument == kDataDirOption) {
      if (i + 1 < arguments.size() && arguments[i + 1] != nullptr) {
        value = std::string(arguments[i + 1]);
        // Skips the value so that it is not read as an option itself, even when it starts with
        // dashes.
        ++i;
      }
    } else if (argument.starts_with(kDataDirOption) &&
               argument.substr(kDataDirOption.size()).starts_with('=')) {
      // "--data-dir=" gives an empty string, which replaces an earlier value and which
      // ResolveDataFolder treats as not given.
      value = std::string(argument.substr(kDataDirOption.size() + 1));
    }
  }
  return value;
}

std::filesystem::path ResolveDataFolder(std::optional<std::string_view> dataDirArgument) {
  if (dataDirArgument.has_value() && !dataDirArgument->empty()) {
    return std::filesystem::path(*dataDirArgument);
  }
  if (const std::string_view xdg = Environment("XDG_DATA_HOME"); !xdg.empty()) {
    const std::filesystem::path xdgPath(xdg);
    if (xdgPath.is_absolute()) return xdgPath / kGameFolderName;
  }
  const std::filesystem::path home = HomeFolder();
  // Appending to an empty home would give a path relative to the working directory.
  if (home.empty()) return {};
  return home / ".local" / "share" / kGameFolderName;
}

std::error_code CreateDataFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return std::make_error_code(std::errc::invalid_argument);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return error;
  // create_directories succeeds quietly when the path already exists, even as
  // something other than a folder.
  if (!std::filesystem::is_directory(folder, error)) {
    return error ? error : std::make_error_code(std::errc::not_a_directory);
  }
  return {};
}

}  // namespace engine

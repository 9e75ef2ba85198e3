#pragma once
// Where the player's files live: the save record and the preferences database.
// The rule is the usual one for a Linux desktop game: the command line wins,
// then the XDG data home, then the default under the home folder.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

// The value of "--data-dir PATH" or "--data-dir=PATH" among the program's
// arguments, as main received them (the first, the program's name, is
// skipped). When the option appears more than once the last one wins; a
// trailing "--data-dir" with no value counts as not given.
std::optional<std::string> FindDataDirArgument(std::span<const char* const> arguments);

// The player's data folder:
//   1. dataDirArgument, when given and not empty;
//   2. $XDG_DATA_HOME/marrowfield, when XDG_DATA_HOME is set, not empty and
//      absolute (a relative value is invalid by the XDG rules and ignored);
//   3. $HOME/.local/share/marrowfield, taking the home folder from the user
//      database when HOME is unset or empty.
// Returns an empty path only when no home folder can be found at all, which
// CreateDataFolder then reports as a failure.
std::filesystem::path ResolveDataFolder(std::optional<std::string_view> dataDirArgument);

// Creates the folder and any missing parents. Returns an empty code on
// success (including when the folder already exists) and the reason
// otherwise; never throws.
std::error_code CreateDataFolder(const std::filesystem::path& folder);

}  // namespace engine

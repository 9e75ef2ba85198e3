/*
 * Checks how the data folder is chosen, read from the command line and created. An argument comes
 * first, then XDG_DATA_HOME, then HOME, and without those the user's home folder. The choice is
 * tested through the real process environment, so a guard saves each variable before a test
 * changes it and restores it afterwards. The creation tests work below a temporary folder that is
 * removed at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable and puts the old value back when
// the test ends.
class ScopedEnvironment {
 public:
  // Copies the value, because the pointer from getenv may not survive a later setenv. The name is
  // kept as a bare pointer and must outlive the guard, as a string literal does.
  explicit ScopedEnvironment(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) old_ = value;
  }
  ~ScopedEnvironment() {
    // A variable that was unset is removed again and not left behind as an empty string.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  // A copy would restore the variable a second time, possibly after a newer change.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  // No value removes the variable, while an empty string leaves it set but empty. The cases cover
  // both.
  void Set(const std::optional<std::string>& value) {
    if (value) {
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct ResolveCase {
  const char* name;
  std::optional<std::string> argument;
  std::optional<std::string> xdgDataHome;
  std::optional<std::string> home;
  std::string expected;
};

// GoogleTest finds this overload by the argument's type, so it must stay in the same namespace as
// the struct. Failures then show the case name instead of raw bytes.
void PrintTo(const ResolveCase& c, std::ostream* os) {
  *os << c.name;
}

class ResolveDataFolderTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveDataFolderTest, FollowsTheOrderOfSources) {
  const ResolveCase& c = GetParam();
  ScopedEnvironment xdg("XDG_DATA_HOME");
  ScopedEnvironment home("HOME");
  xdg.Set(c.xdgDataHome);
  home.Set(c.home);
  // The view points into the case's own string, which outlives the call.
  const std::optional<std::string_view> argument =
      c.argument ? std::optional<std::string_view>(*c.argument) : std::nullopt;
  EXPECT_EQ(ResolveDataFolder(argument), fs::path(c.expected));
}

// An argument is used just as given, even when relative, while the other sources get the game's
// folder name appended. XDG_DATA_HOME counts only when it is absolute: "data" falls through to
// HOME, as an empty value does.
const ResolveCase kResolveCases[] = {
    {"ArgumentWinsOverEverything", "/games/mf", "/xdg", "/home/p", "/games/mf"},
    {"RelativeArgumentIsKept", "saves", "/xdg", "/home/p", "saves"},
    {"XdgDataHome", std::nullopt, "/xdg/data", "/home/p", "/xdg/data/marrowfield"},
    {"XdgDataHomeWithoutHome", std::nullopt, "/xdg", std::nullopt, "/xdg/marrowfield"},
    {"HomeWhenXdgUnset", std::nullopt, std::nullopt, "/home/p", "/home/p/.local/share/marrowfield"},
    {"HomeWhenXdgEmpty", std::nullopt, "", "/home/p", "/home/p/.local/share/marrowfield"},
    {"HomeWhenXdgRelative", std::nullopt, "data", "/home/p", "/home/p/.local/share/marrowfield"},
    {"EmptyArgumentCountsAsAbsent", "", "/xdg", "/home/p", "/xdg/marrowfield"},
};

INSTANTIATE_TEST_SUITE_P(Sources, ResolveDataFolderTest, ::testing::ValuesIn(kResolveCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ResolveDataFolder, WithoutHomeUsesTheUsersHomeFolder) {
  ScopedEnvironment xdg("XDG_DATA_HOME");
  ScopedEnvironment home("HOME");
  xdg.Set(std::nullopt);
  home.Set(std::nullopt);
  const fs::path folder = ResolveDataFolder(std::nullopt);
  EXPECT_TRUE(folder.is_absolute()) << folder;
  // Taking the missing HOME for an empty string would give this path, which is also absolute and
  // would pass the check above.
  EXPECT_NE(folder, fs::path("/.local/share/marrowfield"));
  EXPECT_EQ(folder.filename(), "marrowfield");
  EXPECT_EQ(folder.parent_path().filename(), "share");
}

struct ArgumentCase {
  const char* name;
  std::vector<const char*> arguments;
  std::optional<std::string> expected;
};

void PrintTo(const ArgumentCase& c, std::ostream* os) {
  *os << c.name;
}

class FindDataDirArgumentTest : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(FindDataDirArgumentTest, ReadsBothForms) {
  const ArgumentCase& c = GetParam();
  EXPECT_EQ(FindDataDirArgument(c.arguments), c.expected);
}

// The first entry is the program name and is never read as an option. The joined form needs the
// "=" right after the name, so "--data-dirs=/c" does not match, and the value keeps further "="
// signs. A missing value gives nothing, but "--data-dir=" gives an empty string, which
// ResolveDataFolder treats as absent.
const ArgumentCase kArgumentCases[] = {
    {"SeparateValue", {"marrowfield", "--data-dir", "/tmp/a"}, "/tmp/a"},
    {"JoinedValue", {"marrowfield", "--seed", "3", "--data-dir=/tmp/b"}, "/tmp/b"},
    {"ValueWithEquals", {"marrowfield", "--data-dir=/tmp/x=y"}, "/tmp/x=y"},
    {"LastOneWins", {"marrowfield", "--data-dir", "/a", "--data-dir=/b"}, "/b"},
    {"Absent", {"marrowfield", "--seed", "3"}, std::nullopt},
    {"NoArgumentsAtAll", {"marrowfield"}, std::nullopt},
    {"MissingValue", {"marrowfield", "--data-dir"}, std::nullopt},
    {"EmptyJoinedValue", {"marrowfield", "--data-dir="}, ""},
    {"LongerOptionIsNotOurs", {"marrowfield", "--data-dirs=/c"}, std::nullopt},
    {"ProgramNameIsSkipped", {"--data-dir=/prog"}, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(CommandLines, FindDataDirArgumentTest, ::testing::ValuesIn(kArgumentCases),
                         [](const auto& test) { return std::string(test.param.name); });

class CreateDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only picks a path, with the clock making it differ between runs. Nothing is created here, so
    // the first test really starts with the parents missing.
    root_ = fs::temp_directory_path() /
            ("marrowfield-datafolder-" +
             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, so a failed cleanup cannot fail the test.
    fs::remove_all(root_, ignored);
  }
  fs::path root_;
};

TEST_F(CreateDataFolderTest, CreatesMissingParentsAndAcceptsAnExistingFolder) {
  const fs::path folder = root_ / "share" / "marrowfield";
  // A true result means an error, so false is success, both for a new folder and for the existing
  // one below.
  EXPECT_FALSE(CreateDataFolder(folder));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(CreateDataFolder(folder));
}

TEST_F(CreateDataFolderTest, ReportsFailureWithoutThrowing) {
  fs::create_directories(root_);
  const fs::path file = root_ / "file";
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // calls below meet it.
  std::ofstream(file) << "x";

  // The path is a file, or lies below one, or is empty.
  EXPECT_TRUE(CreateDataFolder(file));
  EXPECT_TRUE(CreateDataFolder(file / "marrowfield"));
  EXPECT_TRUE(CreateDataFolder(fs::path()));
  // The failed calls must leave the file in place and not swap it for a folder.
  EXPECT_TRUE(fs::is_regular_file(file));
}

}  // namespace
}  // namespace engine

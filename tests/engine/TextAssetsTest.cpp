/*
 * Checks how resource paths become file reads and folder listings under a content root, and which
 * log line each outcome leaves. SetUp builds a fresh directory tree for the test and hands its
 * content folder to TextAssets::SetRoot; the test then calls LoadText, Resolve or List while a
 * LogCapture collects messages. A successful load or listing logs nothing, while a failure gives
 * an empty result and a message saying that the path was not found, that it was refused, or that
 * no root is set. The root is not tied to a fixture object, so tests that change it rely on the
 * next SetUp to set it again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"
#include "support/CurrentWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The parent folders come first because an ofstream does not create them. The temporary stream
// closes at the end of its statement, so the text is on disk when this returns.
void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// A content root with one table, and a folder beside it that no resource path
// may reach.
class TextAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name keeps the trees of different tests apart, and clearing the folder first
    // removes what an interrupted run may have left.
    base_ = fs::path(::testing::TempDir()) /
            ("text-assets-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(base_);
    root_ = base_ / "content";
    outside_ = base_ / "outside";
    WriteFile(root_ / "Data" / "Table.json", "{\"rows\": 3}");
    WriteFile(outside_ / "secret.json", "outside the root");
    WriteFile(base_ / "content-other" / "secret.json", "next to the root");
    TextAssets::SetRoot(root_);
  }
  void TearDown() override { fs::remove_all(base_); }

  testing_support::CurrentWorld world;
  fs::path base_, root_, outside_;
};

TEST_F(TextAssetsTest, AResourcePathNamesAJsonFileUnderTheRoot) {
  LogCapture capture;
  EXPECT_EQ(TextAssets::LoadText("Data/Table"), "{\"rows\": 3}");
  // Resolve returns the path with links followed, so the expected path is made canonical too; the
  // temp directory may itself sit behind a link.
  EXPECT_EQ(TextAssets::Resolve("Data/Table"), fs::canonical(root_ / "Data" / "Table.json"));
  EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TextAssetsTest, ALogLineNeverCarriesTheControlBytesOfAPath) {
  LogCapture capture;
  // The newline and the escape byte each become one '?', while the printable "[2J" stays as it is.
  EXPECT_EQ(TextAssets::LoadText("Data/Table\n\x1b[2J"), std::nullopt);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource not found: Data/Table??[2J"});
}

TEST_F(TextAssetsTest, AMissingOrIrregularFileIsNotFound) {
  fs::create_directories(root_ / "Data" / "Folder.json");
  // Opening a pipe for reading blocks until a writer appears, so a loader that opened it before
  // checking the file type would hang here.
  ASSERT_EQ(::mkfifo((root_ / "Data" / "Pipe.json").c_str(), 0600), 0);
  // The last path fails because the extension is added to whatever is given: it looks for
  // Table.json.json.
  for (const std::string path : {"Data/Nothing", "Data/Folder", "Data/Pipe", "Data/Table.json"}) {
    SCOPED_TRACE(path);
    LogCapture capture;
    EXPECT_EQ(TextAssets::LoadText(path), std::nullopt);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource not found: " + path});
  }
}

struct RefusedCase {
  std::string path;
  std::string shown;  // as the log line shows it
};

TEST_F(TextAssetsTest, PathsThatCouldLeaveTheRootAreRefusedWithOneLine) {
  // Refusal goes by the form of the path, not only by where it leads: "Data/.." stays within the
  // root and "Data\\Table" has no "..", yet both are refused. The last case needs its explicit
  // length of 15 (10 characters, the null byte, then 4 more), since a plain C string would end at
  // the null and become the valid "Data/Table".
  const std::vector<RefusedCase> cases = {
      {"", ""},
      {(outside_ / "secret").string(), (outside_ / "secret").string()},
      {"/Data/Table", "/Data/Table"},
      {"..", ".."},
      {"../outside/secret", "../outside/secret"},
      {"Data/../../outside/secret", "Data/../../outside/secret"},
      {"Data/..", "Data/.."},
      {"Data\\Table", "Data\\Table"},
      {"..\\outside\\secret", "..\\outside\\secret"},
      {std::string("Data/Table\0../x", 15), "Data/Table?../x"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.shown);
    LogCapture capture;
    EXPECT_EQ(TextAssets::LoadText(c.path), std::nullopt);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource path refused: " + c.shown});
  }
}

TEST_F(TextAssetsTest, LinksAreFollowedOnlyWhileTheyStayInsideTheRoot) {
  fs::create_symlink(root_ / "Data" / "Table.json", root_ / "Data" / "Alias.json");
  fs::create_symlink(outside_ / "secret.json", root_ / "Data" / "Leak.json");
  // This links a whole folder, so "Escape/secret" looks harmless as text and only following the
  // link shows that it leaves the root.
  fs::create_symlink(outside_, root_ / "Escape");
  // A sibling whose name starts with the root's name is still outside it.
  fs::create_symlink(base_ / "content-other" / "secret.json", root_ / "Data" / "Sibling.json");

  EXPECT_EQ(TextAssets::LoadText("Data/Alias"), "{\"rows\": 3}");
  for (const std::string path : {"Data/Leak", "Escape/secret", "Data/Sibling"}) {
    SCOPED_TRACE(path);
    LogCapture capture;
    EXPECT_EQ(TextAssets::LoadText(path), std::nullopt);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource path refused: " + path});
  }
}

TEST_F(TextAssetsTest, ALinkToNothingReadsNothing) {
  fs::create_symlink(outside_ / "missing.json", root_ / "Data" / "Dangling.json");
  LogCapture capture;
  EXPECT_EQ(TextAssets::LoadText("Data/Dangling"), std::nullopt);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource not found: Data/Dangling"});
  // Once the target exists the link leads outside, and is refused.
  WriteFile(outside_ / "missing.json", "outside the root");
  // Without this the earlier "not found" line would still be captured, and the comparison below
  // expects exactly one line.
  capture.Clear();
  EXPECT_EQ(TextAssets::LoadText("Data/Dangling"), std::nullopt);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource path refused: Data/Dangling"});
}

TEST_F(TextAssetsTest, ARootReachedThroughALinkStillWorks) {
  fs::create_symlink(root_, base_ / "linked-content");
  // Files resolve to paths under "content", not "linked-content", so the root must be resolved as
  // well before the two are compared.
  TextAssets::SetRoot(base_ / "linked-content");
  EXPECT_EQ(TextAssets::LoadText("Data/Table"), "{\"rows\": 3}");
}

TEST_F(TextAssetsTest, NothingLoadsWithoutARoot) {
  // An empty path unsets the root that SetUp has just set.
  TextAssets::SetRoot({});
  LogCapture capture;
  EXPECT_EQ(TextAssets::LoadText("Data/Table"), std::nullopt);
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Content root is not set"});
}

// A folder of effects as the pools pre-warm them: files beside things that
// are no template.
class TextAssetsListTest : public TextAssetsTest {
 protected:
  void SetUp() override {
    // The base step must run first: it clears the tree and sets root_, which the lines below build
    // on.
    TextAssetsTest::SetUp();
    const fs::path effect = root_ / "Effect";
    for (const char* name : {"Smoke.json", "BigExplosion.json", "Impact/Wood.json",
                             "Impact/Metal.json", "Impact/Deep/Stone.json"})
      WriteFile(effect / name, "{}");
    // Decoys for the listing: two names with the wrong ending, then a folder and a pipe that end
    // in .json but are not regular files. Alias.json is different: it links to a regular file
    // inside the root, so it is listed.
    WriteFile(effect / "Notes.txt", "not a template");
    WriteFile(effect / "Smoke.json.bak", "{}");
    fs::create_directories(effect / "Folder.json");
    EXPECT_EQ(::mkfifo((effect / "Pipe.json").c_str(), 0600), 0);
    fs::create_symlink(root_ / "Data" / "Table.json", effect / "Alias.json");
  }
};

TEST_F(TextAssetsListTest, AFolderListsItsJsonFilesSortedOnceOrAllTheWayDown) {
  LogCapture capture;
  EXPECT_EQ(TextAssets::List("Effect"),
            (std::vector<std::string>{"Effect/Alias", "Effect/BigExplosion", "Effect/Smoke"}));
  // The order is that of the full paths, so "Effect/Impact/Deep/Stone" comes before
  // "Effect/Impact/Metal", and the trailing slash in the argument does not show up in the results.
  EXPECT_EQ(
      TextAssets::List("Effect/", true),
      (std::vector<std::string>{"Effect/Alias", "Effect/BigExplosion", "Effect/Impact/Deep/Stone",
                                "Effect/Impact/Metal", "Effect/Impact/Wood", "Effect/Smoke"}));
  EXPECT_EQ(TextAssets::List("Effect/Impact"),
            (std::vector<std::string>{"Effect/Impact/Metal", "Effect/Impact/Wood"}));
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(capture.Lines().empty()) << capture.Texts().front();
  // Every listed path loads.
  for (const std::string& path : TextAssets::List("Effect", true))
    EXPECT_TRUE(TextAssets::LoadText(path)) << path;
}

TEST_F(TextAssetsListTest, AFolderThatIsNoFolderIsNotFound) {
  // The last two exist under exactly these names, but one is a file and the other a pipe.
  for (const std::string folder : {"Nothing", "Data/Table.json", "Effect/Pipe.json"}) {
    SCOPED_TRACE(folder);
    LogCapture capture;
    EXPECT_TRUE(TextAssets::List(folder, true).empty());
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource not found: " + folder});
  }
}

TEST_F(TextAssetsListTest, FoldersThatCouldLeaveTheRootAreRefusedWithOneLine) {
  // Gives "Escape/Leak" a real folder to reach, so its refusal cannot be put down to a missing
  // target.
  WriteFile(outside_ / "Leak" / "secret.json", "outside the root");
  fs::create_symlink(outside_, root_ / "Escape");
  const std::vector<std::string> cases = {
      "",
      "/Effect",
      outside_.string(),
      "..",
      "../outside",
      "Effect/../..",
      "Effect\\Impact",
      "Escape",
      "Escape/Leak",
  };
  for (const std::string& folder : cases) {
    SCOPED_TRACE(folder);
    LogCapture capture;
    EXPECT_TRUE(TextAssets::List(folder, true).empty());
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource path refused: " + folder});
  }
}

TEST_F(TextAssetsListTest, LinksOutOfTheRootAreLeftOutAndLinkedFoldersNotEntered) {
  fs::create_symlink(outside_ / "secret.json", root_ / "Effect" / "Leak.json");
  fs::create_symlink(outside_, root_ / "Effect" / "Outside");
  // Points back to a folder above itself; a walk that entered it would come round to the same
  // files again.
  fs::create_symlink(root_ / "Effect", root_ / "Effect" / "Impact" / "Loop");
  LogCapture capture;
  EXPECT_EQ(
      TextAssets::List("Effect", true),
      (std::vector<std::string>{"Effect/Alias", "Effect/BigExplosion", "Effect/Impact/Deep/Stone",
                                "Effect/Impact/Metal", "Effect/Impact/Wood", "Effect/Smoke"}));
  // Only the link to a file is reported. The two folder links are passed over without a log line.
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource path refused: Effect/Leak"});
}

TEST_F(TextAssetsListTest, NothingIsListedWithoutARoot) {
  TextAssets::SetRoot({});
  LogCapture capture;
  EXPECT_TRUE(TextAssets::List("Effect").empty());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Content root is not set"});
}

}  // namespace
}  // namespace engine

/*
 * Checks the preference store against real SQLite files and in-memory stores. A typical test opens
 * a store, changes it, closes it by destroying the handle and opens the same path again, so that
 * the second handle shows what reached the disk. To set up damage, refused writes or odd rows,
 * tests write raw bytes or run SQL on the file through a connection of their own. A log capture is
 * created just before the step under test, because several tests check the exact number of
 * messages as well as their text.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Replaces whatever the file held. Binary mode and the explicit length keep the bytes exact,
// including zero bytes and line ends.
void WriteText(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A fresh folder for each test, removed afterwards.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the test's name with a clock reading, so repeated runs of one test do
    // not meet each other's files. A parameterised name such as
    // "FileIsMovedAsideAndTheStoreStartsEmpty/NotADatabase" gets '_' for its '/'.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised test names contain '/', which must not nest folders.
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    folder_ = fs::temp_directory_path() /
              ("marrowfield-prefs-" + name + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // The overload taking an error code does not throw when the removal fails, so a leftover
    // folder cannot fail a test that has passed.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path File() const { return folder_ / "prefs.db"; }

  // Gives an empty string when the file cannot be opened, so a missing file and an empty one look
  // alike here.
  std::string ReadBytes(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Files in the folder whose names start with prefix.
  std::vector<fs::path> FilesStartingWith(std::string_view prefix) const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(found.begin(), found.end());
    return found;
  }

  static int WarningCount(const LogCapture& capture) {
    const auto lines = capture.Lines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const LogLine& line) {
      return line.level == LogLevel::Warning;
    }));
  }

  fs::path folder_;
};

// The inner scope destroys the first store before the file is opened again, so the values read
// back come from the file and not from a live handle.
TEST_F(PrefsTest, ValuesSurviveCloseAndReopen) {
  {
    auto prefs = Prefs::Open(File());
    ASSERT_TRUE(prefs->IsPersistent());
    prefs->SetInt("music", 0);
    prefs->SetInt("Level", -42);
    prefs->SetString("language", "German");
    prefs->SetInt("music", 1);  // the last write wins
  }
  auto reopened = Prefs::Open(File());
  EXPECT_TRUE(reopened->IsPersistent());
  EXPECT_EQ(reopened->GetInt("music"), 1);
  EXPECT_EQ(reopened->GetInt("Level"), -42);
  EXPECT_EQ(reopened->GetString("language"), "German");
}

// The death test runs its block in a child process. The abort there skips the store's destructor,
// so nothing done on closing can save the value: it must have reached the file during the set
// call. The parent then reads the file the child left behind.
TEST_F(PrefsTest, AValueSetSurvivesACrashWithoutFlush) {
  EXPECT_DEATH(
      {
        auto prefs = Prefs::Open(File());
        prefs->SetInt("Tutorial_Done", 1);
        std::abort();
      },
      "");
  EXPECT_EQ(Prefs::Open(File())->GetInt("Tutorial_Done"), 1);
}

// The writer stays open while the reader looks, so closing cannot be what makes the value visible.
// The default of 1 differs from the stored 0, which tells a value read from a value missing.
TEST_F(PrefsTest, FlushedValuesAreReadByAnotherConnection) {
  auto writer = Prefs::Open(File());
  writer->SetInt("sfx", 0);
  writer->Flush();
  auto reader = Prefs::Open(File());
  EXPECT_EQ(reader->GetInt("sfx", 1), 0);
}

TEST_F(PrefsTest, ExtremeIntegersRoundTrip) {
  auto prefs = Prefs::OpenInMemory();
  prefs->SetInt("min", std::numeric_limits<int>::min());
  prefs->SetInt("max", std::numeric_limits<int>::max());
  EXPECT_EQ(prefs->GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(prefs->GetInt("max"), std::numeric_limits<int>::max());
}

TEST_F(PrefsTest, AbsentKeysGiveTheDefault) {
  auto prefs = Prefs::Open(File());
  EXPECT_EQ(prefs->GetInt("vibration"), 0);
  EXPECT_EQ(prefs->GetInt("vibration", 1), 1);
  EXPECT_EQ(prefs->GetString("language"), "");
  EXPECT_EQ(prefs->GetString("language", "English"), "English");
  EXPECT_FALSE(prefs->HasKey("vibration"));
}

TEST_F(PrefsTest, HasDeleteAndDeleteAll) {
  auto prefs = Prefs::Open(File());
  prefs->SetInt("a", 1);
  prefs->SetString("b", "two");
  prefs->SetInt("c", 3);
  EXPECT_TRUE(prefs->HasKey("a"));
  EXPECT_TRUE(prefs->HasKey("b"));

  prefs->DeleteKey("a");
  prefs->DeleteKey("never-set");  // deleting an absent key is harmless
  EXPECT_FALSE(prefs->HasKey("a"));
  EXPECT_EQ(prefs->GetInt("a", 7), 7);
  EXPECT_TRUE(prefs->HasKey("b"));

  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("b"));
  EXPECT_FALSE(prefs->HasKey("c"));
  // Closes the store first, so that the checks below read the file.
  prefs.reset();

  // Deletions are as durable as writes.
  auto reopened = Prefs::Open(File());
  EXPECT_FALSE(reopened->HasKey("b"));
  EXPECT_FALSE(reopened->HasKey("c"));
}

// A value is read only as the kind it was set as: the text "12" is not parsed into a number, nor
// the number 12 printed as text. The key still counts as present, although a read of the wrong
// kind returns the default.
TEST_F(PrefsTest, ReadingTheOtherKindGivesTheDefault) {
  auto prefs = Prefs::OpenInMemory();
  prefs->SetString("text", "12");
  prefs->SetInt("number", 12);
  EXPECT_EQ(prefs->GetInt("text", -1), -1);
  EXPECT_EQ(prefs->GetString("number", "none"), "none");
  EXPECT_TRUE(prefs->HasKey("text"));

  // Setting the other kind replaces the value and its kind.
  prefs->SetInt("text", 5);
  EXPECT_EQ(prefs->GetInt("text"), 5);
  EXPECT_EQ(prefs->GetString("text", "none"), "none");
}

TEST_F(PrefsTest, AwkwardKeysAndValuesRoundTrip) {
  using namespace std::string_view_literals;
  // Quotes, SQL fragments, a parameter marker, UTF-8 and a zero byte, each used both as a key and
  // as a value. The last entry needs the sv suffix: a view made from a plain literal would end at
  // the zero byte.
  const std::string_view texts[] = {
      "it's",
      "\"double\"",
      "'; DROP TABLE prefs; --",
      "x' OR '1'='1",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "?1",
      "",
      "Spieler\xc3\xa4 \xe5\x90\x8d",
      "nul\0inside"sv,
  };
  {
    auto prefs = Prefs::Open(File());
    prefs->SetInt("witness", 99);
    int n = 0;
    for (const std::string_view text : texts) {
      // Each text becomes a key holding its index, then the value of a second key with the prefix
      // "text:". For the first entry that is "it's" = 0 and "text:it's" = "it's". The prefix keeps
      // the string from replacing the number.
      prefs->SetInt(text, n);
      prefs->SetString(std::string("text:") + std::string(text), text);
      ++n;
    }
  }
  auto prefs = Prefs::Open(File());
  int n = 0;
  for (const std::string_view text : texts) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(prefs->GetInt(text, -1), n);
    EXPECT_EQ(prefs->GetString(std::string("text:") + std::string(text), "unset"),
              std::string(text));
    ++n;
  }
  // This row would be gone if one of the SQL-like texts above had been run as a statement instead
  // of being stored.
  EXPECT_EQ(prefs->GetInt("witness"), 99);
  // "nul\0inside" and "nul" are different keys.
  EXPECT_FALSE(prefs->HasKey("nul"));
}

// One way for a file to be unusable as a store. The maker is a plain function pointer, so the
// lambdas in the table must not capture anything.
struct UnreadableCase {
  const char* name;
  // Writes the unreadable file at the given path.
  void (*make)(const fs::path& file);
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs SQL on the file through a separate connection, creating the file if it is absent. It also
// serves to alter an existing store, even while a test holds it open. The text may hold several
// statements, which run in order up to the first error. A failed assertion here returns from this
// helper alone; the calling test goes on.
void MakeDatabaseWithSchema(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

const UnreadableCase kUnreadableCases[] = {
    {"NotADatabase",
     [](const fs::path& file) { WriteText(file, "{\"music\": 1, \"this is\": \"json\"}\n"); }},
    {"CorruptHeader",
     [](const fs::path& file) {
       // The right magic string followed by a nonsense header and pages.
       std::string bytes = "SQLite format 3";
       // The literal gives 15 characters, because building a string from it stops at its
       // terminator. This adds the zero that completes SQLite's 16-byte magic, and the next line
       // fills the remaining 4096 - 16 = 4080 bytes.
       bytes.push_back('\0');
       bytes.append(4096 - bytes.size(), '\x7f');
       WriteText(file, bytes);
     }},
    {"WrongSchema",
     [](const fs::path& file) {
       // A valid database whose prefs table has other columns. It does hold a row for 'music',
       // which must not show up in the new store.
       MakeDatabaseWithSchema(file,
                              "CREATE TABLE prefs (name TEXT, value BLOB);"
                              "INSERT INTO prefs VALUES ('music', x'01');");
     }},
    {"ViewInTheTablesPlace",
     [](const fs::path& file) {
       // Here the name prefs is taken by a view. It even has a column called key, but a view
       // without triggers cannot be written to.
       MakeDatabaseWithSchema(file, "CREATE VIEW prefs AS SELECT 1 AS key;");
     }},
};

class PrefsUnreadableTest : public PrefsTest,
                            public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(PrefsUnreadableTest, FileIsMovedAsideAndTheStoreStartsEmpty) {
  GetParam().make(File());
  // Read before the store opens the file, so the moved copy can be compared byte for byte. The
  // clock is read on both sides of the opening to bracket the time stamp.
  const std::string original = ReadBytes(File());
  const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();

  LogCapture capture;
  auto prefs = Prefs::Open(File());
  const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();

  // The game starts with an empty, working, persistent store.
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_FALSE(prefs->HasKey("music"));
  prefs->SetInt("music", 0);
  EXPECT_EQ(prefs->GetInt("music", 1), 0);

  // The old file is kept, unchanged, under a name that says when it was moved.
  const auto moved = FilesStartingWith("prefs.db.unreadable-");
  ASSERT_EQ(moved.size(), 1u);
  const std::string name = moved[0].filename().string();
  // What follows the prefix must be whole seconds since the epoch. Both bounds are inclusive,
  // because the opening usually starts and ends within the same second.
  const std::int64_t stamp = std::stoll(name.substr(std::string("prefs.db.unreadable-").size()));
  EXPECT_GE(stamp, before);
  EXPECT_LE(stamp, after);
  EXPECT_EQ(ReadBytes(moved[0]), original);

  EXPECT_EQ(WarningCount(capture), 1);
  EXPECT_TRUE(capture.Contains("Preferences file " + File().string() +
                               " is unreadable; moved it to " + moved[0].string() +
                               " and started empty"));
  // Together with the warning count, this shows that the warning is the sole message, with no
  // extra error line.
  EXPECT_EQ(capture.Lines().size(), 1u);

  // The replacement must itself be a lasting store: after a close, the 0 set above is read back
  // instead of the default 1.
  prefs.reset();
  auto reopened = Prefs::Open(File());
  EXPECT_EQ(reopened->GetInt("music", 1), 0);
}

// The suffix comes from the case's name, so a failure names the kind of file and not an index.
// GoogleTest requires these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Files, PrefsUnreadableTest, ::testing::ValuesIn(kUnreadableCases),
                         [](const auto& test) { return std::string(test.param.name); });

// SQLite accepts a file of zero length as an empty database, so this one is used where it lies:
// nothing is logged and nothing is moved aside.
TEST_F(PrefsTest, EmptyFileIsAFreshDatabase) {
  WriteText(File(), "");
  LogCapture capture;
  auto prefs = Prefs::Open(File());
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_TRUE(capture.Lines().empty());
  EXPECT_TRUE(FilesStartingWith("prefs.db.unreadable-").empty());
}

// A sound database that merely lacks the prefs table does not count as unreadable. The store works
// in the same file, without a message or a moved copy.
TEST_F(PrefsTest, ForeignDatabaseKeepsItsTablesAndGainsOurs) {
  MakeDatabaseWithSchema(File(), "CREATE TABLE other (x INTEGER); INSERT INTO other VALUES (5);");
  LogCapture capture;
  auto prefs = Prefs::Open(File());
  EXPECT_TRUE(prefs->IsPersistent());
  EXPECT_TRUE(capture.Lines().empty());
  prefs->SetInt("k", 1);
  EXPECT_EQ(prefs->GetInt("k"), 1);
  EXPECT_TRUE(FilesStartingWith("prefs.db.unreadable-").empty());
}

TEST_F(PrefsTest, UnusableFolderFallsBackToMemoryForTheSession) {
  // A regular file where the folder should be: nothing can be created below
  // it, whoever runs the test.
  const fs::path blocker = folder_ / "not-a-folder";
  WriteText(blocker, "x");
  const fs::path file = blocker / "prefs.db";

  LogCapture capture;
  auto prefs = Prefs::Open(file);
  ASSERT_NE(prefs, nullptr);
  EXPECT_FALSE(prefs->IsPersistent());

  const auto lines = capture.Lines();
  // One error line is expected for the failed opening. Its middle part is the underlying reason,
  // which may vary, so just the start and the end are compared.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, LogLevel::Error);
  EXPECT_TRUE(lines[0].text.starts_with("Preferences cannot be stored in " + file.string() + ": "))
      << lines[0].text;
  EXPECT_TRUE(lines[0].text.ends_with("; keeping them in memory for this session"))
      << lines[0].text;

  // The reason stays available from the store after the log line. From here on, writes and flushes
  // succeed although nothing reaches a disk, and they add no further messages.
  EXPECT_FALSE(prefs->FallbackReason().empty());
  EXPECT_TRUE(prefs->SetInt("music", 0));
  EXPECT_TRUE(prefs->SetString("language", "French"));
  EXPECT_TRUE(prefs->Flush());
  EXPECT_EQ(prefs->GetInt("music", 1), 0);
  EXPECT_EQ(prefs->GetString("language"), "French");
  EXPECT_EQ(capture.Lines().size(), 1u);
}

// Writes the database refuses, as a full or read-only disk would, until the
// refusal is lifted.
constexpr const char* kRefuseWrites =
    "CREATE TRIGGER refuseInsert BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no room'); END;"
    "CREATE TRIGGER refuseDelete BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no room'); END;";
// Drops both triggers by name, so the names must match those in the text above.
constexpr const char* kAllowWrites = "DROP TRIGGER refuseInsert; DROP TRIGGER refuseDelete;";

TEST_F(PrefsTest, AWriteTheDatabaseRefusesIsReportedKeptAndWrittenLater) {
  // The temporary store creates the table the triggers need, and is destroyed at the end of this
  // statement, before they are added. Its "sfx" row also gives the refused delete below something
  // to hide.
  Prefs::Open(File())->SetInt("sfx", 1);
  MakeDatabaseWithSchema(File(), kRefuseWrites);
  LogCapture capture;
  auto prefs = Prefs::Open(File());
  ASSERT_TRUE(prefs->IsPersistent());

  // The error text is the message the trigger raises, passed on unchanged.
  const PrefsResult set = prefs->SetInt("music", 0);
  EXPECT_FALSE(set.ok());
  EXPECT_EQ(set.error, "no room");
  EXPECT_EQ(prefs->SetString("language", "French").error, "no room");
  EXPECT_FALSE(prefs->DeleteKey("sfx"));
  EXPECT_EQ(prefs->Flush().error, "no room");
  // Three changes wait: "music", "language" and the deletion of "sfx". The failed flush neither
  // drops nor adds one, and the four failures together log a single line.
  EXPECT_EQ(prefs->UnwrittenChangeCount(), 3u);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{
                "Preferences could not be written: no room; keeping the change for this session"}));

  // This session goes on with the changes it made.
  EXPECT_EQ(prefs->GetInt("music", 1), 0);
  EXPECT_EQ(prefs->GetString("language"), "French");
  EXPECT_FALSE(prefs->HasKey("sfx"));
  // The list shows the stored rows with the waiting changes applied: "sfx" is still in the file
  // but hidden, and the two new keys appear in key order.
  const auto entries = prefs->Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].key, "language");
  EXPECT_EQ(entries[1].key, "music");
  EXPECT_EQ(entries[1].intValue, 0);

  // Once the database takes writes again, the next flush stores them all.
  MakeDatabaseWithSchema(File(), kAllowWrites);
  EXPECT_TRUE(prefs->Flush());
  EXPECT_EQ(prefs->UnwrittenChangeCount(), 0u);
  // Closes the store, so the checks below see what the flush wrote and not the changes held in
  // memory.
  prefs.reset();
  auto reopened = Prefs::Open(File());
  EXPECT_EQ(reopened->GetInt("music", 1), 0);
  EXPECT_EQ(reopened->GetString("language"), "French");
  EXPECT_FALSE(reopened->HasKey("sfx"));
  // Still the one line from the first failure: the later flush and the close log nothing more.
  EXPECT_EQ(capture.Lines().size(), 1u);
}

// A refused delete-all must hide the rows still in the file, while a key set after it stays
// visible. That depends on the order of the two calls: the set comes second and so survives the
// clearing.
TEST_F(PrefsTest, ADeleteAllTheDatabaseRefusesHidesEverythingStored) {
  {
    auto prefs = Prefs::Open(File());
    prefs->SetInt("a", 1);
    prefs->SetInt("b", 2);
  }
  MakeDatabaseWithSchema(File(), kRefuseWrites);
  LogCapture capture;
  auto prefs = Prefs::Open(File());
  EXPECT_FALSE(prefs->DeleteAll());
  EXPECT_FALSE(prefs->SetInt("c", 3));
  EXPECT_FALSE(prefs->HasKey("a"));
  const auto entries = prefs->Entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].key, "c");
  // Closing with changes still unwritten says how many are lost.
  prefs.reset();
  // The two changes are the delete-all, counted once however many rows it covers, and the set of
  // "c".
  EXPECT_TRUE(capture.Contains("Preferences: 2 changes could not be stored and are lost"));
  // The deletion never reached the file, so the old value is back in the next session.
  EXPECT_EQ(Prefs::Open(File())->GetInt("a"), 1);
}

TEST_F(PrefsTest, AWriteWhileAnotherProgramHoldsTheLockFailsAndIsWrittenLater) {
  // Creates the table before the lock is taken, so the later opening finds its schema in place.
  Prefs::Open(File())->SetInt("music", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, without waiting for a first write. Other connections can still
  // read, which is why the store below opens and just its write fails.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  LogCapture capture;
  auto prefs = Prefs::Open(File());
  EXPECT_EQ(prefs->SetInt("music", 0).error, "database is locked");
  EXPECT_EQ(prefs->GetInt("music", 1), 0);

  // Ending the transaction releases the lock, so the flush can store the change that was kept.
  EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(prefs->Flush());
  prefs.reset();
  EXPECT_EQ(Prefs::Open(File())->GetInt("music", 1), 0);
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(PrefsTest, ValuesThisStoreNeverWritesReadAsNotSetAndShowAsStored) {
  Prefs::Open(File())->SetInt("witness", 7);
  // Rows put in behind the store's back. With a 32-bit int, 9999999999 is above the maximum of
  // 2147483647 and -2147483649 is one below the minimum; 1.5 is not whole, 'noText' has no value,
  // and 7 is not a kind the store accepts.
  MakeDatabaseWithSchema(File(),
                         "INSERT INTO prefs VALUES ('big', 0, 9999999999, NULL);"
                         "INSERT INTO prefs VALUES ('small', 0, -2147483649, NULL);"
                         "INSERT INTO prefs VALUES ('half', 0, 1.5, NULL);"
                         "INSERT INTO prefs VALUES ('noText', 1, NULL, NULL);"
                         "INSERT INTO prefs VALUES ('oddKind', 7, 1, 'x');");
  auto prefs = Prefs::Open(File());
  struct Case {
    const char* key;
    const char* stored;
  };
  const Case cases[] = {
      {"big", "9999999999"}, {"small", "-2147483649"}, {"half", "1.5"},
      {"noText", "NULL"},    {"oddKind", "1"},
  };
  // Taken once, before the loop, so each key's single look-up is compared with the same list.
  const auto entries = prefs->Entries();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // The typed reads and HasKey treat such a row as absent, while Find still reports it as
    // unreadable, with its stored value as text. An out-of-range number thus never comes back cut
    // down to fit.
    EXPECT_EQ(prefs->GetInt(c.key, -1), -1);
    EXPECT_EQ(prefs->GetString(c.key, "default"), "default");
    EXPECT_FALSE(prefs->HasKey(c.key));
    const auto found = prefs->Find(c.key);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->kind, PrefsEntry::Kind::Unreadable);
    EXPECT_EQ(found->text, c.stored);
    // The list agrees with a single look-up, truncating nothing.
    const auto listed = std::find_if(entries.begin(), entries.end(),
                                     [&](const PrefsEntry& e) { return e.key == c.key; });
    // Must stop the test on failure, because the next lines dereference the iterator.
    ASSERT_NE(listed, entries.end());
    EXPECT_EQ(listed->kind, PrefsEntry::Kind::Unreadable);
    EXPECT_EQ(listed->text, c.stored);
  }
  EXPECT_EQ(prefs->GetInt("witness"), 7);
  // Setting such a key replaces what was there.
  EXPECT_TRUE(prefs->SetInt("big", 3));
  EXPECT_EQ(prefs->GetInt("big"), 3);
}

// Find separates cases that a read with a default cannot: a stored 0 is found as an integer, while
// an absent key gives an empty result. The control character must come back unchanged and still
// count as text.
TEST_F(PrefsTest, FindTellsTheKindOfAnyValue) {
  auto prefs = Prefs::OpenInMemory();
  prefs->SetString("control", "\x01");
  prefs->SetInt("zero", 0);
  const auto text = prefs->Find("control");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->key, "control");
  EXPECT_EQ(text->kind, PrefsEntry::Kind::Text);
  EXPECT_EQ(text->text, "\x01");
  const auto number = prefs->Find("zero");
  ASSERT_TRUE(number);
  EXPECT_EQ(number->kind, PrefsEntry::Kind::Int);
  EXPECT_EQ(number->intValue, 0);
  EXPECT_FALSE(prefs->Find("absent"));
}

// Both stores are alive at once, so a shared in-memory database would show the first one's key in
// the second. After the first is destroyed, a new store must not find its key either.
TEST_F(PrefsTest, InMemoryStoresAreSeparateAndForgotten) {
  auto first = Prefs::OpenInMemory();
  auto second = Prefs::OpenInMemory();
  EXPECT_FALSE(first->IsPersistent());
  first->SetInt("k", 1);
  EXPECT_FALSE(second->HasKey("k"));
  first.reset();
  EXPECT_FALSE(Prefs::OpenInMemory()->HasKey("k"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The keys are set in exactly the reverse of the expected order, so a list in insertion order
// would fail.
TEST(PrefsEntries, ListsEveryValueInKeyOrder) {
  auto prefs = Prefs::OpenInMemory();
  prefs->SetInt("music", 1);
  prefs->SetString("IABTCF_AddtlConsent", "1~2.3");
  prefs->SetInt("Claim_Daily_Reward", 0);
  const auto entries = prefs->Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].key, "Claim_Daily_Reward");
  EXPECT_EQ(entries[1].key, "IABTCF_AddtlConsent");
  EXPECT_EQ(entries[1].kind, PrefsEntry::Kind::Text);
  EXPECT_EQ(entries[1].text, "1~2.3");
  EXPECT_EQ(entries[2].key, "music");
  EXPECT_EQ(entries[2].intValue, 1);
}

}  // namespace
}  // namespace engine

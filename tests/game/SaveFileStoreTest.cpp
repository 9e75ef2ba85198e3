/*
 * Exercises reading, atomic replacement, clean-up and keeping aside of save files against a real
 * temporary folder. Every test gets a fresh folder, prepares files with plain streams, calls the
 * store and then checks both the bytes and the list of names left behind. That list is what
 * exposes a leftover temporary or a file that should not have been touched. Failures are provoked
 * through the operating system itself: pipes, a file-size limit, directories in the way, held
 * locks and a second thread. Tests that expect a stamped name install a manual clock before they
 * keep a file aside.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/WallClock.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "support/CurrentWorld.h"
#include "support/PinnedFile.h"
#include "support/UnwrittenPipe.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SaveFileStoreTest : public ::testing::Test {
 protected:
  // Keep-aside names are stamped with the current world's clock.
  testing_support::CurrentWorld world;
  void SetUp() override {
    // mkdtemp replaces the X's in place, so it needs a writable buffer; the finished name is
    // copied to the folder member only after it succeeded.
    std::string pattern = (fs::temp_directory_path() / "mf-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
  }
  void TearDown() override {
    // The error_code overload keeps a failed removal from throwing out of the tear-down.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  static void WriteFile(const fs::path& path, const std::string& bytes) {
    // Binary mode keeps the bytes as given. The stream closes on return, so the content is flushed
    // before the store looks at the file.
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lists the direct entries of the folder, hidden ones and subfolders included. Directory order
  // is unspecified, so the names are sorted to be comparable with a fixed list.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
};

// The explicit length carries the string past its embedded zero, where construction from a plain C
// string would stop after the 11 characters of JSON. The bytes after it catch code that treats a
// save as C text or as valid UTF-8.
const std::string kBinary("{\"level\":3}\0\xff\x01 tail", 17);

TEST_F(SaveFileStoreTest, NamesTheMainAndBackupFilesInTheFolder) {
  const SaveFileStore store(folder);
  EXPECT_EQ(store.Folder(), folder);
  EXPECT_EQ(store.MainPath(), folder / "data.dat");
  EXPECT_EQ(store.BackupPath(), folder / "dataBackUp.dat");
}

TEST_F(SaveFileStoreTest, ReadsWholeFilesByteForByte) {
  WriteFile(folder / "data.dat", kBinary);
  EXPECT_TRUE(SaveFileStore::Exists(folder / "data.dat"));
  EXPECT_EQ(SaveFileStore::ReadText(folder / "data.dat"), kBinary);

  // Big enough to show up a read that stops after one small buffer.
  const std::string large(300000, 'x');
  WriteFile(folder / "large.dat", large);
  EXPECT_EQ(SaveFileStore::ReadText(folder / "large.dat"), large);

  // An empty file is still a file: the result holds an empty string, whereas a missing file gives
  // no value at all.
  WriteFile(folder / "empty.dat", "");
  EXPECT_EQ(SaveFileStore::ReadText(folder / "empty.dat"), "");
}

TEST_F(SaveFileStoreTest, MissingFilesAndFoldersReadAsNothing) {
  EXPECT_FALSE(SaveFileStore::Exists(folder / "data.dat"));
  EXPECT_EQ(SaveFileStore::ReadText(folder / "data.dat"), std::nullopt);
  // A folder under a save's name counts as absent for both calls, although something does exist at
  // the path.
  fs::create_directory(folder / "dir.dat");
  EXPECT_FALSE(SaveFileStore::Exists(folder / "dir.dat"));
  EXPECT_EQ(SaveFileStore::ReadText(folder / "dir.dat"), std::nullopt);
}

TEST_F(SaveFileStoreTest, APipeInPlaceOfASaveIsRefusedNotWaitedOn) {
  for (const char* name : {"data.dat", "dataBackUp.dat"}) {
    SCOPED_TRACE(name);
    // Opening a pipe for reading normally blocks until a writer opens the other end, which would
    // hang the game at start-up. Stop is asked after the read has returned and reports whether it
    // had been stuck waiting.
    testing_support::UnwrittenPipe pipe(folder / name);
    ASSERT_TRUE(pipe.Made());
    const auto text = SaveFileStore::ReadText(folder / name);
    EXPECT_FALSE(pipe.Stop()) << "the read waited for a writer";
    EXPECT_EQ(text, std::nullopt);
  }
}

TEST_F(SaveFileStoreTest, AReadSaysWhyThereIsNoText) {
  ASSERT_EQ(::mkfifo((folder / "pipe.dat").c_str(), 0600), 0);
  fs::create_directory(folder / "dir.dat");
  WriteFile(folder / "data.dat", kBinary);
  fs::create_symlink(folder / "data.dat", folder / "link.dat");
  fs::create_symlink(folder / "gone.dat", folder / "dangling.dat");
  // Separates the two ways of having no text: missing is true when nothing is there, and false
  // when something is there that cannot be read as a save. The problem stays empty on success.
  struct Case {
    const char* name;
    bool text, missing;
    const char* problem;
  };
  const Case cases[] = {
      {"data.dat", true, false, ""},
      {"link.dat", true, false, ""},  // a save folder may be reached through links
      {"nothing.dat", false, true, "No such file or directory"},
      {"dangling.dat", false, true, "No such file or directory"},
      {"pipe.dat", false, false, "not a regular file"},
      {"dir.dat", false, false, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::FileText read = SaveFileStore::Read(folder / c.name);
    EXPECT_EQ(read.text.has_value(), c.text);
    if (c.text) {
      EXPECT_EQ(*read.text, kBinary);
    }
    EXPECT_EQ(read.missing, c.missing);
    EXPECT_EQ(read.problem, c.problem);
  }
}

TEST_F(SaveFileStoreTest, AtomicWriteCreatesAndReplacesTheFile) {
  const fs::path target = folder / "data.dat";
  EXPECT_TRUE(SaveFileStore::WriteTextAtomic(target, kBinary));
  EXPECT_EQ(ReadFile(target), kBinary);
  // A shorter text leaves nothing of the longer one behind.
  EXPECT_TRUE(SaveFileStore::WriteTextAtomic(target, "{}"));
  EXPECT_EQ(ReadFile(target), "{}");
  // The exact list also proves that neither write left its temporary file behind.
  EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(SaveFileStoreTest, AFailedWriteLeavesThePreviousFileAndNoTemporary) {
  const fs::path target = folder / "data.dat";
  ASSERT_TRUE(SaveFileStore::WriteTextAtomic(target, kBinary));

  // A file-size limit makes the write fail half way, as a full disk would.
  // The signal the limit raises is ignored so that write() reports it.
  struct rlimit previous {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default this signal ends the process, which would take the whole test run with it. Ignored,
  // it lets the write fail with an error code instead.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  struct rlimit small = previous;
  small.rlim_cur = 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::error_code reason;
  // 8192 bytes against a limit of 1024: the write can start but cannot finish. Limit and signal
  // handler are put back before the checks below, so that they do not leak into later tests.
  const bool written = SaveFileStore::WriteTextAtomic(target, std::string(8192, 'n'), reason);
  ::setrlimit(RLIMIT_FSIZE, &previous);
  ::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_TRUE(reason) << "a failure carries its reason";
  // The old save survives because the new text goes to a temporary file first and replaces the
  // target only once it is complete.
  EXPECT_EQ(ReadFile(target), kBinary);
  EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(SaveFileStoreTest, WritingWhereNoFileCanBeFails) {
  // A parent that is a regular file: root cannot create anything under it.
  WriteFile(folder / "plain", "keep");
  std::error_code reason;
  EXPECT_FALSE(SaveFileStore::WriteTextAtomic(folder / "plain" / "data.dat", "{}", reason));
  EXPECT_TRUE(reason);
  EXPECT_EQ(ReadFile(folder / "plain"), "keep");

  // A target that is a folder cannot be replaced by a file.
  fs::create_directory(folder / "data.dat");
  // The file inside shows that the refused write did not clear the folder to make room.
  WriteFile(folder / "data.dat" / "inside", "x");
  EXPECT_FALSE(SaveFileStore::WriteTextAtomic(folder / "data.dat", "{}", reason));
  EXPECT_TRUE(reason);
  EXPECT_EQ(ReadFile(folder / "data.dat" / "inside"), "x");
  // Both refused writes must also leave no temporary file in the folder.
  EXPECT_EQ(Names(), (std::vector<std::string>{"data.dat", "plain"}));
}

// A writer that is still writing holds the lock of its temporary file; the
// test holds one the same way (flock locks belong to an open file, so this
// stands for another process as well).
class HeldLock {
 public:
  // LOCK_NB makes a lock that is already taken fail at once instead of hanging the test. A file
  // that cannot be opened leaves a negative descriptor, and Locked then reports false.
  explicit HeldLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
  }
  ~HeldLock() {
    // Closing the descriptor releases the lock, so the file counts as live just as long as this
    // object exists.
    if (fd_ >= 0) ::close(fd_);
  }
  bool Locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

TEST_F(SaveFileStoreTest, StaleTemporariesOfTheSaveAndNothingElseAreRemoved) {
  const fs::path main = folder / "data.dat";
  WriteFile(main, kBinary);
  for (const char* stale : {".data.dat.tmp-Ab12Cd", ".data.dat.tmp-zzzzzz"})
    WriteFile(folder / stale, std::string(4096, 's'));
  WriteFile(folder / ".data.dat.tmp-Live01", "being written");
  // Stays in scope until the end of the test, so the lock is still held while the clean-up runs.
  // It is the lock, not the name or the age, that tells this file from the two stale ones.
  HeldLock writer(folder / ".data.dat.tmp-Live01");
  ASSERT_TRUE(writer.Locked());
  // A temporary's name is a dot, the save's file name, ".tmp-" and six letters or digits. The
  // first three miss on the suffix (three characters, a "!", seven characters), the others on the
  // part before it.
  const std::vector<std::string> others = {
      ".data.dat.tmp-abc",      // not a name mkstemp makes
      ".data.dat.tmp-abc!ef",   //
      ".data.dat.tmp-abcdefg",  //
      ".prefs.db.tmp-abcdef",   // another file's
      "data.dat.tmp-abcdef",    //
      ".dataBackUp.dat.tmp-abcdef",
  };
  for (const auto& name : others) WriteFile(folder / name, "other");
  // The names fit here, but the entries are not regular files of this folder: a directory, a file
  // one level down and a symbolic link. None may be removed, and the link must not be followed to
  // its target.
  fs::create_directory(folder / ".data.dat.tmp-Dir123");
  fs::create_directory(folder / "sub");
  WriteFile(folder / "sub" / ".data.dat.tmp-abcdef", "elsewhere");
  WriteFile(folder / "sub" / "target", "linked");
  fs::create_symlink(folder / "sub" / "target", folder / ".data.dat.tmp-Link01");

  // Counts the files removed: the two unlocked ones. The six near misses and the five entries
  // listed below remain.
  EXPECT_EQ(SaveFileStore::RemoveStaleTemporaries(main), 2);
  std::vector<std::string> expected = others;
  for (const char* kept :
       {"data.dat", ".data.dat.tmp-Live01", ".data.dat.tmp-Dir123", "sub", ".data.dat.tmp-Link01"})
    expected.push_back(kept);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(ReadFile(main), kBinary);
  EXPECT_EQ(ReadFile(folder / ".data.dat.tmp-Live01"), "being written");
  EXPECT_EQ(ReadFile(folder / "sub" / ".data.dat.tmp-abcdef"), "elsewhere");
  EXPECT_EQ(ReadFile(folder / "sub" / "target"), "linked");
  // A folder that does not exist is simply nothing to clean, not an error.
  EXPECT_EQ(SaveFileStore::RemoveStaleTemporaries(folder / "missing" / "data.dat"), 0);
}

TEST_F(SaveFileStoreTest, AnotherInstancesCleanUpNeverSpoilsASaveBeingWritten) {
  // Two instances on one folder: one saves over and over while the other
  // starts up again and again. Every save must land whole.
  const fs::path main = folder / "data.dat";
  constexpr int kSaves = 200;
  // Shared by both threads, hence atomic: the cleaner must see the change made by the saving
  // thread.
  std::atomic<bool> writing{true};
  // A clean-up may still take a writer's file in the moment between its
  // creation and its lock; the writer then goes on under another name.
  std::thread cleaner([&] {
    while (writing) SaveFileStore::RemoveStaleTemporaries(main);
  });
  // Failures are counted and checked after the join. A fatal assertion inside the loop would
  // return while the thread is still joinable, and destroying such a thread terminates the
  // program.
  int failed = 0;
  for (int i = 0; i < kSaves; ++i) {
    std::error_code reason;
    if (!SaveFileStore::WriteTextAtomic(main, "{\"save\":" + std::to_string(i) + "}", reason))
      ++failed;
  }
  // Must come before the join, or the cleaner would loop forever and the join never return.
  writing = false;
  cleaner.join();
  EXPECT_EQ(failed, 0);
  // The saves run from 0 to 199, so the file must hold 199, complete.
  EXPECT_EQ(ReadFile(main), "{\"save\":" + std::to_string(kSaves - 1) + "}");
  EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(SaveFileStoreTest, KeepAsideRenamesTheFileWithItsBytes) {
  // The clock is declared before the scope that installs it, so it is destroyed after it. 9:07:03
  // also shows that each part is padded to two digits: 090703.
  engine::ManualWallClock clock(engine::DateTime{2024, 3, 5, 9, 7, 3, 0});
  engine::WallClockScope scope(clock);
  const fs::path main = folder / "data.dat";
  WriteFile(main, kBinary);

  const auto aside = SaveFileStore::KeepAside(main);
  ASSERT_TRUE(aside.has_value());
  EXPECT_EQ(*aside, folder / "data.dat.unreadable-20240305-090703");
  EXPECT_FALSE(fs::exists(main));
  EXPECT_EQ(ReadFile(*aside), kBinary);
}

TEST_F(SaveFileStoreTest, KeepAsideNeverReplacesAnEarlierKeptFile) {
  engine::ManualWallClock clock(engine::DateTime{2024, 3, 5, 9, 7, 3, 0});
  engine::WallClockScope scope(clock);
  const fs::path main = folder / "data.dat";
  // The clock stands still, so both files ask for the same stamp. The first takes the plain name
  // and the second gets "-2"; there is no "-1".
  WriteFile(main, "first");
  const auto first = SaveFileStore::KeepAside(main);
  WriteFile(main, "second");
  const auto second = SaveFileStore::KeepAside(main);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*second, folder / "data.dat.unreadable-20240305-090703-2");
  EXPECT_EQ(ReadFile(*first), "first");
  EXPECT_EQ(ReadFile(*second), "second");
}

TEST_F(SaveFileStoreTest, KeepAsideNamesNeverRunOut) {
  engine::ManualWallClock clock(engine::DateTime{2024, 3, 5, 9, 7, 3, 0});
  engine::WallClockScope scope(clock);
  const std::string stamped = "data.dat.unreadable-20240305-090703";
  WriteFile(folder / stamped, "earlier");
  // Together with the plain name this takes 150 names, numbered up to 150, so the first free one
  // ends in "-151". A search with a fixed cap of, say, 100 tries would fail here.
  for (int n = 2; n <= 150; ++n) WriteFile(folder / (stamped + "-" + std::to_string(n)), "earlier");
  const fs::path main = folder / "data.dat";
  WriteFile(main, "latest");

  const auto aside = SaveFileStore::KeepAside(main);
  ASSERT_TRUE(aside.has_value()) << "every name of the second was taken";
  EXPECT_EQ(*aside, folder / (stamped + "-151"));
  EXPECT_EQ(ReadFile(*aside), "latest");
  EXPECT_FALSE(fs::exists(main));
  EXPECT_EQ(ReadFile(folder / stamped), "earlier");
  EXPECT_EQ(ReadFile(folder / (stamped + "-150")), "earlier");
}

TEST_F(SaveFileStoreTest, AKeepAsideThatCannotRenameSaysWhyAndLeavesTheFile) {
  const fs::path main = folder / "data.dat";
  WriteFile(main, kBinary);
  testing_support::PinnedFile pin(main);
  // Pinning depends on the system and the rights of the process, so the test is skipped where it
  // cannot be done.
  if (!pin.Pinned()) GTEST_SKIP() << "no way to stop a rename here";
  std::error_code reason;
  EXPECT_EQ(SaveFileStore::KeepAside(main, reason), std::nullopt);
  EXPECT_TRUE(reason);
  EXPECT_EQ(ReadFile(main), kBinary);
  EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(SaveFileStoreTest, KeepAsideMovesWhateverStandsInTheSavesPlace) {
  engine::ManualWallClock clock(engine::DateTime{2024, 3, 5, 9, 7, 3, 0});
  engine::WallClockScope scope(clock);
  ASSERT_EQ(::mkfifo((folder / "data.dat").c_str(), 0600), 0);
  const auto aside = SaveFileStore::KeepAside(folder / "data.dat");
  ASSERT_TRUE(aside.has_value());
  // Checked by type instead of being read, since reading an unwritten pipe would block. Moving it
  // needs no open: a rename works on the name alone.
  EXPECT_TRUE(fs::is_fifo(*aside));
  EXPECT_EQ(Names(), std::vector<std::string>{"data.dat.unreadable-20240305-090703"});
}

TEST_F(SaveFileStoreTest, KeepAsideOfAMissingFileDoesNothing) {
  EXPECT_EQ(SaveFileStore::KeepAside(folder / "data.dat"), std::nullopt);
  EXPECT_TRUE(Names().empty());
}

TEST_F(SaveFileStoreTest, ARecordWrittenToDiskReadsBack) {
  const SaveFileStore store(folder);
  GameDataSave data;
  data.level = 12;
  data.SMGInGameDatas.push_back({});
  data.SMGInGameDatas[0].ID = "Thompson";
  data.ListTimeStamp = {{"Crate_timestamp", "766108800.5"}};
  // The fraction .25 is exact in binary, and the record is compared for equality, so writing must
  // not round the seconds away.
  data.saveTime = 766108800.25;
  ASSERT_TRUE(SaveFileStore::WriteTextAtomic(store.MainPath(), GameDataJson::Write(data)));
  const auto text = SaveFileStore::ReadText(store.MainPath());
  ASSERT_TRUE(text.has_value());
  const auto back = GameDataJson::Read(*text);
  // The parser's message is printed on failure, since the missing value alone would not tell which
  // part of the text was refused.
  ASSERT_TRUE(back.data.has_value()) << back.error;
  EXPECT_EQ(*back.data, data);
}

}  // namespace
}  // namespace game

#include "game/data/SaveFileStore.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/core/WallClock.h"

namespace game {
namespace {

std::error_code LastError() {
  return {errno, std::generic_category()};
}

// Closes a descriptor exactly once; Release() hands it back for a checked
// close.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const auto parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// Makes the rename itself durable. A folder that cannot be opened or synced
// leaves the new file in place all the same, so this is best effort.
void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

std::string StampText(const engine::DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

// rename() that fails instead of replacing an existing `to`.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link never replaces either.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  if (::unlink(from.c_str()) != 0) {
    const int saved = errno;
    ::unlink(to.c_str());
    errno = saved;
    return false;
  }
  return true;
}

// The hidden names of `target`'s temporary files: "." + name + ".tmp-" and
// six letters or digits, as mkstemp fills them in.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".tmp-";
}

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
  constexpr std::size_t kUnique = 6;
  if (name.size() != prefix.size() + kUnique || name.substr(0, prefix.size()) != prefix)
    return false;
  for (const char c : name.substr(prefix.size()))
    if (!(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && !(c >= '0' && c <= '9')) return false;
  return true;
}

// True while `fd` is still the file called `path`: a clean-up may have taken
// the name away.
bool StillNamed(int fd, const std::filesystem::path& path) {
  struct stat byDescriptor {};
  struct stat byName {};
  return ::fstat(fd, &byDescriptor) == 0 && ::lstat(path.c_str(), &byName) == 0 &&
         byDescriptor.st_dev == byName.st_dev && byDescriptor.st_ino == byName.st_ino;
}

// A new temporary file from `pattern`, locked for as long as it is written:
// the lock is what tells a clean-up at another instance's start that the file
// is not a killed writer's leftover. A clean-up may take a new file in the
// moment before it is locked; then another name is tried.
int CreateLockedTemporary(const std::string& pattern, std::filesystem::path& temp) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    // A file system without locks has nobody to race with: clean-ups there
    // cannot lock anything either, so they remove nothing.
    if (locked ? StillNamed(fd, name.data()) : errno != EWOULDBLOCK) {
      temp = name.data();
      return fd;
    }
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

SaveFileStore::SaveFileStore(std::filesystem::path folder)
    : folder_(std::move(folder)),
      mainPath_(folder_ / "data.dat"),
      backupPath_(folder_ / "dataBackUp.dat") {}

bool SaveFileStore::Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

engine::FileText SaveFileStore::Read(const std::filesystem::path& path) {
  return engine::ReadRegularFile(path);
}

std::optional<std::string> SaveFileStore::ReadText(const std::filesystem::path& path) {
  return Read(path).text;
}

bool SaveFileStore::WriteTextAtomic(const std::filesystem::path& target, std::string_view text,
                                    std::error_code& reason) {
  reason.clear();
  if (target.filename().empty()) {
    reason = std::make_error_code(std::errc::invalid_argument);
    return false;
  }
  const std::filesystem::path folder = FolderOf(target);
  // A hidden name of our own next to the target: same folder, so the rename
  // is atomic; mkstemp makes it unique, so two writers never share it.
  std::filesystem::path temp;
  FileDescriptor fd(
      CreateLockedTemporary((folder / (TemporaryPrefix(target) + "XXXXXX")).string(), temp));
  if (fd.Get() < 0) {
    reason = LastError();
    return false;
  }
  auto fail = [&](std::error_code why) {
    reason = why;
    ::unlink(temp.c_str());
    return false;
  };
  // The lock lasts while any descriptor of the file is open: this second one
  // keeps it through the checked close below until the rename is done.
  const FileDescriptor lock(::dup(fd.Get()));
  if (lock.Get() < 0) return fail(LastError());
  // mkstemp makes the file private to the user; a save is read by nobody else.
  if (!WriteAll(fd.Get(), text)) return fail(LastError());
  if (::fsync(fd.Get()) != 0) return fail(LastError());
  // close() can report a write that failed late (network or full file systems).
  if (::close(fd.Release()) != 0) return fail(LastError());
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail(LastError());
  SyncFolder(folder);
  return true;
}

bool SaveFileStore::WriteTextAtomic(const std::filesystem::path& target, std::string_view text) {
  std::error_code ignored;
  return WriteTextAtomic(target, text, ignored);
}

int SaveFileStore::RemoveStaleTemporaries(const std::filesystem::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  int removed = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(FolderOf(target), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& path = it->path();
    if (!IsTemporaryName(path.filename().string(), prefix)) continue;
    // Regular files only, never through a link.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // A live writer holds its file's lock until the file is renamed into
    // place; a file that can be locked was left by a writer that is gone.
    if (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (!StillNamed(fd.Get(), path)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

std::optional<std::filesystem::path> SaveFileStore::KeepAside(const std::filesystem::path& path,
                                                              std::error_code& reason) {
  reason.clear();
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    reason = std::make_error_code(std::errc::no_such_file_or_directory);
    return std::nullopt;
  }
  const std::string base =
      path.filename().string() + ".unreadable-" + StampText(engine::WallClock::Current().Now());
  const std::filesystem::path folder = FolderOf(path);
  // The names never run out: a taken one is an entry of the folder, and
  // counting on past every entry there is always finds a free one.
  for (std::uint64_t n = 1;; ++n) {
    const std::filesystem::path aside = folder / (n == 1 ? base : base + "-" + std::to_string(n));
    if (RenameNoReplace(path, aside)) {
      SyncFolder(folder);
      return aside;
    }
    if (errno != EEXIST) {
      reason = LastError();
      return std::nullopt;
    }
  }
}

std::optional<std::filesystem::path> SaveFileStore::KeepAside(const std::filesystem::path& path) {
  std::error_code ignored;
  return KeepAside(path, ignored);
}

}  // namespace game

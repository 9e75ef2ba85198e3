#pragma once
// Pins a file in place: while the pin lasts, the file cannot be renamed,
// moved aside or replaced. Root passes every permission check, so the pin
// uses the file system's immutable flag where the test may set it (root on
// ext4, xfs, btrfs) and otherwise takes the write permission off the file's
// folder (enough for any other user). Undone when the pin ends, so that the
// temporary folder can be removed. Pinned() says whether either worked; a
// test skips when it did not.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace testing_support {

class PinnedFile {
 public:
  explicit PinnedFile(std::filesystem::path file) : file_(std::move(file)) {
    immutable_ = SetImmutable(true);
    if (!immutable_) {
      const std::filesystem::path folder = file_.parent_path();
      struct stat info {};
      if (::stat(folder.c_str(), &info) == 0 && ::chmod(folder.c_str(), 0555) == 0) {
        folderMode_ = info.st_mode & 07777;
        folderLocked_ = true;
      }
    }
    pinned_ = (immutable_ || folderLocked_) && !CanRename();
  }
  ~PinnedFile() {
    if (immutable_) SetImmutable(false);
    if (folderLocked_) ::chmod(file_.parent_path().c_str(), folderMode_);
  }
  PinnedFile(const PinnedFile&) = delete;
  PinnedFile& operator=(const PinnedFile&) = delete;

  bool Pinned() const { return pinned_; }

 private:
  bool SetImmutable(bool on) {
    const int fd = ::open(file_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
  }
  // A rename that works is undone at once.
  bool CanRename() const {
    const std::string probe = file_.string() + ".pin-probe";
    if (std::rename(file_.c_str(), probe.c_str()) != 0) return false;
    std::rename(probe.c_str(), file_.c_str());
    return true;
  }

  std::filesystem::path file_;
  bool immutable_ = false;
  bool folderLocked_ = false;
  mode_t folderMode_ = 0;
  bool pinned_ = false;
};

}  // namespace testing_support

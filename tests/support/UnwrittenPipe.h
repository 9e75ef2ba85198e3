#pragma once
// A named pipe that nobody writes to, standing where a file is expected.
// Opening it for reading the ordinary (blocking) way waits for a writer for
// ever. So that a reader that does wait fails its test instead of hanging it,
// a guard thread stands in as that writer once a long grace period is over,
// and remembers that it had to.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace testing_support {

class UnwrittenPipe {
 public:
  explicit UnwrittenPipe(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    guard_ = std::thread([this] { Guard(); });
  }
  ~UnwrittenPipe() { Stop(); }
  UnwrittenPipe(const UnwrittenPipe&) = delete;
  UnwrittenPipe& operator=(const UnwrittenPipe&) = delete;

  bool Made() const { return made_; }

  // Ends the guard. True when a reader had been waiting on the pipe and the
  // guard had to release it.
  bool Stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    if (guard_.joinable()) guard_.join();
    return released_;
  }

 private:
  // Far longer than any read that refuses a pipe takes, and short enough
  // that a reader that waits does not hold the test run for long.
  static constexpr std::chrono::seconds kGrace{10};

  void Guard() {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, kGrace, [this] { return done_; })) return;
    // A non-blocking open for writing only succeeds while a reader is
    // there; opening and closing hands that reader an end of file.
    while (!done_) {
      const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        // Only the pipe counts: a file since put in its place is no reader.
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) released_ = true;
        ::close(fd);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
    }
  }

  std::filesystem::path path_;
  bool made_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool released_ = false;
  std::thread guard_;
};

}  // namespace testing_support

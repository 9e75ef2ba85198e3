/*
 * Ties a scratch directory to an object's lifetime, so what a test writes inside goes when the
 * object does.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed afterwards.

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace testing_support {

class TempFolder {
 public:
  explicit TempFolder(const std::string& tag = "mf") {
    static std::atomic<int> counter{0};
    // The second default-tagged folder in process 812 is mf-812-1 if no other tag came between.
    path_ = std::filesystem::temp_directory_path() /
            (tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids recur, so a killed run may have left files under this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // An exception leaving a destructor would end the program, so a failed removal is dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support

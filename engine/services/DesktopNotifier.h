#pragma once
// Desktop notifications through the desktop's notification service, by the
// "notify-send" program when it is on PATH. The program is started directly
// with the title and body as arguments of their own (never through a
// shell), and is not waited for: a slow notification daemon never holds up
// a frame.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The first executable file named `program` in the folders of `path` (a
// PATH value, folders separated by ':'); nothing when there is none.
std::optional<std::filesystem::path> FindProgramOnPath(std::string_view program,
                                                       std::string_view path);

class DesktopNotifier {
 public:
  // Looks for notify-send on the process's PATH.
  explicit DesktopNotifier(std::string appName);

  bool Available() const { return program_.has_value(); }
  // Starts notify-send; false when it is not there or cannot be started.
  bool Show(std::string_view title, std::string_view body) const;

 private:
  std::string appName_;
  std::optional<std::filesystem::path> program_;
};

}  // namespace engine

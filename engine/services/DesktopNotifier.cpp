#include "engine/services/DesktopNotifier.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

std::optional<std::filesystem::path> FindProgramOnPath(std::string_view program,
                                                       std::string_view path) {
  if (program.empty() || program.find('/') != std::string_view::npos) return std::nullopt;
  while (true) {
    const std::size_t colon = path.find(':');
    const std::string_view folder = path.substr(0, colon);
    // An empty entry is no folder here: running whatever lies in the
    // current folder is not what a desktop notification should do.
    if (!folder.empty() && folder.front() == '/') {
      const std::filesystem::path candidate = std::filesystem::path(folder) / program;
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    path.remove_prefix(colon + 1);
  }
}

DesktopNotifier::DesktopNotifier(std::string appName) : appName_(std::move(appName)) {
  const char* path = std::getenv("PATH");
  if (path) program_ = FindProgramOnPath("notify-send", path);
}

bool DesktopNotifier::Show(std::string_view title, std::string_view body) const {
  if (!program_) return false;
  std::vector<std::string> words = {"notify-send", "--app-name=" + appName_, "--",
                                    std::string(title), std::string(body)};
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawn(&child, program_->c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  // Reaped on a thread of its own so that no frame waits for it.
  std::thread([child] {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine

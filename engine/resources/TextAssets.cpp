#include "engine/resources/TextAssets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path& CurrentRoot() {
  static const fs::path none;
  const World* world = World::Current();
  if (!world) return none;
  const ContentFolder* folder = world->FindService<ContentFolder>();
  return folder ? folder->Root() : none;
}

// The path as a log line may show it: no control bytes, no line breaks.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return out;
}

void Refuse(std::string_view resourcePath) {
  Log::Error("Resource path refused: {}", Printable(resourcePath));
}

void NotFound(std::string_view resourcePath) {
  Log::Error("Resource not found: {}", Printable(resourcePath));
}

// The shape test, made before the path goes anywhere near the file system.
bool IsWellFormed(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// True when `inner` (both canonical) is `outer` itself or lies below it.
bool IsInside(const fs::path& inner, const fs::path& outer) {
  const fs::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != "..";
}

// Reads a whole regular file without following a link in its last component
// (the path is canonical, so there should be none) and without blocking on a
// pipe or device that took the file's place.
std::optional<std::string> ReadRegularFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    bool failed = false;
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        content.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        failed = true;
        break;
      }
    }
    if (!failed) text = std::move(content);
  }
  ::close(fd);
  return text;
}

}  // namespace

void ContentFolder::SetRoot(const fs::path& root) {
  std::error_code ec;
  fs::path absolute = root.empty() ? fs::path() : fs::absolute(root, ec);
  root_ = ec ? root : std::move(absolute);
}

void TextAssets::SetRoot(const fs::path& root) {
  World* world = World::Current();
  if (!world) {
    Log::Error("Content root is not set");
    return;
  }
  world->Service<ContentFolder>().SetRoot(root);
}

const fs::path& TextAssets::Root() {
  return CurrentRoot();
}

std::optional<fs::path> TextAssets::Resolve(std::string_view resourcePath) {
  if (!IsWellFormed(resourcePath)) {
    Refuse(resourcePath);
    return std::nullopt;
  }
  const fs::path& root = CurrentRoot();
  if (root.empty()) {
    Log::Error("Content root is not set");
    return std::nullopt;
  }
  std::error_code ec;
  const fs::path canonicalRoot = fs::canonical(root, ec);
  if (ec) {
    NotFound(resourcePath);
    return std::nullopt;
  }
  std::string relative(resourcePath);
  relative += kExtension;
  // weakly_canonical follows every link that exists, so a link that leads
  // out of the root is seen even when its target is missing.
  const fs::path file = fs::weakly_canonical(canonicalRoot / relative, ec);
  if (ec) {
    NotFound(resourcePath);
    return std::nullopt;
  }
  if (!IsInside(file, canonicalRoot)) {
    Refuse(resourcePath);
    return std::nullopt;
  }
  if (!fs::is_regular_file(file, ec)) {
    NotFound(resourcePath);
    return std::nullopt;
  }
  return file;
}

std::optional<std::string> TextAssets::LoadText(std::string_view resourcePath) {
  const std::optional<fs::path> file = Resolve(resourcePath);
  if (!file) return std::nullopt;
  std::optional<std::string> text = ReadRegularFile(*file);
  if (!text) NotFound(resourcePath);
  return text;
}

}  // namespace engine

#include "engine/resources/TextAssets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>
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

}  // namespace

FileText ReadRegularFile(const fs::path& file, bool followLastLink) {
  FileText result;
  const auto fail = [&result](int error) {
    result.missing = error == ENOENT;
    result.problem = std::generic_category().message(error);
    return result;
  };
  // O_NONBLOCK: opening a pipe nobody writes to would otherwise wait for a
  // writer, and a device for whatever it waits for.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  if (!followLastLink) flags |= O_NOFOLLOW;
  const int fd = ::open(file.c_str(), flags);
  if (fd < 0) return fail(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(errno);
  if (!S_ISREG(info.st_mode)) {
    result.problem = "not a regular file";
    return result;
  }
  // A regular file after all: ordinary blocking reads from here on.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  try {
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[64 * 1024];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        content.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0) {
        break;
      } else if (errno != EINTR) {
        return fail(errno);
      }
    }
    result.text = std::move(content);
  } catch (const std::bad_alloc&) {
    result.problem = "too large to read";
  } catch (const std::length_error&) {
    result.problem = "too large to read";
  }
  return result;
}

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

namespace {

// Where a resource path leads: the canonical root and the canonical file or
// folder inside it, or nothing after the one log line. `suffix` follows the
// path on disk (the extension of a file, nothing for a folder).
struct Located {
  fs::path root;
  fs::path target;
};

std::optional<Located> Locate(std::string_view resourcePath, std::string_view suffix) {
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
  Located found;
  found.root = fs::canonical(root, ec);
  if (ec) {
    NotFound(resourcePath);
    return std::nullopt;
  }
  std::string relative(resourcePath);
  relative += suffix;
  // weakly_canonical follows every link that exists, so a link that leads
  // out of the root is seen even when its target is missing.
  found.target = fs::weakly_canonical(found.root / relative, ec);
  if (ec) {
    NotFound(resourcePath);
    return std::nullopt;
  }
  if (!IsInside(found.target, found.root)) {
    Refuse(resourcePath);
    return std::nullopt;
  }
  return found;
}

// The resource path of a file found while listing, or nothing when no
// resource path could name it (a name with a backslash, or "..json").
std::optional<std::string> ListedPath(std::string_view folder, const fs::path& relative) {
  const std::string name = relative.generic_string();
  const std::string_view extension = TextAssets::kExtension;
  if (name.size() <= extension.size() ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0)
    return std::nullopt;
  std::string path(folder);
  while (!path.empty() && path.back() == '/') path.pop_back();
  path += '/';
  path.append(name, 0, name.size() - extension.size());
  if (!IsWellFormed(path) || path.back() == '/') return std::nullopt;
  return path;
}

}  // namespace

std::optional<fs::path> TextAssets::Resolve(std::string_view resourcePath) {
  std::optional<Located> found = Locate(resourcePath, kExtension);
  if (!found) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(found->target, ec)) {
    NotFound(resourcePath);
    return std::nullopt;
  }
  return std::move(found->target);
}

std::vector<std::string> TextAssets::List(std::string_view folder, bool recursive) {
  std::vector<std::string> paths;
  const std::optional<Located> found = Locate(folder, {});
  if (!found) return paths;
  std::error_code ec;
  if (!fs::is_directory(found->target, ec)) {
    NotFound(folder);
    return paths;
  }
  const auto visit = [&](const fs::directory_entry& entry) {
    std::error_code entryError;
    if (!entry.is_regular_file(entryError)) return;
    const std::optional<std::string> path =
        ListedPath(folder, entry.path().lexically_relative(found->target));
    if (!path) return;
    const fs::path file = fs::canonical(entry.path(), entryError);
    if (entryError) return;
    if (!IsInside(file, found->root)) {
      Refuse(*path);
      return;
    }
    paths.push_back(*path);
  };
  // A folder that cannot be read part way through gives what was found.
  const auto options = fs::directory_options::skip_permission_denied;
  if (recursive) {
    for (fs::recursive_directory_iterator it(found->target, options, ec), end; !ec && it != end;
         it.increment(ec))
      visit(*it);
  } else {
    for (fs::directory_iterator it(found->target, options, ec), end; !ec && it != end;
         it.increment(ec))
      visit(*it);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

std::optional<std::string> TextAssets::LoadText(std::string_view resourcePath) {
  const std::optional<fs::path> file = Resolve(resourcePath);
  if (!file) return std::nullopt;
  // The path is canonical, so its last component is no link: one that took
  // its place since is refused rather than followed out of the root.
  FileText read = ReadRegularFile(*file, false);
  if (!read.text) NotFound(resourcePath);
  return std::move(read.text);
}

}  // namespace engine

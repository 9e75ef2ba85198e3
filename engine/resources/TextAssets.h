#pragma once
// Text resources under the content root: "Data/Level_Data" names the file
// <root>/Data/Level_Data.json.
//
// Resource paths are often built from data (a weapon identifier after
// "Weapon/", a crate kind), so a path may only ever name a file inside the
// root. Refused, each with the one log line "Resource path refused: <path>"
// and without touching the file system outside the root:
//  - an empty path, an absolute path, a path with a ".." segment, a
//    backslash or a NUL byte;
//  - a path whose file, once every symbolic link is followed, lies outside
//    the root (a link inside the root that points inside it is fine).
// A file that does not exist, is not a regular file or cannot be read gives
// "Resource not found: <path>". In both lines the characters of the path
// outside printable ASCII are shown as '?'.
//
// The root belongs to a world (its ContentFolder service); these functions
// use the current world's (World::Current). Without a current world every
// load fails with "Content root is not set".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// The world's content folder.
class ContentFolder final : public WorldService {
 public:
  explicit ContentFolder(World&) {}
  void SetRoot(const std::filesystem::path& root);
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
};

// What reading one whole file gave: its bytes, or why there are none.
struct FileText {
  std::optional<std::string> text;
  bool missing = false;  // nothing by that name (or a link to nothing)
  std::string problem;   // why there is no text, for a log line; empty with text
};

// Reads a whole file that must be a regular one. It is opened without
// blocking and checked before a byte is read, so a pipe, a device or a folder
// standing where the file should be is refused at once instead of being
// waited on. With followLastLink false a link as the last component is
// refused too. A file too large to hold in memory has no text either.
// Content, tables and saves are all read through here.
FileText ReadRegularFile(const std::filesystem::path& file, bool followLastLink = true);

class TextAssets {
 public:
  // The folder every resource path is read from (the current world's). Until
  // it is set, every load fails with "Content root is not set".
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // The whole text of the resource, or nothing (after one log line).
  static std::optional<std::string> LoadText(std::string_view resourcePath);

  // The file LoadText would read, or nothing with the same log line.
  static std::optional<std::filesystem::path> Resolve(std::string_view resourcePath);

  // The resource paths of the JSON files in a folder of the root ("Effect"
  // gives "Effect/BigExplosion", ...), sorted byte by byte; with `recursive`
  // those of its subfolders too ("Effect/Impact/Metal"). The folder is
  // refused like a resource path, with the same one line, and a folder that
  // is missing or is no folder gives "Resource not found: <folder>". Inside
  // it, what is not a regular file (a folder's name ending in .json, a pipe)
  // and names no resource path could spell are skipped without a word; a
  // link is followed only while it stays inside the root, and one that leads
  // out is left out with "Resource path refused: <its resource path>".
  // Linked folders are not entered, so a loop of links cannot trap a walk.
  static std::vector<std::string> List(std::string_view folder, bool recursive = false);

  static constexpr std::string_view kExtension = ".json";
};

}  // namespace engine

#pragma once
// Pictures the interface draws, read from PNG files under the content root
// ("Art/Weapon_Icon/Icon_SMG_Brenner" is content/Art/Weapon_Icon/
// Icon_SMG_Brenner.png) and kept by id for the GPU side to upload once.
// Paths are refused, like every resource path, when they could leave the
// content folder.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/StringHash.h"

namespace engine::render {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top
};

class ImageStore {
 public:
  static constexpr std::string_view kExtension = ".png";

  // The id of the picture at a resource path (ids start at 1), reading it
  // the first time; kMissing when there is no readable picture there (a
  // missing file is remembered, not read again).
  int Load(std::string_view resourcePath);
  static constexpr int kMissing = -1;

  const Picture* Get(int id) const;
  int count() const { return static_cast<int>(pictures_.size()); }

  // The file a resource path names, or nothing when it is not a safe path.
  static std::optional<std::filesystem::path> FileOf(std::string_view resourcePath);

 private:
  std::vector<Picture> pictures_;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> byPath_;
};

}  // namespace engine::render

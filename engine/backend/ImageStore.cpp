/*
 * Turns resource paths into decoded RGBA pictures held in memory, resolving each path once. Load
 * checks its table, has FileOf map the path to a file under the content root, decodes that file
 * and records the id or the failure, so repeated calls read no disk. The picture list only grows,
 * so an id stays valid, but a pointer from Get may dangle after a later Load adds a picture.
 */
#include "engine/backend/ImageStore.h"

#include <stb_image.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"

namespace engine::render {

std::optional<std::filesystem::path> ImageStore::FileOf(std::string_view resourcePath) {
  if (resourcePath.empty() || resourcePath.front() == '/' ||
      resourcePath.find('\\') != std::string_view::npos ||
      resourcePath.find('\0') != std::string_view::npos)
    return std::nullopt;
  const std::filesystem::path relative(resourcePath);
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  const std::filesystem::path& root = TextAssets::Root();
  if (root.empty()) return std::nullopt;
  std::filesystem::path file = root / relative;
  // Appended rather than replacing an extension, so a dot in the name survives: "Icon.v2" becomes
  // "Icon.v2.png".
  file += kExtension;
  // Symbolic links may point anywhere: the file must still lie inside the root.
  std::error_code ec;
  const auto realRoot = std::filesystem::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const auto realFile = std::filesystem::weakly_canonical(file, ec);
  if (ec) return std::nullopt;
  // Compared part by part, not as text, so a root "/data/art" does not match "/data/art2/x.png".
  const auto [rootEnd, fileAt] =
      std::mismatch(realRoot.begin(), realRoot.end(), realFile.begin(), realFile.end());
  if (rootEnd != realRoot.end()) return std::nullopt;
  return realFile;
}

int ImageStore::Load(std::string_view resourcePath) {
  if (auto it = byPath_.find(resourcePath); it != byPath_.end()) return it->second;
  int id = kMissing;
  if (const auto file = FileOf(resourcePath)) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(*file, ec)) {
      int w = 0;
      int h = 0;
      int channels = 0;
      if (stbi_uc* pixels = stbi_load(file->c_str(), &w, &h, &channels, 4)) {
        Picture p;
        p.width = w;
        p.height = h;
        p.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        stbi_image_free(pixels);
        pictures_.push_back(std::move(p));
        // The size after the push, so the first picture gets id 1 and Get subtracts one.
        id = static_cast<int>(pictures_.size());
      } else {
        Log::Warning("Picture unreadable: {}", std::string(resourcePath));
      }
    }
  } else {
    Log::Warning("Resource path refused: {}", std::string(resourcePath));
  }
  byPath_.emplace(std::string(resourcePath), id);
  return id;
}

const Picture* ImageStore::Get(int id) const {
  if (id < 1 || id > static_cast<int>(pictures_.size())) return nullptr;
  return &pictures_[static_cast<size_t>(id - 1)];
}

}  // namespace engine::render

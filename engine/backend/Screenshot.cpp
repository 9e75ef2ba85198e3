/*
 * Checks a frame's pixels, makes the folder they go to and writes them as an RGBA PNG, putting the
 * reason in `error` on each failing path.
 */
#include "engine/backend/Screenshot.h"

#include <stb_image_write.h>

#include <system_error>

namespace engine {

bool SavePng(const PixelImage& image, const std::filesystem::path& path, std::string& error) {
  // The product is taken in size_t, so a large frame cannot overflow int.
  if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    error = "no pixels to save";
    return false;
  }
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
      return false;
    }
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                      image.width * 4)) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace engine

#pragma once
// Frames to PNG files.

#include <filesystem>
#include <string>

#include "engine/backend/Renderer.h"

namespace engine {

// Writes the pixels as a PNG file (its folder is made when missing). False,
// with the reason, when it cannot.
bool SavePng(const PixelImage& image, const std::filesystem::path& path, std::string& error);

}  // namespace engine

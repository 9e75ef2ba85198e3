#pragma once
// The interface's font: DejaVu Sans read with stb_truetype, its glyphs
// rasterised on first use as signed distance fields into one atlas, so that
// one bitmap draws crisp text at every size. Metrics are in ems (the font
// size of a label is its em). Bold uses the bold face when it can be read,
// else the regular one drawn thicker.
//
// A glyph is rasterised the first time it is asked for and kept; warm
// frames only look glyphs up. The atlas's version grows whenever it
// changes, so the GPU side knows to upload it again.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::render {

struct Glyph {
  glm::vec2 uvMin{0.0f};  // atlas coordinates, v from the top
  glm::vec2 uvMax{0.0f};
  glm::vec2 offset{0.0f};  // lower-left corner of the quad from the pen on the baseline, ems
  glm::vec2 size{0.0f};    // of the quad, ems
  float advance = 0.0f;    // ems
  bool visible = false;    // has pixels (a space has none)
  bool synthesizedBold = false;
};

class Font {
 public:
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakePixels = 40.0f;  // pixels per em in the atlas
  static constexpr int kPadding = 4;           // pixels of distance field around a glyph
  static constexpr std::string_view kDefaultPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr std::string_view kDefaultBoldPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Reads the faces; the bold one may be missing. False, with the reason,
  // when the regular face cannot be read.
  bool Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
            std::string& error);
  bool loaded() const { return faces_[0] != nullptr; }

  // The glyph of a character (the face's missing-glyph box when it has
  // none). Never fails once loaded; an atlas that is full gives a glyph
  // without pixels, after one log line.
  const Glyph& Find(char32_t c, bool bold);
  // The extra advance between two characters, ems.
  float Kerning(char32_t left, char32_t right, bool bold) const;

  float ascent() const { return ascent_; }    // ems above the baseline
  float descent() const { return descent_; }  // ems below it (positive)

  // One byte a texel, rows from the top.
  const std::vector<std::uint8_t>& atlas() const { return atlas_; }
  int version() const { return version_; }

 private:
  struct Face;
  Glyph Rasterize(char32_t c, bool bold);

  std::array<std::unique_ptr<Face>, 2> faces_;
  std::vector<std::uint8_t> atlas_;
  int version_ = 0;
  int penX_ = 0;
  int penY_ = 0;
  int rowHeight_ = 0;
  bool fullLogged_ = false;
  float ascent_ = 0.9f;
  float descent_ = 0.25f;
  std::array<std::array<Glyph, 128>, 2> ascii_{};
  std::array<std::array<bool, 128>, 2> asciiReady_{};
  std::unordered_map<std::uint64_t, Glyph> others_;
};

}  // namespace engine::render

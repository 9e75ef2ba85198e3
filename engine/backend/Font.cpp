/*
 * Reads two font faces and turns characters into signed-distance-field glyphs packed into one
 * shared atlas. Load fills the face slots and then asks Find for printable ASCII; Find answers
 * from its caches and calls Rasterize only on a miss. Rasterize measures the glyph, packs its
 * bitmap left to right in rows and raises the version that asks for a new upload. Load has to come
 * before lookups, because Find also caches the blank glyph it gets when no face is there.
 */
#include "engine/backend/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine::render {

// stbtt_fontinfo keeps a pointer into data, so the bytes must stay in place for as long as info is
// used. Holding each Face by unique_ptr lets the owner move without moving either.
struct Font::Face {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  float scale = 1.0f;  // font units to atlas pixels
};

namespace {

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

}  // namespace

Font::Font() : atlas_(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0) {
  others_.reserve(256);
}

Font::~Font() = default;

bool Font::Load(const std::filesystem::path& regular, const std::filesystem::path& bold,
                std::string& error) {
  for (int i = 0; i < 2; ++i) {
    auto face = std::make_unique<Face>();
    const auto& path = i == 0 ? regular : bold;
    if (!ReadFile(path, face->data) ||
        !stbtt_InitFont(&face->info, face->data.data(),
                        stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
      if (i == 0) {
        error = "cannot read the font " + path.string();
        return false;
      }
      continue;  // bold is drawn from the regular face
    }
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, kBakePixels);
    faces_[static_cast<size_t>(i)] = std::move(face);
  }
  int ascent = 0;
  int descent = 0;
  int gap = 0;
  stbtt_GetFontVMetrics(&faces_[0]->info, &ascent, &descent, &gap);
  // Font units times scale give atlas pixels, and dividing by kBakePixels gives ems: at 2048 units
  // per em, an ascent of 1900 becomes 37.1 pixels, or 0.93. Both weights share the regular face's
  // line metrics.
  ascent_ = static_cast<float>(ascent) * faces_[0]->scale / kBakePixels;
  descent_ = -static_cast<float>(descent) * faces_[0]->scale / kBakePixels;
  // The printable ASCII range of both weights up front: nearly every label
  // needs nothing else.
  for (int weight = 0; weight < 2; ++weight)
    for (char32_t c = 32; c < 127; ++c) Find(c, weight != 0);
  return true;
}

const Glyph& Font::Find(char32_t c, bool bold) {
  const size_t weight = bold ? 1 : 0;
  if (c < 128) {
    if (!asciiReady_[weight][c]) {
      ascii_[weight][c] = Rasterize(c, bold);
      asciiReady_[weight][c] = true;
    }
    return ascii_[weight][c];
  }
  // The weight sits above the character's 32 bits, so bold U+00E9 gets key 0x1000000E9, apart from
  // its regular twin. Map nodes do not move on a rehash, so returned references stay valid.
  const std::uint64_t key = (static_cast<std::uint64_t>(weight) << 32) | c;
  if (auto it = others_.find(key); it != others_.end()) return it->second;
  return others_.emplace(key, Rasterize(c, bold)).first->second;
}

float Font::Kerning(char32_t left, char32_t right, bool bold) const {
  const Face* face = bold && faces_[1] ? faces_[1].get() : faces_[0].get();
  if (!face) return 0.0f;
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         face->scale / kBakePixels;
}

Glyph Font::Rasterize(char32_t c, bool bold) {
  Glyph g;
  const bool hasBold = faces_[1] != nullptr;
  Face* face = bold && hasBold ? faces_[1].get() : faces_[0].get();
  if (!face) return g;
  g.synthesizedBold = bold && !hasBold;
  const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(c));
  int advance = 0;
  int bearing = 0;
  stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * face->scale / kBakePixels;
  if (stbtt_IsGlyphEmpty(&face->info, index)) return g;

  int w = 0;
  int h = 0;
  int xoff = 0;
  int yoff = 0;
  // 128 is the outline; the field falls to 0 kPadding pixels outside it.
  const float perPixel = 128.0f / kPadding;
  unsigned char* sdf = stbtt_GetGlyphSDF(&face->info, face->scale, index, kPadding, 128, perPixel,
                                         &w, &h, &xoff, &yoff);
  if (!sdf) return g;
  // With the pen at 1000, a 30-texel glyph needs 1031 columns and starts a new row below the
  // tallest glyph of this one. The spare texel keeps neighbours apart under linear filtering.
  if (penX_ + w + 1 > kAtlasSize) {
    penX_ = 0;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  // A glyph that does not fit keeps its advance, so text keeps its spacing.
  if (penY_ + h + 1 > kAtlasSize || w + 1 > kAtlasSize) {
    stbtt_FreeSDF(sdf, nullptr);
    if (!fullLogged_) Log::Warning("Font atlas is full: characters past this one are not drawn");
    fullLogged_ = true;
    return g;
  }
  for (int y = 0; y < h; ++y)
    std::copy_n(sdf + static_cast<ptrdiff_t>(y) * w, w,
                atlas_.begin() + static_cast<ptrdiff_t>(penY_ + y) * kAtlasSize + penX_);
  stbtt_FreeSDF(sdf, nullptr);

  const float atlas = static_cast<float>(kAtlasSize);
  g.uvMin = {static_cast<float>(penX_) / atlas, static_cast<float>(penY_) / atlas};
  g.uvMax = {static_cast<float>(penX_ + w) / atlas, static_cast<float>(penY_ + h) / atlas};
  g.size = {static_cast<float>(w) / kBakePixels, static_cast<float>(h) / kBakePixels};
  // yoff is the top row's distance below the baseline (negative above it).
  g.offset = {static_cast<float>(xoff) / kBakePixels, -static_cast<float>(yoff + h) / kBakePixels};
  g.visible = true;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  ++version_;
  return g;
}

}  // namespace engine::render

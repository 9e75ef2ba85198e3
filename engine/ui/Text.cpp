/*
 * Lays out a label lazily in three stages: parsing into characters, breaking and placing lines,
 * and colouring. Setters only mark the earliest stage they affect, and the const getters run what
 * is due through EnsureParsed or EnsureLaidOut, which is why the results are mutable. Parsing
 * makes the other two stages due as well. The character limit has no flag; it is applied at once
 * or after the next parse.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Tolerance for rounding, so that text given exactly the width or height it asked for neither
// wraps nor counts as overflowing.
constexpr float kSlack = 1e-3f;
}

void Text::OnCreate() {
  Graphic::OnCreate();
  // A template may have set the fields directly.
  parseDirty_ = true;
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  parseDirty_ = true;
}

void Text::SetFontSize(float size) {
  if (size == fontSize_) return;
  fontSize_ = size;
  layoutDirty_ = true;
}

void Text::SetAlignment(TextAnchor alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  layoutDirty_ = true;
}

void Text::SetRichText(bool richText) {
  if (richText == richText_) return;
  richText_ = richText;
  parseDirty_ = true;
}

void Text::SetEnableWordWrapping(bool wrap) {
  if (wrap == wordWrapping_) return;
  wordWrapping_ = wrap;
  layoutDirty_ = true;
}

void Text::SetMaxVisibleCharacters(int count) {
  if (count == maxVisibleCharacters_) return;
  maxVisibleCharacters_ = count;
  // With a parse pending the characters are stale, and EnsureParsed applies the new limit itself.
  // The version is raised here because no dirty flag covers visibility.
  if (!parseDirty_) ApplyVisibility();
  ++meshVersion_;
}

void Text::SetColor(const glm::vec4& color) {
  if (color == color_) return;
  color_ = color;
  colorsDirty_ = true;
}

Rect Text::CurrentRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

void Text::EnsureParsed() const {
  if (!parseDirty_) return;
  ParseRichText(text_, richText_, characters_);
  parseDirty_ = false;
  layoutDirty_ = true;
  colorsDirty_ = true;
  ApplyVisibility();
}

void Text::EnsureLaidOut(const Rect& rect) const {
  EnsureParsed();
  // The order matters: placing needs the line count and widths that breaking produces. Colours are
  // redone only under their own flag, so a new rectangle leaves an effect's vertex colours alone.
  if (layoutDirty_ || !(rect == laidOutRect_)) {
    BreakLines(rect.width, true);
    PlaceCharacters(rect);
    laidOutRect_ = rect;
    layoutDirty_ = false;
    ++meshVersion_;
  }
  if (colorsDirty_) {
    ApplyColors();
    colorsDirty_ = false;
    ++meshVersion_;
  }
}

void Text::EnsureLaidOut() const {
  EnsureLaidOut(CurrentRect());
}

// Greedy breaking with a fixed advance per character. With advance 10 and width 50, "aaa bbb"
// overflows at the second b (60 > 50): the line closes at the space with width 30, and the first b
// carries over as a count of 1. Without `write` nothing stored changes, so heights can be measured
// at other widths without disturbing the current layout.
int Text::BreakLines(float width, bool write) const {
  const float advance = fontSize_ * kCharacterAdvance;
  const bool wrap = wordWrapping_ && width > 0.0f;
  if (write) {
    lines_.clear();
    // Never more lines than characters: sized with them, lines grow only
    // when the characters do.
    if (lines_.capacity() < characters_.capacity() + 1) lines_.reserve(characters_.capacity() + 1);
  }
  const int n = static_cast<int>(characters_.size());
  int lines = 0;
  int lineStart = 0;
  int lastSpace = -1;  // the last white space of the current line
  int count = 0;       // characters on the current line so far
  auto close = [&](int last) {
    if (write) {
      int visibleEnd = last;  // trailing white space does not count
      while (visibleEnd >= lineStart &&
             IsWhiteSpace(characters_[static_cast<size_t>(visibleEnd)].unicode))
        --visibleEnd;
      const int lineIndex = static_cast<int>(lines_.size());
      for (int k = lineStart; k <= last; ++k) characters_[static_cast<size_t>(k)].line = lineIndex;
      lines_.push_back({lineStart, last - lineStart + 1,
                        static_cast<float>(std::max(0, visibleEnd - lineStart + 1)) * advance});
    }
    ++lines;
    lineStart = last + 1;
    lastSpace = -1;
    count = 0;
  };
  for (int i = 0; i < n; ++i) {
    const char32_t c = characters_[static_cast<size_t>(i)].unicode;
    if (c == U'\n') {
      close(i);
      continue;
    }
    if (IsWhiteSpace(c)) {
      // Spaces hang past the edge rather than start a line.
      lastSpace = i;
      ++count;
      continue;
    }
    // Requiring count > 0 gives each line at least one character, however narrow the width;
    // otherwise a line could close empty.
    if (wrap && count > 0 && static_cast<float>(count + 1) * advance > width + kSlack) {
      // Breaks after the last space of this line, or inside the word when the line has none.
      const int last = lastSpace >= lineStart ? lastSpace : i - 1;
      close(last);
      count = i - lineStart;
    }
    ++count;
  }
  // Text ending in a line break has nothing left here, so "a\n" is one line, and empty text has
  // none.
  if (lineStart < n) close(n - 1);
  return lines;
}

void Text::PlaceCharacters(const Rect& rect) const {
  const float advance = fontSize_ * kCharacterAdvance;
  const float lineHeight = fontSize_ * kLineHeight;
  const float blockHeight = static_cast<float>(lines_.size()) * lineHeight;
  const float fromTop = VerticalFractionFromTop(alignment_);
  // y grows upwards. With height 100, a block of 40 and a fraction of 0.5, the first line starts
  // 30 below the top edge; a block of 140 starts 20 above it and spills equally at both ends.
  const float top = rect.yMax() - (rect.height - blockHeight) * fromTop;
  const float across = HorizontalFraction(alignment_);
  for (size_t l = 0; l < lines_.size(); ++l) {
    const TextLine& line = lines_[l];
    // line.width leaves out trailing white space, so centred and right-aligned lines align by
    // their visible text and the spaces hang outside.
    const float x0 = rect.xMin() + (rect.width - line.width) * across;
    const float yTop = top - static_cast<float>(l) * lineHeight;
    for (int k = 0; k < line.characterCount; ++k) {
      TextCharacter& c = characters_[static_cast<size_t>(line.firstCharacter + k)];
      const float x = x0 + static_cast<float>(k) * advance;
      const float w = c.unicode == U'\n' ? 0.0f : advance;
      c.bottomLeft = {x, yTop - lineHeight};
      c.topRight = {x + w, yTop};
    }
  }
}

void Text::ApplyColors() const {
  const Color32 base = ToColor32(color_);
  for (auto& c : characters_) {
    Color32 v = base;
    if (c.hasTagColor) {
      v = c.tagColor;
      // Adding 127 rounds to the nearest value: alphas 130 and 100 give 13127 / 255 = 51, where
      // plain division gives 50. A label alpha of 255 leaves the tag's alpha unchanged.
      v.w = static_cast<std::uint8_t>((static_cast<int>(c.tagColor.w) * base.w + 127) / 255);
    }
    for (auto& vertex : c.vertexColors) vertex = v;
  }
}

void Text::ApplyVisibility() const {
  for (size_t i = 0; i < characters_.size(); ++i) {
    TextCharacter& c = characters_[i];
    // White space uses up the limit though it never shows: "a b" limited to 2 shows only the a.
    // Zero or less hides everything.
    c.isVisible = static_cast<int>(i) < maxVisibleCharacters_ && !IsWhiteSpace(c.unicode);
  }
}

int Text::characterCount() const {
  EnsureParsed();
  return static_cast<int>(characters_.size());
}

int Text::visibleCharacterCount() const {
  EnsureParsed();
  int visible = 0;
  for (const auto& c : characters_) visible += c.isVisible ? 1 : 0;
  return visible;
}

int Text::lineCount() const {
  EnsureLaidOut();
  return static_cast<int>(lines_.size());
}

std::span<const TextCharacter> Text::characters() const {
  EnsureLaidOut();
  return characters_;
}

std::span<const TextLine> Text::lines() const {
  EnsureLaidOut();
  return lines_;
}

// Finishes pending work first, so that it cannot overwrite the caller's edits later. The span
// points into characters_, so do not keep it across a text change.
std::span<TextCharacter> Text::MutableCharacters() {
  EnsureLaidOut();
  return characters_;
}

void Text::ForceMeshUpdate() {
  layoutDirty_ = true;
  colorsDirty_ = true;
  EnsureLaidOut();
}

float Text::preferredWidth() const {
  EnsureParsed();
  const float advance = fontSize_ * kCharacterAdvance;
  int widest = 0;
  int run = 0;      // characters on this line so far
  // Spaces count once a later character follows them: "a b  " measures 3.
  int visible = 0;  // up to its last non-space character
  for (const auto& c : characters_) {
    if (c.unicode == U'\n') {
      widest = std::max(widest, visible);
      run = visible = 0;
      continue;
    }
    ++run;
    if (!IsWhiteSpace(c.unicode)) visible = run;
  }
  widest = std::max(widest, visible);
  return static_cast<float>(widest) * advance;
}

float Text::PreferredHeightAt(float width) const {
  EnsureParsed();
  return static_cast<float>(BreakLines(width, false)) * fontSize_ * kLineHeight;
}

float Text::preferredHeight() const {
  return PreferredHeightAt(CurrentRect().width);
}

bool Text::isTextOverflowing() const {
  const Rect rect = CurrentRect();
  EnsureLaidOut(rect);
  const float height = static_cast<float>(lines_.size()) * fontSize_ * kLineHeight;
  if (height > rect.height + kSlack) return true;
  for (const auto& line : lines_)
    if (line.width > rect.width + kSlack) return true;
  return false;
}

LayoutSizes Text::GetLayoutSizes(int axis, glm::vec2 size) const {
  if (axis == 0) return {0.0f, preferredWidth(), -1.0f};
  // The height depends on size.x, so the width has to be settled before this axis is asked for.
  return {0.0f, PreferredHeightAt(size.x), -1.0f};
}

void Text::OnRectUpdated(const Rect& rect) {
  EnsureLaidOut(rect);
}

}  // namespace engine

/*
 * Turns UTF-8 text into a list of characters, each carrying the bold and colour state in force
 * where it stands. ParseRichText walks the bytes: at a '<' it lets ReadTag judge the text up to
 * the '>', and a recognised tag changes the state and is dropped. Everything else, unknown tags
 * included, goes through DecodeUtf8 as visible text. No state outlives a call.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Deeper nesting than this keeps the innermost colour it could hold.
constexpr int kMaxColorDepth = 32;

// Changes ASCII letters only, so the bytes of longer UTF-8 sequences pass unaltered.
char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = Lower(c);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  Color32 color;
};
// The array size must match the list: a spare entry would have an empty name, which an empty value
// would match.
constexpr std::array<NamedColor, 11> kNamedColors{{
    {"red", {255, 0, 0, 255}},
    {"green", {0, 255, 0, 255}},
    {"blue", {0, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},
    {"black", {0, 0, 0, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"orange", {255, 128, 0, 255}},
    {"purple", {160, 32, 240, 255}},
    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}},
}};

// One code point from `text` at `i`, moving `i` past it.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // Needs i < text.size(). The first byte tells how many follow: 0xC3 0xA9 has one extra, and
  // (0x03 << 6) | 0x29 gives 0xE9.
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text gives up one byte only; the rest are decoded on
  // their own.
  if (i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      // Steps over the first byte alone, so the byte that broke the sequence is read again: 0xC3
      // 0x41 gives a replacement and then 'A'.
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
  i += static_cast<size_t>(extra) + 1;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

enum class TagKind { None, Bold, EndBold, Color, EndColor };

struct Tag {
  TagKind kind = TagKind::None;
  Color32 color{};
};

// The tag in `body` (the text between '<' and '>'), or None.
Tag ReadTag(std::string_view body) {
  Tag tag;
  if (EqualsNoCase(body, "b")) {
    tag.kind = TagKind::Bold;
  } else if (EqualsNoCase(body, "/b")) {
    tag.kind = TagKind::EndBold;
  } else if (EqualsNoCase(body, "/color")) {
    tag.kind = TagKind::EndColor;
  } else if (body.size() > 6 && EqualsNoCase(body.substr(0, 6), "color=")) {
    std::string_view value = body.substr(6);
    // Quotes are removed only as a matching pair; the size check keeps a lone quote from counting
    // as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // A colour that does not parse leaves the kind None, so the whole tag shows as text.
    if (ParseColor(value, tag.color)) tag.kind = TagKind::Color;
  }
  return tag;
}

}  // namespace

// Leaves `out` untouched when it returns false. Names and hex digits match in either case.
bool ParseColor(std::string_view value, Color32& out) {
  if (!value.empty() && value[0] == '#') {
    const std::string_view hex = value.substr(1);
    for (char c : hex)
      if (HexDigit(c) < 0) return false;
    auto pair = [&](size_t at) {
      return static_cast<std::uint8_t>(HexDigit(hex[at]) * 16 + HexDigit(hex[at + 1]));
    };
    // Multiplying by 17 repeats the digit: 8 becomes 136 (0x88) and F becomes 255.
    auto single = [&](size_t at) { return static_cast<std::uint8_t>(HexDigit(hex[at]) * 17); };
    switch (hex.size()) {
      case 3:
        out = {single(0), single(1), single(2), 255};
        return true;
      case 4:
        out = {single(0), single(1), single(2), single(3)};
        return true;
      case 6:
        out = {pair(0), pair(2), pair(4), 255};
        return true;
      case 8:
        out = {pair(0), pair(2), pair(4), pair(6)};
        return true;
      default:
        return false;
    }
  }
  for (const auto& named : kNamedColors)
    if (EqualsNoCase(value, named.name)) {
      out = named.color;
      return true;
    }
  return false;
}

bool IsWhiteSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x00A0 || c == 0x3000 ||
         c == 0x200B;
}

void ParseRichText(std::string_view text, bool richText, std::vector<TextCharacter>& out) {
  out.clear();
  // Never more characters than bytes: once this fits, a new text of no
  // more bytes parses without allocating.
  if (out.capacity() < text.size()) out.reserve(std::max<size_t>(text.size(), 16));
  std::array<Color32, kMaxColorDepth> colors{};
  int colorDepth = 0;
  int boldDepth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      // Another '<' before the '>' makes this one plain text: in "a < <b>c" the first is shown and
      // the second opens the tag.
      const size_t nextOpen = text.find('<', i + 1);
      if (close != std::string_view::npos &&
          (nextOpen == std::string_view::npos || close < nextOpen)) {
        const Tag tag = ReadTag(text.substr(i + 1, close - i - 1));
        if (tag.kind != TagKind::None) {
          switch (tag.kind) {
            case TagKind::Bold:
              ++boldDepth;
              break;
            case TagKind::EndBold:
              // A closing tag with nothing open is dropped without driving the depth below zero.
              if (boldDepth > 0) --boldDepth;
              break;
            case TagKind::Color:
              if (colorDepth < kMaxColorDepth)
                colors[static_cast<size_t>(colorDepth)] = tag.color;
              else
                colors[kMaxColorDepth - 1] = tag.color;
              // Counts on past the array's size, so that surplus opening tags still pair with
              // their closing ones; the lookup below clamps the index.
              ++colorDepth;
              break;
            case TagKind::EndColor:
              if (colorDepth > 0) --colorDepth;
              break;
            case TagKind::None:
              break;
          }
          i = close + 1;
          continue;
        }
      }
    }
    TextCharacter c;
    // Moves `i` on by at least one byte, even for malformed input, so the loop ends.
    c.unicode = DecodeUtf8(text, i);
    c.bold = boldDepth > 0;
    if (colorDepth > 0) {
      c.hasTagColor = true;
      c.tagColor = colors[static_cast<size_t>(std::min(colorDepth, kMaxColorDepth) - 1)];
    }
    out.push_back(c);
  }
}

}  // namespace engine

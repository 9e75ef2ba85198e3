#pragma once
// The rich-text subset of labels, and the plain measurement used to lay
// them out without a font.
//
// Tags (names and colour names in any case):
//   <b> ... </b>                       bold
//   <color=#RRGGBB> ... </color>       also #RGB, #RGBA, #RRGGBBAA, a name
//   <color=red> ... </color>           (red, green, blue, white, black,
//                                      yellow, orange, purple, grey, gray,
//                                      lightblue), optionally in quotes
// Tags nest; each closing tag ends the innermost open one of its kind. A
// closing tag with nothing open is dropped. Anything else between '<' and
// '>' (an unknown tag, a colour that does not parse, a '<' with no '>') is
// not a tag and shows as the text it is.
//
// Measurement: every character advances fontSize x 0.55 (the average
// advance of a proportional font; bold changes nothing), and lines are
// fontSize x 1.2 apart. A renderer with real glyph metrics may measure
// better; layout and overflow decisions use these figures.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine {

inline constexpr float kCharacterAdvance = 0.55f;  // x font size
inline constexpr float kLineHeight = 1.2f;         // x font size

// One displayed character.
struct TextCharacter {
  char32_t unicode = 0;
  bool bold = false;
  bool hasTagColor = false;
  Color32 tagColor{255, 255, 255, 255};
  // Filled by the label's layout.
  int line = 0;
  bool isVisible = false;      // drawn: not white space, and within maxVisibleCharacters
  glm::vec2 bottomLeft{0.0f};  // in the label's own space
  glm::vec2 topRight{0.0f};
  // Lower left, upper left, upper right, lower right; effects may change them.
  Color32 vertexColors[4] = {};
};

// Decodes `text` (UTF-8; a bad byte becomes U+FFFD) into characters,
// replacing what `out` held. With richText false every character shows.
void ParseRichText(std::string_view text, bool richText, std::vector<TextCharacter>& out);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the names above.
bool ParseColor(std::string_view value, Color32& out);

bool IsWhiteSpace(char32_t c);

}  // namespace engine

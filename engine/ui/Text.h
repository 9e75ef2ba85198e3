#pragma once
// A text label: the text with its rich-text tags (see RichText.h), a font
// size, an alignment in its rectangle, a colour, word wrapping and a limit
// on how many characters show (typewriter and reveal effects).
//
// The label keeps its text parsed into characters, each with its place in
// the label's own space and four vertex colours. A character's vertex
// colours are its tag colour (with alpha multiplied by the label's alpha, so
// fading the label fades coloured words too) or the label's colour. Effects
// may change the vertex colours after ForceMeshUpdate(); they stay until the
// text or the colour changes (a new rectangle only moves the characters).
//
// characterCount counts every displayed character, spaces and line breaks
// included (tags are not characters). A character is visible when it is
// not white space and its index is below maxVisibleCharacters.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

struct TextLine {
  int firstCharacter = 0;
  int characterCount = 0;  // the line break, when it ends in one, included
  float width = 0.0f;      // trailing white space left out
};

class Text final : public Graphic {
  ENGINE_COMPONENT(Text)

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  bool richText() const { return richText_; }
  void SetRichText(bool richText);
  bool enableWordWrapping() const { return wordWrapping_; }
  void SetEnableWordWrapping(bool wrap);
  int maxVisibleCharacters() const { return maxVisibleCharacters_; }
  void SetMaxVisibleCharacters(int count);
  void SetColor(const glm::vec4& color) override;

  int characterCount() const;
  int visibleCharacterCount() const;
  int lineCount() const;
  std::span<const TextCharacter> characters() const;
  std::span<const TextLine> lines() const;
  // For vertex effects (see above).
  std::span<TextCharacter> MutableCharacters();
  // Lays the text out now and resets every vertex colour from the text.
  void ForceMeshUpdate();
  // Says that an effect changed vertex colours, for a renderer that keeps
  // meshes: meshVersion() changes whenever anything it draws does.
  void UpdateVertexData() { ++meshVersion_; }
  std::uint32_t meshVersion() const {
    EnsureLaidOut();
    return meshVersion_;
  }

  // The size the text needs: the widest line without wrapping, and the
  // height of its lines wrapped at `width` (at the current width for
  // preferredHeight).
  float preferredWidth() const;
  float preferredHeight() const;
  float PreferredHeightAt(float width) const;
  // The text needs more room than its rectangle has.
  bool isTextOverflowing() const;

  LayoutSizes GetLayoutSizes(int axis, glm::vec2 size) const override;
  void OnRectUpdated(const Rect& rect) override;

  template <typename F>
  static void Describe(F& f) {
    Graphic::Describe(f);
    f.Add("text", &Text::text_);
    f.Add("fontSize", &Text::fontSize_);
    f.Add("alignment", &Text::alignment_);
    f.Add("richText", &Text::richText_);
    f.Add("enableWordWrapping", &Text::wordWrapping_);
    f.Add("maxVisibleCharacters", &Text::maxVisibleCharacters_);
  }

 protected:
  void OnCreate() override;

 private:
  void EnsureParsed() const;
  void EnsureLaidOut(const Rect& rect) const;
  void EnsureLaidOut() const;
  // Breaks the characters into lines at `width` (no wrapping when width is
  // 0 or less); fills lines_ and each character's line when `write`.
  int BreakLines(float width, bool write) const;
  void PlaceCharacters(const Rect& rect) const;
  void ApplyColors() const;
  void ApplyVisibility() const;
  Rect CurrentRect() const;

  std::string text_;
  float fontSize_ = 36.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool richText_ = true;
  bool wordWrapping_ = true;
  int maxVisibleCharacters_ = 99999;

  mutable std::vector<TextCharacter> characters_;
  mutable std::vector<TextLine> lines_;
  mutable Rect laidOutRect_;
  mutable bool parseDirty_ = true;
  mutable bool layoutDirty_ = true;
  mutable bool colorsDirty_ = true;
  mutable std::uint32_t meshVersion_ = 0;
};

}  // namespace engine

#pragma once
// A sprite (or a plain colour when it has none) filling its rectangle, whole,
// sliced by the sprite's border, or filled part of the way.
//
// Filled images show fillAmount (0 to 1) of the rectangle:
//   Horizontal   from the left (origin 0) or the right (1)
//   Vertical     from the bottom (0) or the top (1)
//   Radial90     a quarter turn about a corner: lower left 0, upper left 1,
//                upper right 2, lower right 3
//   Radial180    a half turn about the middle of an edge: bottom 0, left 1,
//                top 2, right 3
//   Radial360    a full turn about the centre, starting from the middle of
//                an edge: bottom 0, right 1, top 2, left 3
// Radial fills sweep clockwise when fillClockwise (as seen on screen), else
// counter-clockwise. A full turn starts at its origin edge's middle (seen
// from the centre). A clockwise quarter turn about the lower-left corner
// starts along the left edge and turns down to the bottom edge; a clockwise
// half turn about the bottom edge's middle starts pointing left and turns
// over the top to the right; the other corners and edges are the same
// figure rotated, and counter-clockwise fills start from the other side.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

enum class ImageType : std::int32_t {
  Simple = 0,
  Sliced = 1,
  Filled = 3,  // 2 stays free for tiled images, which nothing uses yet
};

enum class FillMethod : std::int32_t {
  Horizontal = 0,
  Vertical = 1,
  Radial90 = 2,
  Radial180 = 3,
  Radial360 = 4,
};

class Image final : public Graphic {
  ENGINE_COMPONENT(Image)

  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool fillCenter = true;  // sliced: draw the middle too
  bool preserveAspect = false;

  // 0 to 1; values outside are clamped.
  float fillAmount() const;
  void SetFillAmount(float amount);

  // The sprite, or nullptr for a plain rectangle of the colour.
  const Sprite* sprite() const { return sprite_.get(); }
  const std::shared_ptr<const Sprite>& spriteRef() const { return sprite_; }
  void SetSprite(std::shared_ptr<const Sprite> sprite);
  // By "<Atlas>/<Sprite>" through the world's atlases; empty clears it.
  // False (and no sprite) when it is not found.
  bool SetSprite(std::string_view path);
  // "<Atlas>/<Sprite>" of the current sprite, or the path a template gave.
  const std::string& spritePath() const { return spritePath_; }

  // Makes the rectangle the sprite's size in canvas units.
  void SetNativeSize();

  // The part of the rectangle (in the element's own space) that shows, as
  // the corners of a polygon in order (a fan from the first point for
  // radial fills). Writes at most 8 points and returns how many; 0 when
  // nothing shows.
  int FilledOutline(std::span<glm::vec2> out) const;
  // Whether a point of the element's own space shows.
  bool IsFilledAt(glm::vec2 localPoint) const;

  LayoutSizes GetLayoutSizes(int axis, glm::vec2 size) const override;

  template <typename F>
  static void Describe(F& f) {
    Graphic::Describe(f);
    f.Add("sprite", &Image::spritePath_);
    f.Add("type", &Image::type);
    f.Add("fillMethod", &Image::fillMethod);
    f.Add("fillOrigin", &Image::fillOrigin);
    f.Add("fillAmount", &Image::fillAmount_);
    f.Add("fillClockwise", &Image::fillClockwise);
    f.Add("fillCenter", &Image::fillCenter);
    f.Add("preserveAspect", &Image::preserveAspect);
  }

 protected:
  void OnCreate() override;

 private:
  struct Wedge {
    glm::vec2 center;
    float startDegrees;
    float sweepDegrees;
    float sign;  // -1 clockwise
  };
  Wedge RadialWedge(const Rect& r) const;
  Rect CurrentRect() const;

  float fillAmount_ = 1.0f;
  std::string spritePath_;
  std::shared_ptr<const Sprite> sprite_;
};

}  // namespace engine

#pragma once
// The CPU half of drawing the interface: the interface's draw list (laid out
// by the UI service, bottom first) turned into quads. Images become a quad,
// nine quads when sliced over a picture, or a fan when filled; labels become
// one quad a visible character, placed with the font's real advances within
// the lines the label laid out, each corner in its own vertex colour.
// World-space canvases come first (they are drawn with the scene), then the
// screen-space ones in their order.
//
// A sprite's pixels are the picture "Art/<atlas>/<sprite>" under the content
// root when one exists; otherwise its shape ("rect", "roundRect" with the
// sprite's left border as corner radius, "circle", "pill") in its colour.

#include <memory>
#include <unordered_map>

#include <glm/vec4.hpp>

#include "engine/backend/Font.h"
#include "engine/backend/ImageStore.h"
#include "engine/backend/UiFrame.h"

namespace engine {
class Image;
class Text;
class World;
struct Sprite;
struct UiDrawItem;
}  // namespace engine

namespace engine::render {

class UiBuilder {
 public:
  UiBuilder(Font& font, ImageStore& images);
  void Build(World& world, UiFrame& out);

 private:
  struct SpriteLook {
    std::weak_ptr<const Sprite> sprite;  // the entry is stale once this has gone
    int picture = ImageStore::kMissing;
    float cornerRadius = 0.0f;  // canvas units; -1 for an ellipse, -2 for a pill
  };
  void AddItem(const UiDrawItem& item, UiFrame& out);
  void AddImage(const UiDrawItem& item, const Image& image, const glm::vec4& tint, UiFrame& out);
  void AddText(const UiDrawItem& item, const Text& text, const glm::vec4& tint, UiFrame& out);
  const SpriteLook& LookOf(const std::shared_ptr<const Sprite>& sprite);
  // Appends a quad; corners lower left, lower right, upper right, upper left.
  void PushQuad(UiFrame& out, int texture, bool worldSpace, const UiVertex& a, const UiVertex& b,
                const UiVertex& c, const UiVertex& d);

  Font* font_;
  ImageStore* images_;
  std::unordered_map<const Sprite*, SpriteLook> looks_;
};

}  // namespace engine::render

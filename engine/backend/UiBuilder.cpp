/*
 * Flattens the interface's draw list into quads and batches for the GPU. Build walks the items,
 * AddItem finds the tint and sends each to AddImage or AddText, and both end in PushQuad, which
 * extends the last batch or opens a new one. Every vertex carries its own clip rectangle and shape
 * parameters, so neither breaks a batch; a change of texture or of world space does. Quads stay in
 * draw-list order within each of the two passes, because later ones paint over earlier ones.
 */
#include "engine/backend/UiBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/backend/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace engine::render {

namespace {

// Negative radii are markers, not lengths. This one travels on to the fragment shader, which tests
// for r < 0; kPill is replaced by a real radius in AddImage.
constexpr float kEllipse = -1.0f;
constexpr float kPill = -2.0f;
// Sprite pixels per canvas unit that borders are authored for.
constexpr float kReferencePixelsPerUnit = 100.0f;
// How much thicker a bold character drawn from the regular face gets, in
// distance-field units.
constexpr float kSynthesizedBold = 0.07f;

glm::vec4 ClipOf(const UiDrawItem& item) {
  // Bounds far beyond any screen, so the shader's clip test passes without a separate unclipped
  // case.
  if (!item.clipped) return {-1e9f, -1e9f, 1e9f, 1e9f};
  return {item.clip.xMin(), item.clip.yMin(), item.clip.xMax(), item.clip.yMax()};
}

glm::vec3 ToWorld(const glm::mat4& m, glm::vec2 p) {
  return glm::vec3(m * glm::vec4(p, 0.0f, 1.0f));
}

glm::u8vec4 Scale(glm::u8vec4 c, const glm::vec4& by) {
  return ToBytes(glm::vec4(c) / 255.0f * by);
}

}  // namespace

UiBuilder::UiBuilder(Font& font, ImageStore& images) : font_(&font), images_(&images) {
  looks_.reserve(256);
}

void UiBuilder::Build(World& world, UiFrame& out) {
  // Cleared before the service is looked up: a world without one yields an empty frame, not the
  // last one's contents.
  out.Clear();
  UiService* ui = world.FindService<UiService>();
  if (!ui) return;
  const auto items = ui->drawList();
  // World-space canvases belong to the scene and are drawn with it; the
  // screen-space ones go over everything.
  for (const UiDrawItem& item : items)
    if (item.worldSpace) AddItem(item, out);
  for (const UiDrawItem& item : items)
    if (!item.worldSpace) AddItem(item, out);
}

void UiBuilder::AddItem(const UiDrawItem& item, UiFrame& out) {
  const Graphic* graphic = item.graphic;
  if (!graphic || item.alpha <= 0.0f) return;
  glm::vec4 tint(1.0f);
  // A selectable shows its state (pressed, disabled...) on its target graphic.
  if (const auto* s = graphic->GetGameObject().GetComponent<Selectable>();
      s && s->GetTargetGraphic() == graphic)
    tint = s->CurrentTint();
  // The order of the casts does not matter to an item that is neither type: it draws nothing.
  if (const auto* image = dynamic_cast<const Image*>(graphic))
    AddImage(item, *image, tint, out);
  else if (const auto* text = dynamic_cast<const Text*>(graphic))
    AddText(item, *text, tint, out);
}

const UiBuilder::SpriteLook& UiBuilder::LookOf(const std::shared_ptr<const Sprite>& sprite) {
  // The address is only the key. A hit counts when ownership matches too; otherwise the look is
  // built afresh and replaces the stale entry below.
  auto it = looks_.find(sprite.get());
  if (it != looks_.end()) {
    const auto& known = it->second.sprite;
    // Same owner: the same sprite, not a new one at a reused address.
    if (!known.owner_before(sprite) && !sprite.owner_before(known)) return it->second;
  }
  SpriteLook look;
  look.sprite = sprite;
  // Loaded when the look is built, so later frames reuse the id, a missing picture's included.
  look.picture = images_->Load("Art/" + sprite->atlas + "/" + sprite->name);
  if (sprite->shape == "circle" || sprite->shape == "ellipse")
    look.cornerRadius = kEllipse;
  else if (sprite->shape == "pill")
    look.cornerRadius = kPill;
  else if (sprite->shape == "roundRect")
    look.cornerRadius = std::max(sprite->border.x, 1.0f) * kReferencePixelsPerUnit /
                        std::max(sprite->pixelsPerUnit, 1e-3f);
  // For a roundRect, a border of 10 at 200 pixels per unit gave a radius of 10 * 100 / 200 = 5
  // canvas units.
  return looks_.insert_or_assign(sprite.get(), look).first->second;
}

void UiBuilder::PushQuad(UiFrame& out, int texture, bool worldSpace, const UiVertex& a,
                         const UiVertex& b, const UiVertex& c, const UiVertex& d) {
  // Counted before the vertices go in: this is where a new batch starts.
  const int quad = out.QuadCount();
  UiBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
  // Shapes sample nothing, so they join a batch of any texture, and a batch
  // of shapes takes on the texture of the first quad that needs one.
  const bool fits =
      last && last->worldSpace == worldSpace &&
      (texture == kNoTexture || last->texture == kNoTexture || last->texture == texture);
  // Only the last batch is a candidate, since joining an older one would change the painting
  // order. A shape, a quad of picture 7, another shape and then a glyph make two batches: the
  // first three quads, then the glyph.
  if (fits) {
    if (last->texture == kNoTexture) last->texture = texture;
    ++last->quadCount;
  } else {
    out.batches.push_back({quad, 1, texture, worldSpace});
  }
  out.vertices.push_back(a);
  out.vertices.push_back(b);
  out.vertices.push_back(c);
  out.vertices.push_back(d);
}

void UiBuilder::AddImage(const UiDrawItem& item, const Image& image, const glm::vec4& tint,
                         UiFrame& out) {
  Rect r = item.rect;
  if (r.width <= 0.0f || r.height <= 0.0f) return;
  glm::vec4 color = image.color() * tint;
  color.w *= item.alpha;
  const Sprite* sprite = image.sprite();
  const SpriteLook* look = sprite ? &LookOf(image.spriteRef()) : nullptr;
  const bool picture = look && look->picture != ImageStore::kMissing;
  // Without its picture a sprite is drawn as a plain shape, and its own colour stands in for the
  // image.
  if (sprite && !picture) color *= sprite->color;
  if (color.w <= 0.0f) return;

  // Shrinks the rectangle about its centre to the sprite's proportions. A 200 x 100 sprite in a
  // 100 x 100 element has aspect 2, so the width stays and the height becomes 50.
  if (image.preserveAspect && sprite && sprite->size.x > 0.0f && sprite->size.y > 0.0f &&
      image.type != ImageType::Filled && image.type != ImageType::Sliced) {
    const float aspect = sprite->size.x / sprite->size.y;
    const glm::vec2 c = r.center();
    if (r.width / r.height > aspect)
      r = {c.x - 0.5f * r.height * aspect, r.y, r.height * aspect, r.height};
    else
      r = {r.x, c.y - 0.5f * r.width / aspect, r.width, r.width / aspect};
  }

  const glm::mat4& m = item.world;
  const glm::vec4 clip = ClipOf(item);
  const glm::u8vec4 bytes = ToBytes(color);
  const int texture = picture ? look->picture : kNoTexture;
  const glm::vec2 centre = r.center();
  const glm::vec2 half = 0.5f * r.size();
  // Laid out as the fragment shader reads it: fill, half size, corner radius.
  glm::vec4 shape(static_cast<float>(UiFill::Shape), half.x, half.y, 0.0f);
  if (picture) {
    shape = glm::vec4(static_cast<float>(UiFill::Image), 0.0f, 0.0f, 0.0f);
  } else if (look) {
    const float smaller = std::min(half.x, half.y);
    // A radius is held to the smaller half side, beyond which the corners would overlap. The
    // ellipse marker, being negative, passes through std::min unchanged.
    shape.w = look->cornerRadius == kPill ? smaller : std::min(look->cornerRadius, smaller);
  }
  // A point of the element and what it samples: texture coordinates of the
  // whole picture (v from the top), or its place about the centre.
  auto vertex = [&](glm::vec2 p) {
    const glm::vec2 uv =
        picture ? glm::vec2((p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height) : p - centre;
    return UiVertex{ToWorld(m, p), uv, bytes, clip, shape};
  };

  if (image.type == ImageType::Filled) {
    // The outline is drawn as a fan about its first point. Each triangle repeats its last corner
    // to fill the four vertices a quad needs, leaving the other half with no area. Fewer than
    // three points draw nothing.
    std::array<glm::vec2, 8> points{};
    const int n = image.FilledOutline(points);
    for (int i = 1; i + 1 < n; ++i) {
      const UiVertex a = vertex(points[0]);
      const UiVertex c = vertex(points[static_cast<size_t>(i + 1)]);
      PushQuad(out, texture, item.worldSpace, a, vertex(points[static_cast<size_t>(i)]), c, c);
    }
    return;
  }

  const glm::vec4 border = sprite ? sprite->border : glm::vec4(0.0f);
  // Borders run left, bottom, right, top. A sliced image without a picture or a border needs no
  // pieces and goes out as a single quad.
  const bool nine = image.type == ImageType::Sliced && picture &&
                    (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);
  if (!nine) {
    PushQuad(out, texture, item.worldSpace, vertex({r.xMin(), r.yMin()}),
             vertex({r.xMax(), r.yMin()}), vertex({r.xMax(), r.yMax()}),
             vertex({r.xMin(), r.yMax()}));
    return;
  }
  // Nine pieces: the corners keep their size, the edges stretch one way,
  // the middle both.
  const float units = kReferencePixelsPerUnit / std::max(sprite->pixelsPerUnit, 1e-3f);
  float left = border.x * units, bottom = border.y * units;
  float right = border.z * units, top = border.w * units;
  // Opposite borders too wide for the element shrink together and keep their ratio: 30 + 30 in a
  // width of 40 gives k = 2/3 and 20 each.
  if (left + right > r.width) {
    const float k = r.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > r.height) {
    const float k = r.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  // At least 1, because the texture coordinates below divide by it.
  const glm::vec2 size = glm::max(sprite->size, glm::vec2(1.0f));
  const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
  // Taken from the sprite's own border, not the shrunk one, so a squeezed corner still shows the
  // whole corner of the picture. A border of 20 in a sprite 100 wide cuts at u = 0.2. The vs fall
  // while the ys rise, as v counts from the picture's top.
  const float us[4] = {0.0f, border.x / size.x, 1.0f - border.z / size.x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - border.y / size.y, border.w / size.y, 0.0f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !image.fillCenter) continue;
      // A zero border or a middle squeezed out leaves a piece with no area.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      auto at = [&](int x, int y) {
        return UiVertex{ToWorld(m, {xs[x], ys[y]}), {us[x], vs[y]}, bytes, clip, shape};
      };
      PushQuad(out, texture, item.worldSpace, at(i, j), at(i + 1, j), at(i + 1, j + 1),
               at(i, j + 1));
    }
}

void UiBuilder::AddText(const UiDrawItem& item, const Text& text, const glm::vec4& tint,
                        UiFrame& out) {
  if (!font_->loaded()) return;
  const float size = text.fontSize();
  if (size <= 0.0f) return;
  const auto chars = text.characters();
  const auto lines = text.lines();
  const Rect& r = item.rect;
  const float across = HorizontalFraction(text.alignment());
  const glm::mat4& m = item.world;
  const glm::vec4 clip = ClipOf(item);
  // Tint and item alpha are folded together once, then applied to every character's vertex colours
  // by Scale.
  const glm::vec4 multiply(tint.x, tint.y, tint.z, tint.w * item.alpha);
  const float ascent = font_->ascent();
  const float descent = font_->descent();

  for (const TextLine& line : lines) {
    const int first = line.firstCharacter;
    // Held to the characters that exist, then trimmed of trailing white space so that alignment
    // goes by the visible text.
    int end = std::min<int>(first + line.characterCount, static_cast<int>(chars.size()));
    while (end > first && IsWhiteSpace(chars[static_cast<size_t>(end - 1)].unicode)) --end;
    if (end <= first) continue;
    // The line's width in the real font; a line wider than its label (and
    // than the label thought) is drawn smaller to stay inside.
    float width = 0.0f;
    // Measured in ems with the same advances and kerning the drawing loop uses; if the two loops
    // differ, aligned text drifts.
    for (int k = first; k < end; ++k) {
      const TextCharacter& c = chars[static_cast<size_t>(k)];
      width += font_->Find(c.unicode, c.bold).advance;
      if (k > first)
        width += font_->Kerning(chars[static_cast<size_t>(k - 1)].unicode, c.unicode, c.bold);
    }
    width *= size;
    // Text 125 wide with a limit of 100 gets scale 0.8, so a size of 20 is drawn at 16.
    const float limit = std::max(r.width, line.width);
    const float scale = width > limit && width > 0.0f ? limit / width : 1.0f;
    const float em = size * scale;
    const TextCharacter& head = chars[static_cast<size_t>(first)];
    const float cellBottom = head.bottomLeft.y;
    const float cellHeight = head.topRight.y - head.bottomLeft.y;
    // Centres the font's ascent plus descent in the line's cell, descent being positive downwards.
    // With 0.9 and 0.3 at 20 pixels in a cell 30 high, 3 are left below and the baseline sits at 3
    // + 6 = 9.
    const float baseline =
        cellBottom + 0.5f * (cellHeight - (ascent + descent) * em) + descent * em;
    // The space left over is shared out by the alignment's fraction: 0 starts at the left edge,
    // 0.5 centres, 1 ends at the right.
    float pen = r.xMin() + (r.width - width * scale) * across;
    for (int k = first; k < end; ++k) {
      const TextCharacter& c = chars[static_cast<size_t>(k)];
      const Glyph& g = font_->Find(c.unicode, c.bold);
      if (k > first)
        pen += font_->Kerning(chars[static_cast<size_t>(k - 1)].unicode, c.unicode, c.bold) * em;
      if (c.isVisible && g.visible) {
        // A glyph's offset and size are in ems from the pen to its lower left corner.
        const float x0 = pen + g.offset.x * em;
        const float y0 = baseline + g.offset.y * em;
        const float x1 = x0 + g.size.x * em;
        const float y1 = y0 + g.size.y * em;
        // The shader subtracts z from its 0.5 threshold: 0.07 moves the edge to 0.43.
        const glm::vec4 shape(static_cast<float>(UiFill::Glyph), 0.0f,
                              g.synthesizedBold ? kSynthesizedBold : 0.0f, 0.0f);
        // Vertex colours are stored lower left, upper left, upper right, lower right.
        PushQuad(out, kFontTexture, item.worldSpace,
                 {ToWorld(m, {x0, y0}),
                  {g.uvMin.x, g.uvMax.y},
                  Scale(c.vertexColors[0], multiply),
                  clip,
                  shape},
                 {ToWorld(m, {x1, y0}),
                  {g.uvMax.x, g.uvMax.y},
                  Scale(c.vertexColors[3], multiply),
                  clip,
                  shape},
                 {ToWorld(m, {x1, y1}),
                  {g.uvMax.x, g.uvMin.y},
                  Scale(c.vertexColors[2], multiply),
                  clip,
                  shape},
                 {ToWorld(m, {x0, y1}),
                  {g.uvMin.x, g.uvMin.y},
                  Scale(c.vertexColors[1], multiply),
                  clip,
                  shape});
        ++out.glyphs;
      }
      // Outside the visibility test: spaces and hidden characters still take their room.
      pen += g.advance * em;
    }
  }
}

}  // namespace engine::render

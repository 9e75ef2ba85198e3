/*
 * Keeps an image's sprite and path in step, reports the sprite's size to layouts, and works out
 * which part of the rectangle shows. Straight fills cut the rectangle; radial ones go through
 * RadialWedge, which turns origin and direction into a centre, a start angle and a sweep.
 * FilledOutline (the shape) and IsFilledAt (the point test) both build on that wedge and have to
 * change together to keep agreeing. Angles are in degrees, counter-clockwise from the right, with
 * y upwards.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-4f;

// fmod keeps the sign of its argument, so a negative remainder is moved up a turn: -90 becomes
// 270, 450 becomes 90.
float Normalize360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d;
}

float AngleOf(glm::vec2 v) {
  return std::atan2(v.y, v.x) * 57.29577951308232f;
}

// Where a ray from `c` (inside the rectangle or on its edge) leaves it.
glm::vec2 Exit(glm::vec2 c, float degrees, const Rect& r) {
  const float rad = degrees * 0.017453292519943295f;
  glm::vec2 d{std::cos(rad), std::sin(rad)};
  // Components this small are rounding left by cos and sin; zeroing them keeps them out of the
  // divisions below.
  if (std::abs(d.x) < 1e-6f) d.x = 0.0f;
  if (std::abs(d.y) < 1e-6f) d.y = 0.0f;
  // The nearest edge ahead wins: from the centre of a 100 by 50 rectangle at 0 degrees only the
  // right edge counts, so t is 50.
  float t = 1e30f;
  if (d.x > 0.0f) t = std::min(t, (r.xMax() - c.x) / d.x);
  if (d.x < 0.0f) t = std::min(t, (r.xMin() - c.x) / d.x);
  if (d.y > 0.0f) t = std::min(t, (r.yMax() - c.y) / d.y);
  if (d.y < 0.0f) t = std::min(t, (r.yMin() - c.y) / d.y);
  if (t > 1e29f || t < 0.0f) t = 0.0f;
  return c + t * d;
}

}  // namespace

void Image::OnCreate() {
  Graphic::OnCreate();
  // A template fills in only the path, so the sprite is looked up here; one already set is kept.
  if (!spritePath_.empty() && !sprite_)
    sprite_ = GetWorld().Service<SpriteAtlases>().FindSprite(spritePath_);
}

float Image::fillAmount() const {
  // Clamped on reading too, because Describe binds the raw field, which bypasses SetFillAmount.
  return std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  sprite_ = std::move(sprite);
  // Built from sprite_, since the argument has been moved from.
  spritePath_ = sprite_ ? sprite_->atlas + "/" + sprite_->name : std::string();
}

bool Image::SetSprite(std::string_view path) {
  if (path.empty()) {
    // The typed null picks the pointer overload, which also empties the path.
    SetSprite(std::shared_ptr<const Sprite>());
    return true;
  }
  auto sprite = GetWorld().Service<SpriteAtlases>().FindSprite(path);
  // Noted before the move below empties the local pointer.
  const bool found = sprite != nullptr;
  sprite_ = std::move(sprite);
  spritePath_ = found ? std::string(path) : std::string();
  return found;
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite_ || !rt) return;
  // At 100 pixels per unit a sprite pixel is one canvas unit; a 64-pixel side at 50 pixels per
  // unit becomes 128.
  const glm::vec2 size = sprite_->size * (100.0f / sprite_->pixelsPerUnit);
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

LayoutSizes Image::GetLayoutSizes(int axis, glm::vec2 /*size*/) const {
  if (!sprite_) return {0.0f, 0.0f, -1.0f};
  const float unit = 100.0f / sprite_->pixelsPerUnit;
  const float preferred = sprite_->size[axis] * unit;
  float minimum = 0.0f;
  // A sliced image asks for at least its two borders: 10 and 10 at 50 pixels per unit give a
  // minimum of 40.
  if (type == ImageType::Sliced)
    minimum = (axis == 0 ? sprite_->border.x + sprite_->border.z
                         : sprite_->border.y + sprite_->border.w) *
              unit;
  return {minimum, preferred, -1.0f};
}

Rect Image::CurrentRect() const {
  const RectTransform* rt = rectTransform();
  return rt ? rt->rect() : Rect{};
}

Image::Wedge Image::RadialWedge(const Rect& r) const {
  // Clamped because it indexes the four-entry tables below.
  const int origin = std::clamp(fillOrigin, 0, 3);
  const float sign = fillClockwise ? -1.0f : 1.0f;
  Wedge w{r.center(), 0.0f, 0.0f, sign};
  switch (fillMethod) {
    case FillMethod::Radial90: {
      const glm::vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
      // The angle from each corner along the middle of its quarter turn. Lower left, clockwise: 45
      // + 45 = 90, straight up the left edge, sweeping down towards 0.
      const float bisector[4] = {45.0f, -45.0f, -135.0f, 135.0f};
      w.center = corners[origin];
      w.startDegrees = bisector[origin] + (fillClockwise ? 45.0f : -45.0f);
      w.sweepDegrees = 90.0f * fillAmount();
      break;
    }
    case FillMethod::Radial180: {
      const glm::vec2 middles[4] = {{r.center().x, r.yMin()},
                                    {r.xMin(), r.center().y},
                                    {r.center().x, r.yMax()},
                                    {r.xMax(), r.center().y}};
      // The direction from each edge into the rectangle; the sweep starts 90 degrees to one side.
      // Bottom, clockwise: 90 + 90 = 180, then over the top towards 0.
      const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
      w.center = middles[origin];
      w.startDegrees = inward[origin] + (fillClockwise ? 90.0f : -90.0f);
      w.sweepDegrees = 180.0f * fillAmount();
      break;
    }
    default: {
      const float start[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
      w.startDegrees = start[origin];
      w.sweepDegrees = 360.0f * fillAmount();
      break;
    }
  }
  return w;
}

// A span too small for the whole outline is left unwritten and gives 0, the same result as an
// empty fill. A radial outline takes up to 7 points.
int Image::FilledOutline(std::span<glm::vec2> out) const {
  const Rect r = CurrentRect();
  auto whole = [&](const Rect& q) {
    if (out.size() < 4) return 0;
    out[0] = q.min();
    out[1] = {q.xMin(), q.yMax()};
    out[2] = q.max();
    out[3] = {q.xMax(), q.yMin()};
    return 4;
  };
  if (type != ImageType::Filled) return whole(r);
  const float amount = fillAmount();
  if (amount <= 0.0f) return 0;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      const float w = r.width * amount;
      return whole(fillOrigin == 1 ? Rect{r.xMax() - w, r.y, w, r.height}
                                   : Rect{r.x, r.y, w, r.height});
    }
    case FillMethod::Vertical: {
      const float h = r.height * amount;
      return whole(fillOrigin == 1 ? Rect{r.x, r.yMax() - h, r.width, h}
                                   : Rect{r.x, r.y, r.width, h});
    }
    default:
      break;
  }
  if (amount >= 1.0f) return whole(r);
  const Wedge w = RadialWedge(r);
  // The centre, where the sweep leaves the rectangle, the corners it passes
  // in order, and where it ends.
  glm::vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
  float offsets[4];
  int count = 0;
  glm::vec2 passed[4];
  // Insertion-sorts the corners by how far along the sweep they lie. For a clockwise half of a
  // full turn from the bottom of a square, the lower left is at 45 and the upper left at 135,
  // while 225 and 315 lie past the sweep of 180.
  for (const auto& corner : corners) {
    const glm::vec2 v = corner - w.center;
    // A quarter turn's centre is itself a corner and has no angle.
    if (glm::dot(v, v) < 1e-8f) continue;
    const float off = Normalize360(w.sign * (AngleOf(v) - w.startDegrees));
    // Corners on the first or last ray are left out, as Exit already yields those points.
    if (off <= kEpsilon || off >= w.sweepDegrees - kEpsilon) continue;
    int at = count++;
    while (at > 0 && offsets[at - 1] > off) {
      offsets[at] = offsets[at - 1];
      passed[at] = passed[at - 1];
      --at;
    }
    offsets[at] = off;
    passed[at] = corner;
  }
  const size_t needed = static_cast<size_t>(count) + 3;
  if (out.size() < needed) return 0;
  size_t n = 0;
  out[n++] = w.center;
  out[n++] = Exit(w.center, w.startDegrees, r);
  for (int i = 0; i < count; ++i) out[n++] = passed[i];
  out[n++] = Exit(w.center, w.startDegrees + w.sign * w.sweepDegrees, r);
  return static_cast<int>(n);
}

bool Image::IsFilledAt(glm::vec2 p) const {
  const Rect r = CurrentRect();
  if (!r.Contains(p)) return false;
  if (type != ImageType::Filled) return true;
  const float amount = fillAmount();
  if (amount <= 0.0f) return false;
  if (amount >= 1.0f) return true;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return fillOrigin == 1 ? p.x >= r.xMax() - r.width * amount
                             : p.x <= r.xMin() + r.width * amount;
    case FillMethod::Vertical:
      return fillOrigin == 1 ? p.y >= r.yMax() - r.height * amount
                             : p.y <= r.yMin() + r.height * amount;
    default:
      break;
  }
  const Wedge w = RadialWedge(r);
  const glm::vec2 v = p - w.center;
  // The centre has no angle to measure, so it shows for any amount above zero.
  if (glm::dot(v, v) < 1e-8f) return true;
  return Normalize360(w.sign * (AngleOf(v) - w.startDegrees)) <= w.sweepDegrees + kEpsilon;
}

}  // namespace engine

/*
 * Computes an element's rectangle from its parent's and keeps it in step with the Transform's
 * local position. The public setters first fold in moves made to the Transform since the last
 * write, then change their value and write the position back; those that can alter the size or the
 * pivot also have the children follow. Folding relies on writtenLocal_, writtenParent_ and
 * hasWritten_, which are recorded together at each write. Sizes are not stored: rect() works them
 * out up the chain of parents.
 */
#include "engine/ui/RectTransform.h"

#include <typeinfo>

#include <glm/matrix.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiService.h"

namespace engine {

// Reads the position through anchoredPosition(), so a Transform move not yet folded in is copied
// too. The written state and the slots keep their defaults, since they belong to the other object.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition()),
      sizeDelta_(other.sizeDelta_) {}

RectTransform* RectTransform::Of(const GameObject& object) {
  // The type is final, so comparing type ids finds it without a cast.
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c);
  }
  return nullptr;
}

RectTransform* RectTransform::parentRect() const {
  const GameObject* parent = GetGameObject().GetParent();
  return parent ? Of(*parent) : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Goes on to the top instead of stopping at the first canvas, so an outer canvas replaces a
  // nested one.
  for (const GameObject* o = &GetGameObject(); o; o = o->GetParent()) {
    const RectTransform* rt = Of(*o);
    if (rt && rt->slots_.canvas) found = rt->slots_.canvas;
  }
  return found;
}

void RectTransform::OnEnable() {
  GameObject& object = GetGameObject();
  for (int i = 0; i < object.ComponentCount(); ++i) {
    Component* c = object.GetComponentAt(i);
    if (c == this || !c->IsActiveAndEnabled()) continue;
    if (auto* b = dynamic_cast<UiBehaviour*>(c)) b->Attach(slots_, true);
  }
  WriteLocalPosition();
  GetWorld().Service<UiService>().MarkStructureChanged();
}

void RectTransform::OnDisable() {
  slots_ = {};
  GetWorld().Service<UiService>().MarkStructureChanged();
}

glm::vec2 RectTransform::anchoredPosition() const {
  return FoldedPosition();
}

glm::vec2 RectTransform::offsetMin() const {
  return anchoredPosition() - sizeDelta_ * pivot_;
}

glm::vec2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_);
}

// With anchored x 20, last written x 100 and the Transform now at x 130, the result is 20 + (130 -
// 100) = 50.
glm::vec2 RectTransform::FoldedPosition() const {
  if (!hasWritten_) return anchoredPosition_;
  const glm::vec2 local(GetTransform().localPosition());
  const GameObject* parent = GetGameObject().GetParent();
  if (writtenParent_.Get() != parent) {
    // Moved to another parent (keeping its world place, or not): measured
    // afresh from the new parent's rectangle.
    const RectTransform* p = parent ? Of(*parent) : nullptr;
    // The inverse of the sum in WriteLocalPosition, so writing the result back leaves the element
    // in place.
    return p ? local - Reference(p->rect()) : local;
  }
  return anchoredPosition_ + (local - writtenLocal_);
}

// Afterwards writtenLocal_ matches the Transform, so a second call adds nothing.
void RectTransform::Fold() {
  if (!hasWritten_) return;
  anchoredPosition_ = FoldedPosition();
  writtenLocal_ = glm::vec2(GetTransform().localPosition());
  if (GameObject* parent = GetGameObject().GetParent(); writtenParent_.Get() != parent)
    writtenParent_ = parent;
}

// For a parent from x -200 to 200 and anchors 0.25 and 0.75, pivot 0 gives -200 + 400 * 0.25 =
// -100 and pivot 0.5 gives 0.
glm::vec2 RectTransform::Reference(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::WriteLocalPosition() {
  const RectTransform* parent = parentRect();
  if (parent) {
    WriteLocalPosition(parent->rect());
    return;
  }
  Fold();
  Transform& t = GetTransform();
  const glm::vec3 local = t.localPosition();
  if (!hasWritten_) {
    // A root's place is its Transform's.
    anchoredPosition_ = glm::vec2(local);
  } else {
    t.SetLocalPosition({anchoredPosition_, local.z});
  }
  writtenLocal_ = anchoredPosition_;
  writtenParent_ = GetGameObject().GetParent();
  hasWritten_ = true;
}

void RectTransform::WriteLocalPosition(const Rect& parentRect) {
  Fold();
  const glm::vec2 xy = Reference(parentRect) + anchoredPosition_;
  Transform& t = GetTransform();
  const glm::vec3 local = t.localPosition();
  if (local.x != xy.x || local.y != xy.y) t.SetLocalPosition({xy, local.z});
  writtenLocal_ = xy;
  if (GameObject* parent = GetGameObject().GetParent(); writtenParent_.Get() != parent)
    writtenParent_ = parent;
  hasWritten_ = true;
}

// The descent stops at a child without a rectangle; nothing below that child is reached.
void RectTransform::ApplyToChildren() {
  const Rect r = rect();
  const GameObject& object = GetGameObject();
  for (int i = 0; i < object.ChildCount(); ++i) {
    if (RectTransform* child = Of(*object.GetChild(i))) {
      child->WriteLocalPosition(r);
      child->ApplyToChildren();
    }
  }
}

// Folds before the change because, after a reparenting, the position is measured with the anchors.
// anchoredPosition_ and sizeDelta_ keep their values, so the element itself moves or resizes.
void RectTransform::SetAnchorMin(glm::vec2 value) {
  Fold();
  anchorMin_ = value;
  WriteLocalPosition();
  ApplyToChildren();
}

void RectTransform::SetAnchorMax(glm::vec2 value) {
  Fold();
  anchorMax_ = value;
  WriteLocalPosition();
  ApplyToChildren();
}

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  Fold();
  anchorMin_ = min;
  anchorMax_ = max;
  WriteLocalPosition();
  ApplyToChildren();
}

void RectTransform::SetPivot(glm::vec2 value) {
  Fold();
  pivot_ = value;
  WriteLocalPosition();
  ApplyToChildren();
}

void RectTransform::SetSizeDelta(glm::vec2 value) {
  Fold();
  sizeDelta_ = value;
  WriteLocalPosition();
  ApplyToChildren();
}

// The children need no update: they are placed in this element's own space, which depends on its
// size and pivot, not its position.
void RectTransform::SetAnchoredPosition(glm::vec2 value) {
  Fold();
  anchoredPosition_ = value;
  if (!hasWritten_ && !parentRect()) hasWritten_ = true;  // a root: the value wins
  WriteLocalPosition();
}

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0, going from -50 to -30 gives size 80 and position 10, so the far side stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
  Fold();
  const glm::vec2 offset = value - (anchoredPosition_ - sizeDelta_ * pivot_);
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (glm::vec2(1.0f) - pivot_);
  WriteLocalPosition();
  ApplyToChildren();
}

// The mirror case: the size grows by the offset, and the position moves by its pivot share to hold
// the lower-left corner.
void RectTransform::SetOffsetMax(glm::vec2 value) {
  Fold();
  const glm::vec2 offset = value - (anchoredPosition_ + sizeDelta_ * (glm::vec2(1.0f) - pivot_));
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  WriteLocalPosition();
  ApplyToChildren();
}

// With a parent 400 wide and anchors 0.25 and 0.75 the span is 200, so a size of 300 needs a
// sizeDelta of 100.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const int a = static_cast<int>(axis);
  const RectTransform* parent = parentRect();
  const float parentSize = parent ? parent->rect().size()[a] : 0.0f;
  glm::vec2 delta = sizeDelta_;
  delta[a] = size - parentSize * (anchorMax_[a] - anchorMin_[a]);
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const int axis = (edge == RectEdge::Top || edge == RectEdge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == RectEdge::Top || edge == RectEdge::Right;
  Fold();
  const float anchor = fromEnd ? 1.0f : 0.0f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // From the right edge with inset 10, size 100 and pivot 0.5 this is -10 - 50 = -60: the pivot
  // lies 60 inside the edge, the right side 10.
  anchoredPosition_[axis] =
      fromEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
  WriteLocalPosition();
  ApplyToChildren();
}

// Neither folds nor writes, so the caller must have WriteLocalPosition run later. A Transform move
// still pending by then is added to `position`.
void RectTransform::SetAlongAxisRaw(int axis, float anchor, float size, float position) {
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  anchoredPosition_[axis] = position;
}

// Recurses through the parents until one has no rectangle, so the cost grows with depth.
Rect RectTransform::rect() const {
  glm::vec2 size = sizeDelta_;
  if (const RectTransform* parent = parentRect())
    size += parent->rect().size() * (anchorMax_ - anchorMin_);
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(std::array<glm::vec3, 4>& corners) const {
  const Rect r = rect();
  corners[0] = {r.xMin(), r.yMin(), 0.0f};
  corners[1] = {r.xMin(), r.yMax(), 0.0f};
  corners[2] = {r.xMax(), r.yMax(), 0.0f};
  corners[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(std::array<glm::vec3, 4>& corners) const {
  GetLocalCorners(corners);
  const glm::mat4 m = GetTransform().LocalToWorldMatrix();
  for (auto& c : corners) c = glm::vec3(m * glm::vec4(c, 1.0f));
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        glm::vec2& localPoint) {
  if (const Canvas* canvas = rect.rootCanvas(); canvas && !canvas->isScreenSpace()) return false;
  const glm::mat4 inverse = rect.GetTransform().WorldToLocalMatrix();
  // The point has w 1 and the direction w 0, so the matrix's translation shifts only the point.
  const glm::vec4 origin = inverse * glm::vec4(screenPoint, 0.0f, 1.0f);
  const glm::vec4 direction = inverse * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
  if (std::abs(direction.z) < 1e-6f) return false;
  // Finds where the line through the screen point meets local z 0. On the false returns above,
  // localPoint is left unwritten.
  const float t = -origin.z / direction.z;
  localPoint = glm::vec2(origin) + t * glm::vec2(direction);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint) {
  glm::vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) &&
         rect.rect().Contains(local);
}

Rect GetScreenRect(const RectTransform& rect) {
  std::array<glm::vec3, 4> corners;
  rect.GetWorldCorners(corners);
  glm::vec2 lo(corners[0]);
  glm::vec2 hi(corners[0]);
  // Rotation can put any corner at an extreme, so all of them are compared.
  for (const auto& c : corners) {
    lo = glm::min(lo, glm::vec2(c));
    hi = glm::max(hi, glm::vec2(c));
  }
  return Rect::MinMax(lo, hi);
}

}  // namespace engine

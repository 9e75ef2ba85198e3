#pragma once
// The rectangle of an interface element, placed in its parent's rectangle.
//
// Anchors are fractions of the parent's rectangle (0, 0 its lower-left
// corner, 1, 1 its upper-right). When both anchors of an axis are equal the
// element has a fixed size on that axis (sizeDelta); when they differ it
// stretches with the parent, sizeDelta being what it adds to the span
// between the anchors. The pivot is the point of the element (in fractions
// of its own size) that the anchored position places, measured from the
// pivot-weighted point between the anchors:
//
//   size           = parentSize * (anchorMax - anchorMin) + sizeDelta
//   reference      = parentRect.min + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot)
//   localPosition  = reference + anchoredPosition       (x and y; z is left alone)
//   rect()         = (-pivot * size, size)              (in the element's own space)
//
// The element's Transform is the one truth about where it is: the rectangle
// writes its local position, and a move made to the Transform directly (a
// tween, a reparenting that keeps the world position) shifts the anchored
// position by the same amount. Scale and rotation are the Transform's own.
//
// A rectangle whose parent has none (the root of a canvas, a world-space
// bar under an enemy) has the size sizeDelta, and its position is its
// Transform's: anchoredPosition reads and writes the local position there.
// On screen-space canvases the world coordinates of every element are screen
// pixels (origin bottom left), so GetWorldCorners gives screen positions.

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;

enum class RectAxis : std::int32_t { Horizontal = 0, Vertical = 1 };
enum class RectEdge : std::int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)
  RectTransform() = default;
  // A copy keeps the layout values (its anchored position wins over its
  // Transform's when it is first placed); it links to its own object's
  // components.
  RectTransform(const RectTransform& other);

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  // The lower-left and upper-right corners relative to their anchors.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;

  void SetAnchorMin(glm::vec2 value);
  void SetAnchorMax(glm::vec2 value);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 value);
  void SetSizeDelta(glm::vec2 value);
  void SetAnchoredPosition(glm::vec2 value);
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);
  // Gives the element `size` on one axis, whatever its anchors.
  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Pins one side of the element `inset` units from that edge of the
  // parent, with `size` along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // The rectangle in the element's own space (the pivot at the origin).
  Rect rect() const;
  // The corners in the element's own space and in world space, in the
  // order lower left, upper left, upper right, lower right.
  void GetLocalCorners(std::array<glm::vec3, 4>& corners) const;
  void GetWorldCorners(std::array<glm::vec3, 4>& corners) const;

  // The parent's rectangle component, or nullptr.
  RectTransform* parentRect() const;
  // The outermost enabled canvas above (or on) this element, or nullptr.
  Canvas* rootCanvas() const;

  // The rectangle component of an object, or nullptr.
  static RectTransform* Of(const GameObject& object);

  template <typename F>
  static void Describe(F& f) {
    f.Add("anchorMin", &RectTransform::anchorMin_);
    f.Add("anchorMax", &RectTransform::anchorMax_);
    f.Add("pivot", &RectTransform::pivot_);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition_);
    f.Add("sizeDelta", &RectTransform::sizeDelta_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UiBehaviour;
  friend class UiService;
  friend class LayoutGroup;
  friend class Canvas;

  // Takes in a move made to the Transform since the last write.
  void Fold();
  // The anchored position with such a move taken in.
  glm::vec2 FoldedPosition() const;
  glm::vec2 Reference(const Rect& parentRect) const;
  // Writes the local position from the parent's rectangle.
  void WriteLocalPosition();
  void WriteLocalPosition(const Rect& parentRect);
  // After a change of this rectangle, its children follow.
  void ApplyToChildren();
  // Layout writes, without moving anything yet (the layout pass writes the
  // positions once at its end).
  void SetAlongAxisRaw(int axis, float anchor, float size, float position);
  void SetSizeDeltaRaw(glm::vec2 value) { sizeDelta_ = value; }

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 anchoredPosition_{0.0f};
  glm::vec2 sizeDelta_{100.0f};
  glm::vec2 writtenLocal_{0.0f};      // the local x, y last written to the Transform
  Handle<GameObject> writtenParent_;  // the parent it was written under
  bool hasWritten_ = false;
  detail::UiSlots slots_;
};

// The point of the rectangle's plane under a screen point, in the
// rectangle's own space. False for elements of world-space canvases (they
// need a camera) and when the plane is seen edge on.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, glm::vec2 screenPoint,
                                        glm::vec2& localPoint);
// Whether a screen point lies on the element (edges included).
bool RectangleContainsScreenPoint(const RectTransform& rect, glm::vec2 screenPoint);
// The screen-aligned bounds of the element's corners (screen-space canvases).
Rect GetScreenRect(const RectTransform& rect);

}  // namespace engine

#pragma once
// Layout groups place their children (the active ones not marked
// ignoreLayout) inside their own rectangle, less the padding.
//
// Horizontal and vertical groups put the children in a row or a column,
// `spacing` apart, from the left or from the top. With control of the child
// size on an axis the group sets each child's size from what it asks (see
// LayoutElement.h), else it keeps the child's size; with force expand the
// children share the room left over (each counts as flexible 1 at least).
// childAlignment places the whole row or column, and each child across it,
// when they need less room than there is.
//
// Grid groups put the children in cells of cellSize, `spacing` apart,
// filling rows first (startAxis Horizontal) or columns first, from the
// corner startCorner, with as many columns as fit (or constraintCount
// columns or rows).
//
// The layout pass runs once per frame (and on UiService::UpdateLayout), so a
// group's children move in the frame after they change. The group takes
// over the children's anchors (upper left), sizes and positions on the
// axes it controls.

#include <cstdint>
#include <span>

#include <glm/vec2.hpp>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }

  template <typename F>
  static void Describe(F& f) {
    f.Add("left", &RectOffset::left);
    f.Add("right", &RectOffset::right);
    f.Add("top", &RectOffset::top);
    f.Add("bottom", &RectOffset::bottom);
  }
};

// One child as the layout pass sees it.
struct LayoutChild {
  RectTransform* rect = nullptr;
  LayoutSizes sizes[2];  // what it asks, per axis
  glm::vec2 size{0.0f};  // its current size
};

class LayoutGroup : public UiBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // What the group needs on `axis` for these children, at its size `size`.
  virtual LayoutSizes CalculateLayout(int axis, std::span<const LayoutChild> children,
                                      glm::vec2 size) const = 0;
  // Places the children on `axis` inside the group's size.
  virtual void SetLayout(int axis, std::span<const LayoutChild> children, glm::vec2 size) const = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("padding", &LayoutGroup::padding);
    f.Add("childAlignment", &LayoutGroup::childAlignment);
  }

 protected:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup&) = default;
  void Attach(detail::UiSlots& slots, bool attach) override;

  // 0 at the start of the axis (left, top) to 1 at its end.
  float AlignmentOnAxis(int axis) const;
  // Where a block of that size starts so that the alignment places it.
  float StartOffset(int axis, float requiredSpaceWithoutPadding, glm::vec2 size) const;
  // Pins the child `position` from the left (axis 0) or the top (axis 1),
  // with `childSize` along that axis.
  static void SetChildAlongAxis(RectTransform& child, int axis, float position, float childSize);
  // Gives the child `childSize` on `axis`, anchored to that axis's start
  // (left or top), leaving its anchored position as it is.
  static void SetChildSize(RectTransform& child, int axis, float childSize);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  LayoutSizes CalculateLayout(int axis, std::span<const LayoutChild> children,
                              glm::vec2 size) const override;
  void SetLayout(int axis, std::span<const LayoutChild> children, glm::vec2 size) const override;

  template <typename F>
  static void Describe(F& f) {
    LayoutGroup::Describe(f);
    f.Add("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    f.Add("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    f.Add("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    f.Add("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    f.Add("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
  }

 protected:
  HorizontalOrVerticalLayoutGroup() = default;
  HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;
  virtual bool isVertical() const = 0;

 private:
  LayoutSizes ChildSizes(const LayoutChild& child, int axis) const;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
  template <typename F>
  static void Describe(F& f) {
    HorizontalOrVerticalLayoutGroup::Describe(f);
  }

 protected:
  bool isVertical() const override { return false; }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
  template <typename F>
  static void Describe(F& f) {
    HorizontalOrVerticalLayoutGroup::Describe(f);
  }

 protected:
  bool isVertical() const override { return true; }
};

enum class GridCorner : std::int32_t {
  UpperLeft = 0,
  UpperRight = 1,
  LowerLeft = 2,
  LowerRight = 3
};
enum class GridAxis : std::int32_t { Horizontal = 0, Vertical = 1 };
enum class GridConstraint : std::int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup final : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup)

  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  LayoutSizes CalculateLayout(int axis, std::span<const LayoutChild> children,
                              glm::vec2 size) const override;
  void SetLayout(int axis, std::span<const LayoutChild> children, glm::vec2 size) const override;

  template <typename F>
  static void Describe(F& f) {
    LayoutGroup::Describe(f);
    f.Add("startCorner", &GridLayoutGroup::startCorner);
    f.Add("startAxis", &GridLayoutGroup::startAxis);
    f.Add("cellSize", &GridLayoutGroup::cellSize);
    f.Add("spacing", &GridLayoutGroup::spacing);
    f.Add("constraint", &GridLayoutGroup::constraint);
    f.Add("constraintCount", &GridLayoutGroup::constraintCount);
  }

 private:
  int CellsThatFit(int axis, float available) const;
};

}  // namespace engine

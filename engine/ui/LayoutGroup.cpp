/*
 * Measures and places the children of rows, columns and grids, one axis per call. CalculateLayout
 * sums up what the children need into sizes for the group itself; SetLayout turns the group's
 * actual size into child rectangles. Rows and columns use ChildSizes in both, so measuring and
 * placing agree. The grid only sizes its cells in the horizontal step and positions them in the
 * vertical one, when both dimensions are needed. Positions count from the upper-left corner, y
 * downwards, until SetChildAlongAxis converts them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.layoutGroup, this, attach);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  return axis == 0 ? HorizontalFraction(childAlignment) : VerticalFractionFromTop(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, glm::vec2 size) const {
  const float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // The space left over is split by the alignment's fraction. Width 300, padding 10 and 10, 180
  // required: the surplus is 100, so a fraction of 0.5 starts the children at 10 + 50 = 60. A
  // negative surplus moves the start back instead.
  const float surplus = size[axis] - (requiredSpaceWithoutPadding + pad);
  return static_cast<float>(axis == 0 ? padding.left : padding.top) +
         surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position,
                                    float childSize) {
  // Anchored to the upper-left corner: x grows to the right, y downwards.
  const glm::vec2 pivot = child.pivot();
  // The anchored position is the pivot's, so the pivot's share of the size is added. Position 20,
  // size 100 and pivot 0.5 give 70 across, and -70 on the vertical axis, where up is positive.
  if (axis == 0)
    child.SetAlongAxisRaw(0, 0.0f, childSize, position + childSize * pivot.x);
  else
    child.SetAlongAxisRaw(1, 1.0f, childSize, -position - childSize * (1.0f - pivot.y));
}

void LayoutGroup::SetChildSize(RectTransform& child, int axis, float childSize) {
  // Uses the same anchors as SetChildAlongAxis but passes the current anchored position through.
  child.SetAlongAxisRaw(axis, axis == 0 ? 0.0f : 1.0f, childSize, child.anchoredPosition()[axis]);
}

// ---- horizontal and vertical ------------------------------------------------

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const LayoutChild& child, int axis) const {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  // A child whose size the group doesn't control counts with its current size as both minimum and
  // preferred.
  if (!control) {
    s.min = child.size[axis];
    s.preferred = s.min;
    s.flexible = 0.0f;
  } else {
    s = child.sizes[axis];
  }
  // Force expand gives a share of at least 1 on uncontrolled axes too; there only the cell grows,
  // since SetLayout keeps the child's own size.
  if (expand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalculateLayout(int axis,
                                                             std::span<const LayoutChild> children,
                                                             glm::vec2 /*size*/) const {
  const float combinedPadding =
      static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // True across the direction the children line up in: the height of a row or the width of a
  // column. There the largest child decides, while along the line sizes add up.
  const bool alongOtherAxis = isVertical() != (axis == 1);
  LayoutSizes total{combinedPadding, combinedPadding, 0.0f};
  for (const auto& child : children) {
    const LayoutSizes s = ChildSizes(child, axis);
    if (alongOtherAxis) {
      total.min = std::max(s.min + combinedPadding, total.min);
      total.preferred = std::max(s.preferred + combinedPadding, total.preferred);
      total.flexible = std::max(s.flexible, total.flexible);
    } else {
      total.min += s.min + spacing;
      total.preferred += s.preferred + spacing;
      total.flexible += s.flexible;
    }
  }
  // The loop added a spacing after each child, so the last one is taken back. Three children of
  // 50, spacing 10, padding 5 and 5: 10 + 180 - 10 = 180.
  if (!alongOtherAxis && !children.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  // SetLayout divides by preferred minus minimum, so that difference must not be negative.
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis, std::span<const LayoutChild> children,
                                                glm::vec2 size) const {
  const float available = size[axis];
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical() != (axis == 1);
  const float innerSize =
      available - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

  if (alongOtherAxis) {
    for (const auto& child : children) {
      const LayoutSizes s = ChildSizes(child, axis);
      // A flexible child may fill the inner size, another stops at its preferred one: with inner
      // size 100, minimum 20 and preferred 60 it gets 60, or 100 when flexible.
      const float required =
          std::clamp(innerSize, s.min, s.flexible > 0.0f ? available : s.preferred);
      const float start = StartOffset(axis, required, size);
      if (control) {
        SetChildAlongAxis(*child.rect, axis, start, required);
      } else {
        // The child keeps its size and is aligned inside its cell: 40 in a cell of 100 at a
        // fraction of 0.5 starts 30 further in.
        const float offsetInCell = (required - child.size[axis]) * alignment;
        SetChildAlongAxis(*child.rect, axis, start + offsetInCell, child.size[axis]);
      }
    }
    return;
  }

  const LayoutSizes total = CalculateLayout(axis, children, size);
  float position = static_cast<float>(axis == 0 ? padding.left : padding.top);
  float flexibleMultiplier = 0.0f;
  const float surplus = available - total.preferred;
  // Room beyond the preferred sizes shifts the whole line by the alignment when no child is
  // flexible, and is otherwise shared by weight: a surplus of 90 with weights 1 and 2 gives 30 and
  // 60.
  if (surplus > 0.0f) {
    // total.preferred includes the padding, which StartOffset adds itself, so it is taken off
    // first.
    if (total.flexible == 0.0f)
      position = StartOffset(axis,
                             total.preferred - static_cast<float>(axis == 0 ? padding.horizontal()
                                                                            : padding.vertical()),
                             size);
    else if (total.flexible > 0.0f)
      flexibleMultiplier = surplus / total.flexible;
  }
  float minToPreferred = 0.0f;
  // Short of the preferred total, children grow in step: totals of 100 and 200 in a space of 150
  // give 0.5, so a child of 40 to 80 gets 60. Below the minimum total the factor stays 0 and the
  // children overflow rather than shrink. Equal totals skip a division by zero.
  if (total.min != total.preferred)
    minToPreferred =
        std::clamp((available - total.min) / (total.preferred - total.min), 0.0f, 1.0f);

  for (const auto& child : children) {
    const LayoutSizes s = ChildSizes(child, axis);
    const float childSize =
        s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child.rect, axis, position, childSize);
    } else {
      const float offsetInCell = (childSize - child.size[axis]) * alignment;
      SetChildAlongAxis(*child.rect, axis, position + offsetInCell, child.size[axis]);
    }
    // Advances by the cell, not by the child's own size, so an uncontrolled child doesn't shift
    // those after it.
    position += childSize + spacing;
  }
}

// ---- grid --------------------------------------------------------------------

int GridLayoutGroup::CellsThatFit(int axis, float available) const {
  const float step = cellSize[axis] + spacing[axis];
  // Cells without a positive step would fit endlessly. INT_MAX stands for that, and the
  // rounding-up divisions test for it first, because adding to it would overflow.
  if (step <= 0.0f) return INT_MAX;
  const float inner =
      available - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // One spacing is added because n cells have n - 1 gaps: inner size 320, cells of 100 and spacing
  // 10 give 330 / 110 = 3. The 0.001 absorbs rounding, and a group too small for one cell still
  // counts one.
  return std::max(1, static_cast<int>(std::floor((inner + spacing[axis] + 0.001f) / step)));
}

LayoutSizes GridLayoutGroup::CalculateLayout(int axis, std::span<const LayoutChild> children,
                                             glm::vec2 size) const {
  const int n = static_cast<int>(children.size());
  const int count = std::max(constraintCount, 1);
  auto span = [&](int cells, int a) {
    return static_cast<float>(a == 0 ? padding.horizontal() : padding.vertical()) +
           (cellSize[a] + spacing[a]) * static_cast<float>(cells) - spacing[a];
  };
  if (axis == 0) {
    int minColumns = 1;
    int preferredColumns = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
      minColumns = preferredColumns = count;
    } else if (constraint == GridConstraint::FixedRowCount) {
      // Rounds up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
      minColumns = preferredColumns = (n + count - 1) / count;
    } else {
      // Prefers a roughly square grid, 4 columns for 10 children, but accepts a single column as
      // its minimum.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    }
    return {span(minColumns, 0), span(std::max(preferredColumns, minColumns), 0), -1.0f};
  }
  int minRows = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    minRows = (n + count - 1) / count;
  } else if (constraint == GridConstraint::FixedRowCount) {
    minRows = count;
  } else {
    // The row count follows from the columns that fit, so the width must be settled before the
    // height is measured.
    const int columns = CellsThatFit(0, size.x);
    minRows = columns == INT_MAX ? 1 : (n + columns - 1) / columns;
  }
  const float rows = span(minRows, 1);
  return {rows, rows, -1.0f};
}

void GridLayoutGroup::SetLayout(int axis, std::span<const LayoutChild> children,
                                glm::vec2 size) const {
  if (axis == 0) {
    // The horizontal step only sizes the cells; positions need both sizes.
    for (const auto& child : children) {
      SetChildSize(*child.rect, 0, cellSize.x);
      SetChildSize(*child.rect, 1, cellSize.y);
    }
    return;
  }
  const int n = static_cast<int>(children.size());
  // Besides saving work, this keeps the clamps below valid, whose lower bound of 1 must not exceed
  // n.
  if (n == 0) return;
  const int count = std::max(constraintCount, 1);
  int cellsX = 1;
  int cellsY = 1;
  if (constraint == GridConstraint::FixedColumnCount) {
    cellsX = count;
    if (n > cellsX) cellsY = (n + cellsX - 1) / cellsX;
  } else if (constraint == GridConstraint::FixedRowCount) {
    cellsY = count;
    if (n > cellsY) cellsX = (n + cellsY - 1) / cellsY;
  } else {
    cellsX = CellsThatFit(0, size.x);
    cellsY = CellsThatFit(1, size.y);
  }
  // The corner's number splits into a horizontal and a vertical part; a 1 in either mirrors the
  // cells on that axis.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis = 0;
  int actualX = 0;
  int actualY = 0;
  auto ceilDiv = [](int a, int b) { return b == INT_MAX ? 1 : (a + b - 1) / b; };
  // The used counts are cut down to the children, so that alignment moves only the occupied block:
  // 5 children where 3 by 4 cells fit, filled by rows, use 3 columns and 2 rows.
  if (startAxis == GridAxis::Horizontal) {
    perMainAxis = cellsX;
    actualX = std::clamp(cellsX, 1, n);
    actualY = std::clamp(cellsY, 1, ceilDiv(n, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, n);
    actualX = std::clamp(cellsX, 1, ceilDiv(n, perMainAxis));
  }
  const glm::vec2 required{
      static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
      static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  const glm::vec2 start{StartOffset(0, required.x, size), StartOffset(1, required.y, size)};
  for (int i = 0; i < n; ++i) {
    int x = 0;
    int y = 0;
    if (startAxis == GridAxis::Horizontal) {
      x = i % perMainAxis;
      y = i / perMainAxis;
    } else {
      x = i / perMainAxis;
      y = i % perMainAxis;
    }
    // Mirrors within the occupied block: with 3 columns, x 0 becomes 2, so an incomplete row keeps
    // to the start corner's side.
    if (cornerX == 1) x = actualX - 1 - x;
    if (cornerY == 1) y = actualY - 1 - y;
    RectTransform& rect = *children[static_cast<size_t>(i)].rect;
    SetChildAlongAxis(rect, 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x),
                      cellSize.x);
    SetChildAlongAxis(rect, 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y),
                      cellSize.y);
  }
}

}  // namespace engine

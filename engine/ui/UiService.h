#pragma once
// The interface of a world: the screen, the canvases, the layout pass, the
// draw list and the ray casts that find what lies under a screen point.
//
// The layout pass (UpdateLayout) runs in the render phase of every frame,
// in the input phase before touches are routed when anything changed since
// (see UpdateLayoutIfStale), at once when the screen size changes, and
// whenever a caller needs rectangles that layout groups and fitters decide
// (after filling a list, say). It sizes
// root canvases to the screen, runs fitters and layout groups, writes every
// element's position, and records for each graphic what the renderer needs.
// Once warm it allocates nothing. An object without a RectTransform ends a
// widget tree: nothing below it is laid out, drawn or touched.
//
// The screen is 1080 x 1920 pixels until set; the window (or a test) sets
// the real size. The safe area (the part free of notches) is the whole
// screen unless set, and goes back to the whole screen when the size changes.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// One graphic to draw, in drawing order.
struct UiDrawItem {
  const Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;  // its root canvas
  glm::mat4 world{1.0f};           // element space to world (screen pixels on screen canvases)
  Rect rect;                       // the element's rectangle in its own space
  float alpha = 1.0f;              // the opacity groups above it, multiplied
  bool clipped = false;            // whether clip applies
  Rect clip;                       // screen-aligned clipping rectangle
  int sortingOrder = 0;
  int hierarchyOrder = 0;  // position in the canvas trees, for equal sorting orders
  bool worldSpace = false;
  bool blocksRaycasts = true;  // no opacity group above lets touches through
};

class UiService final : public WorldService {
 public:
  explicit UiService(World& world);
  ~UiService() override;

  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 1920;

  // Sizes below 1 pixel count as 1. Lays the interface out at once.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  glm::vec2 screenSize() const {
    return {static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
  }
  void SetSafeArea(const Rect& pixels) { safeArea_ = pixels; }
  const Rect& safeArea() const { return safeArea_; }

  void UpdateLayout();
  // The input phase's pass: runs UpdateLayout unless the render phase of the
  // frame before laid out the same tree (all game code runs inside frames,
  // so nothing has moved since; objects enabled, disabled or destroyed
  // since count as a change). Changes made between frames from outside the
  // frame loop need an UpdateLayout call to reach touches at once.
  void UpdateLayoutIfStale();

  // The top-most graphic under a screen point that takes touches, or
  // nullptr: canvases by sorting order, then drawing order; only enabled
  // graphics with raycastTarget on active objects, inside every clipping
  // mask above them, under no opacity group that lets touches through.
  GameObject* Raycast(glm::vec2 screenPoint, RaycastResult* result = nullptr);
  // Every such graphic, top-most first; writes at most results.size() and
  // returns how many it wrote.
  int RaycastAll(glm::vec2 screenPoint, std::span<RaycastResult> results);

  // The graphics of the last layout pass, bottom first (laid out again first
  // when objects were enabled, disabled or destroyed since, so that no item
  // names a graphic that is gone).
  std::span<const UiDrawItem> drawList();
  int canvasCount() const { return static_cast<int>(canvases_.size()); }

 private:
  friend class Canvas;
  friend class RectTransform;
  friend class UiBehaviour;

  struct Node {
    RectTransform* rect = nullptr;
    GameObject* object = nullptr;
    detail::UiSlots slots;
    const Canvas* canvas = nullptr;  // root canvas
    int parent = -1;
    int firstChild = -1;
    int lastChild = -1;
    int nextSibling = -1;
    int sortingOrder = 0;
    bool worldSpace = false;
    glm::vec2 size{0.0f};
    Rect localRect;
    LayoutSizes layout[2];
    glm::mat4 world{1.0f};
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
  };

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void MarkStructureChanged() { structureChanged_ = true; }

  void BuildNodes();
  void Visit(GameObject& object, int parent, const Canvas* canvas, int sortingOrder,
             bool worldSpace);
  float SizeFromParent(const Node& node, int axis) const;
  void GatherChildren(int node);
  void ComputeLayoutSizes(int node, int axis);
  void ApplyLayout(int node, int axis);
  void WriteNode(int node);
  void BuildDrawList();
  bool Hits(const UiDrawItem& item, glm::vec2 screenPoint) const;

  World* world_;
  int hook_ = 0;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  Rect safeArea_{0.0f, 0.0f, static_cast<float>(kDefaultScreenWidth),
                 static_cast<float>(kDefaultScreenHeight)};
  std::vector<Canvas*> canvases_;
  int nextRank_ = 0;
  bool structureChanged_ = true;
  bool inLayout_ = false;
  bool freshFromRender_ = false;  // the last pass was a render phase's
  std::uint64_t renderPassFrame_ = 0;

  std::vector<Canvas*> roots_;
  std::vector<Node> nodes_;
  std::vector<LayoutChild> children_;
  std::vector<UiDrawItem> drawList_;
};

}  // namespace engine

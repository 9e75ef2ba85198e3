/*
 * Lays out a world's canvas trees, then answers from the result what to draw and what lies under a
 * point. A pass flattens the active trees into nodes_, parents ahead of their children, so a
 * backward loop meets children first and a forward loop meets parents first. Sizes are settled one
 * axis at a time, then positions, opacity and clipping are written and the draw list is copied out
 * of the nodes. Ray casts walk that list from its end instead of the object tree. Adding or
 * removing a canvas sets structureChanged_, which makes the next reader run a new pass before it
 * uses the list's pointers.
 */
#include "engine/ui/UiService.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Scale applies to a point first, then rotation, then translation: with scale 2, no rotation and
// position (10, 0), the point (1, 0) lands on (12, 0).
glm::mat4 LocalMatrix(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), t.localPosition());
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

// Takes the larger of each figure a provider offers (negative: none).
void Merge(LayoutSizes& into, const LayoutSizes& offer) {
  into.min = std::max(into.min, offer.min);
  into.preferred = std::max(into.preferred, offer.preferred);
  into.flexible = std::max(into.flexible, offer.flexible);
}

}  // namespace

UiService::UiService(World& world) : world_(&world) {
  canvases_.reserve(16);
  roots_.reserve(16);
  nodes_.reserve(256);
  children_.reserve(64);
  drawList_.reserve(256);
  hook_ = world.AddHook(FramePhase::Render, [this] {
    UpdateLayout();
    // Set after the pass, because UpdateLayout clears the flag; a pass run by another caller
    // therefore leaves it false.
    freshFromRender_ = true;
    renderPassFrame_ = world_->GetTime().frameCount;
  });
}

UiService::~UiService() {
  // The hook captured this, so it must not outlive the service.
  world_->RemoveHook(hook_);
}

void UiService::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  safeArea_ = {0.0f, 0.0f, static_cast<float>(screenWidth_), static_cast<float>(screenHeight_)};
  UpdateLayout();
}

void UiService::AddCanvas(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
  // The rank breaks ties between root canvases of equal sorting order. A canvas that is removed
  // and added again gets a new rank and moves above its equals.
  canvas.rank_ = nextRank_++;
  canvases_.push_back(&canvas);
  structureChanged_ = true;
}

void UiService::RemoveCanvas(Canvas& canvas) {
  std::erase(canvases_, &canvas);
  // The draw list may still point at this canvas; the flag has it rebuilt before the next read.
  structureChanged_ = true;
}

// ---- the pass -----------------------------------------------------------------

void UiService::UpdateLayoutIfStale() {
  // A render pass counts for the following frame alone: one made in frame 41 is fresh in frame 42
  // and stale in frame 43.
  const bool fresh = freshFromRender_ && !structureChanged_ &&
                     renderPassFrame_ + 1 == world_->GetTime().frameCount;
  if (!fresh) UpdateLayout();
}

void UiService::UpdateLayout() {
  // Groups and graphics are called during the pass. A nested pass would clear nodes_ while the
  // outer one still holds references into it.
  if (inLayout_) return;
  inLayout_ = true;
  freshFromRender_ = false;
  BuildNodes();
  const int n = static_cast<int>(nodes_.size());
  // Sizes as things stand, so that groups that keep their children's sizes
  // see them.
  for (auto& node : nodes_)
    for (int axis = 0; axis < 2; ++axis) node.size[axis] = SizeFromParent(node, axis);
  // Widths first (text heights depend on them), then heights; on each axis
  // what the elements need bottom-up, then the controllers top-down.
  for (int axis = 0; axis < 2; ++axis) {
    for (int i = n - 1; i >= 0; --i) ComputeLayoutSizes(i, axis);
    for (int i = 0; i < n; ++i) ApplyLayout(i, axis);
  }
  // Ascending order matters here too: each node builds on its parent's finished rectangle, matrix,
  // opacity and clip.
  for (int i = 0; i < n; ++i) WriteNode(i);
  BuildDrawList();
  structureChanged_ = false;
  inLayout_ = false;
}

void UiService::BuildNodes() {
  nodes_.clear();
  roots_.clear();
  for (Canvas* c : canvases_)
    if (c->isRootCanvas()) roots_.push_back(c);
  // Ranks differ, so the order is total and std::sort, which is not stable, still gives the same
  // result each pass.
  std::sort(roots_.begin(), roots_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->rank_ < b->rank_;
  });
  for (Canvas* c : roots_) {
    if (c->isScreenSpace()) c->CoverScreen(screenSize());
    Visit(c->GetGameObject(), -1, c, c->sortingOrder, !c->isScreenSpace());
  }
}

// Walks depth first and appends each element before its children. An early return drops the whole
// subtree. The sorting order is passed by value, so a nested canvas's override reaches its
// descendants but not its siblings.
void UiService::Visit(GameObject& object, int parent, const Canvas* canvas, int sortingOrder,
                      bool worldSpace) {
  if (!object.activeInHierarchy()) return;
  RectTransform* rt = RectTransform::Of(object);
  if (!rt || !rt->IsActiveAndEnabled()) return;
  const detail::UiSlots& slots = rt->slots_;
  if (parent >= 0 && slots.canvas && slots.canvas->overrideSorting)
    sortingOrder = slots.canvas->sortingOrder;
  rt->Fold();
  Node node;
  node.rect = rt;
  node.object = &object;
  node.slots = slots;
  node.canvas = canvas;
  node.parent = parent;
  node.sortingOrder = sortingOrder;
  node.worldSpace = worldSpace;
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(node);
  if (parent >= 0) {
    // Taken after push_back, which may move the nodes, and not held across the recursive calls
    // below. For A with children B and C, where B has child D, the indices are A 0, B 1, D 2, C 3;
    // A.firstChild is 1 and B.nextSibling is 3.
    Node& p = nodes_[static_cast<size_t>(parent)];
    if (p.lastChild >= 0)
      nodes_[static_cast<size_t>(p.lastChild)].nextSibling = index;
    else
      p.firstChild = index;
    p.lastChild = index;
  }
  for (int i = 0; i < object.ChildCount(); ++i)
    Visit(*object.GetChild(i), index, canvas, sortingOrder, worldSpace);
}

// The anchors give a share of the parent and sizeDelta_ is added to it: a parent of 400 with
// anchors 0.25 and 0.75 and a delta of 20 gives 220. With equal anchors, or on a root, the size is
// the delta itself. The parent's size must already be current.
float UiService::SizeFromParent(const Node& node, int axis) const {
  const RectTransform& rt = *node.rect;
  if (node.parent < 0) return rt.sizeDelta_[axis];
  const float parentSize = nodes_[static_cast<size_t>(node.parent)].size[axis];
  return parentSize * (rt.anchorMax_[axis] - rt.anchorMin_[axis]) + rt.sizeDelta_[axis];
}

// Fills the shared children_ buffer with copies of the children's figures, so the contents hold
// until the next call and don't follow later changes to the nodes.
void UiService::GatherChildren(int index) {
  children_.clear();
  for (int c = nodes_[static_cast<size_t>(index)].firstChild; c >= 0;
       c = nodes_[static_cast<size_t>(c)].nextSibling) {
    const Node& child = nodes_[static_cast<size_t>(c)];
    if (child.slots.layoutElement && child.slots.layoutElement->ignoreLayout) continue;
    LayoutChild lc;
    lc.rect = child.rect;
    lc.sizes[0] = child.layout[0];
    lc.sizes[1] = child.layout[1];
    lc.size = child.size;
    children_.push_back(lc);
  }
}

void UiService::ComputeLayoutSizes(int index, int axis) {
  Node& node = nodes_[static_cast<size_t>(index)];
  // Starting at -1 keeps "none" apart from an offered 0 while merging; what is still negative
  // afterwards becomes 0.
  LayoutSizes offered{-1.0f, -1.0f, -1.0f};
  if (node.slots.graphic) Merge(offered, node.slots.graphic->GetLayoutSizes(axis, node.size));
  if (node.slots.layoutGroup) {
    GatherChildren(index);
    Merge(offered, node.slots.layoutGroup->CalculateLayout(axis, children_, node.size));
  }
  LayoutSizes result{std::max(offered.min, 0.0f), std::max(offered.preferred, 0.0f),
                     std::max(offered.flexible, 0.0f)};
  if (const LayoutElement* e = node.slots.layoutElement) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // Zero is a real override here; a negative value leaves the computed figure. If graphic and
    // group offer preferred widths of 80 and 120, the result is 120, but a preferredWidth of 50
    // replaces it.
    if (min >= 0.0f) result.min = min;
    if (preferred >= 0.0f) result.preferred = preferred;
    if (flexible >= 0.0f) result.flexible = flexible;
  }
  // Keeps preferred from falling below min: a min of 60 raises a preferred 50 to 60.
  result.preferred = std::max(result.preferred, result.min);
  node.layout[axis] = result;
}

void UiService::ApplyLayout(int index, int axis) {
  Node& node = nodes_[static_cast<size_t>(index)];
  RectTransform& rt = *node.rect;
  // Computed again because the parent, handled earlier in this loop, may have changed its own size
  // or this element's rectangle.
  node.size[axis] = SizeFromParent(node, axis);
  if (const ContentSizeFitter* fitter = node.slots.fitter) {
    const FitMode mode = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
    if (mode != FitMode::Unconstrained) {
      const float target =
          mode == FitMode::MinSize ? node.layout[axis].min : node.layout[axis].preferred;
      // Shifting the delta by the difference leaves the anchors' share alone: a share of 200 plus
      // a delta of 20 is 220, so a target of 150 makes the delta -50.
      rt.sizeDelta_[axis] += target - node.size[axis];
      node.size[axis] = target;
    }
  }
  if (node.slots.layoutGroup) {
    // The children's current sizes on this axis, as the parent now stands.
    for (int c = node.firstChild; c >= 0; c = nodes_[static_cast<size_t>(c)].nextSibling) {
      Node& child = nodes_[static_cast<size_t>(c)];
      child.size[axis] = SizeFromParent(child, axis);
    }
    // Must follow the loop above, since the gathered entries copy the sizes.
    GatherChildren(index);
    node.slots.layoutGroup->SetLayout(axis, children_, node.size);
  }
}

void UiService::WriteNode(int index) {
  Node& node = nodes_[static_cast<size_t>(index)];
  RectTransform& rt = *node.rect;
  node.size = {SizeFromParent(node, 0), SizeFromParent(node, 1)};
  // Element space has its origin at the pivot: a 200 x 100 element with pivot (0.5, 0) spans x
  // from -100 to 100 and y from 0 to 100.
  node.localRect = {-rt.pivot_.x * node.size.x, -rt.pivot_.y * node.size.y, node.size.x,
                    node.size.y};
  if (node.parent < 0) {
    rt.WriteLocalPosition();
    node.world = rt.GetTransform().LocalToWorldMatrix();
  } else {
    const Node& parent = nodes_[static_cast<size_t>(node.parent)];
    // The position has to be written before the local matrix is read on the next line.
    rt.WriteLocalPosition(parent.localRect);
    node.world = parent.world * LocalMatrix(rt.GetTransform());
  }

  // Opacity groups and clipping, inherited from the parent.
  float alpha = 1.0f;
  bool blocks = true;
  bool clipped = false;
  Rect clip;
  if (node.parent >= 0) {
    const Node& parent = nodes_[static_cast<size_t>(node.parent)];
    alpha = parent.alpha;
    blocks = parent.blocksRaycasts;
    clipped = parent.clipped;
    clip = parent.clip;
  }
  if (const CanvasGroup* group = node.slots.canvasGroup) {
    const float own = std::clamp(group->alpha, 0.0f, 1.0f);
    // Ignoring the parents replaces the inherited values instead of combining them: under a parent
    // alpha of 0.5, an own alpha of 0.4 gives 0.2, or 0.4 when ignoring. Clipping is inherited
    // either way.
    if (group->ignoreParentGroups) {
      alpha = own;
      blocks = group->blocksRaycasts;
    } else {
      alpha *= own;
      blocks = blocks && group->blocksRaycasts;
    }
  }
  if (node.slots.mask) {
    // The clip is the upright box around the four transformed corners, so a 100 x 100 mask turned
    // by 45 degrees clips to a box about 141 wide. It applies to the mask's own graphic as well.
    glm::vec2 lo{1e30f};
    glm::vec2 hi{-1e30f};
    const Rect& r = node.localRect;
    const glm::vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
    for (const auto& c : corners) {
      const glm::vec4 w = node.world * glm::vec4(c, 0.0f, 1.0f);
      lo = glm::min(lo, glm::vec2(w));
      hi = glm::max(hi, glm::vec2(w));
    }
    const Rect own = Rect::MinMax(lo, hi);
    clip = clipped ? Rect::Intersect(clip, own) : own;
    clipped = true;
  }
  node.alpha = alpha;
  node.blocksRaycasts = blocks;
  node.clipped = clipped;
  node.clip = clip;

  if (Graphic* g = node.slots.graphic) {
    g->inheritedAlpha_ = alpha;
    g->OnRectUpdated(node.localRect);
  }
}

void UiService::BuildDrawList() {
  drawList_.clear();
  for (const Node& node : nodes_) {
    if (!node.slots.graphic) continue;
    UiDrawItem item;
    item.graphic = node.slots.graphic;
    item.canvas = node.canvas;
    item.world = node.world;
    item.rect = node.localRect;
    item.alpha = node.alpha;
    item.clipped = node.clipped;
    item.clip = node.clip;
    item.sortingOrder = node.sortingOrder;
    // Counts graphics in tree order before sorting. As no two items share a number, the comparison
    // below never ties.
    item.hierarchyOrder = static_cast<int>(drawList_.size());
    item.worldSpace = node.worldSpace;
    item.blocksRaycasts = node.blocksRaycasts;
    drawList_.push_back(item);
  }
  // Nodes come in canvas order already; only nested canvases with their own
  // sorting order move.
  auto before = [](const UiDrawItem& a, const UiDrawItem& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.hierarchyOrder < b.hierarchyOrder;
  };
  if (!std::is_sorted(drawList_.begin(), drawList_.end(), before))
    std::sort(drawList_.begin(), drawList_.end(), before);
}

std::span<const UiDrawItem> UiService::drawList() {
  // The returned span views drawList_ directly, so a later pass invalidates it.
  if (structureChanged_) UpdateLayout();
  return drawList_;
}

// ---- ray casts -----------------------------------------------------------------

bool UiService::Hits(const UiDrawItem& item, glm::vec2 p) const {
  if (item.worldSpace || !item.blocksRaycasts) return false;
  const Graphic* g = item.graphic;
  // Read from the graphic at the time of the cast, unlike the opacity, clip and matrix, which date
  // from the last pass.
  if (!g->raycastTarget || !g->IsActiveAndEnabled()) return false;
  if (item.clipped && !item.clip.Contains(p)) return false;
  // Sends a ray along z through the point, in element space, and finds where it meets the plane z
  // = 0. For an unrotated, unscaled element at (100, 50), the point (130, 60) becomes (30, 10).
  const glm::mat4 inverse = glm::inverse(item.world);
  const glm::vec4 origin = inverse * glm::vec4(p, 0.0f, 1.0f);
  const glm::vec4 direction = inverse * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
  // The element is seen edge-on, so the ray runs along its plane and the division below would blow
  // up.
  if (std::abs(direction.z) < 1e-6f) return false;
  const float t = -origin.z / direction.z;
  const glm::vec2 local = glm::vec2(origin) + t * glm::vec2(direction);
  return item.rect.Contains(local);
}

GameObject* UiService::Raycast(glm::vec2 screenPoint, RaycastResult* result) {
  RaycastResult top;
  // A single slot makes RaycastAll stop at its first hit, which is the top-most one.
  const int found = RaycastAll(screenPoint, std::span<RaycastResult>(&top, 1));
  if (result) *result = found ? top : RaycastResult{};
  return found ? top.gameObject.Get() : nullptr;
}

int UiService::RaycastAll(glm::vec2 screenPoint, std::span<RaycastResult> results) {
  if (structureChanged_) UpdateLayout();
  int written = 0;
  // The list is ordered bottom first, so going backwards finds the top first. An empty span yields
  // 0.
  for (int i = static_cast<int>(drawList_.size()) - 1;
       i >= 0 && written < static_cast<int>(results.size()); --i) {
    const UiDrawItem& item = drawList_[static_cast<size_t>(i)];
    if (!Hits(item, screenPoint)) continue;
    GameObject& object = item.graphic->GetGameObject();
    RaycastResult& r = results[static_cast<size_t>(written++)];
    r.gameObject = &object;
    r.graphic = const_cast<Graphic*>(item.graphic);
    r.screenPosition = screenPoint;
    r.sortingOrder = item.sortingOrder;
    // The index in the draw list, so a larger depth is nearer the top.
    r.depth = i;
  }
  return written;
}

}  // namespace engine

#pragma once
// A scroll view: content larger than its viewport, moved by dragging.
//
// Content and viewport positions are compared in the viewport's space.
// Content smaller than the viewport counts as the viewport's size, placed by
// the content's pivot. A drag moves the content with the touch; past an edge
// an elastic view gives way less and less and springs back when released
// (over about `elasticity` seconds), a clamped one stops at the edge, an
// unrestricted one goes anywhere. With inertia the content keeps its speed
// when released and slows by decelerationRate per second (the fraction of
// speed left after one second).
//
// Normalized positions run from 0 to 1: vertically 1 shows the top of the
// content and 0 its bottom; horizontally 0 shows its left and 1 its right.
// Content that fits in the view reads 1 vertically and 0 horizontally (its
// top and its left show). The scroll bars follow the view, and setting a
// bar's value scrolls it.
// Timing uses unscaled time, so a paused game still scrolls.

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType : std::int32_t {
  Unrestricted = 0,
  Elastic = 1,
  Clamped = 2,
};

class ScrollRect final : public UiBehaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
  ENGINE_COMPONENT(ScrollRect)
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  Handle<RectTransform> content;
  // The visible window; this object's own rectangle when not set.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  Handle<Scrollbar> horizontalScrollbar;
  Handle<Scrollbar> verticalScrollbar;
  UiEvent<glm::vec2> onValueChanged;

  glm::vec2 normalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 value);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float value);
  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool isDragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

  template <typename F>
  static void Describe(F& f) {
    f.Add("content", &ScrollRect::content);
    f.Add("viewport", &ScrollRect::viewport);
    f.Add("horizontal", &ScrollRect::horizontal);
    f.Add("vertical", &ScrollRect::vertical);
    f.Add("movementType", &ScrollRect::movementType);
    f.Add("elasticity", &ScrollRect::elasticity);
    f.Add("inertia", &ScrollRect::inertia);
    f.Add("decelerationRate", &ScrollRect::decelerationRate);
    f.Add("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    f.Add("verticalScrollbar", &ScrollRect::verticalScrollbar);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Bounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 size() const { return max - min; }
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };
  RectTransform* ViewRect() const;
  // View and content bounds in the view's space.
  void ComputeBounds(Bounds& view, Bounds& contentBounds) const;
  glm::vec2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, glm::vec2 delta) const;
  float NormalizedOnAxis(int axis) const;
  void SetNormalizedOnAxis(float value, int axis);
  void SetContentAnchoredPosition(glm::vec2 position);
  void UpdateScrollbars(glm::vec2 offset);
  void BindScrollbars();
  void UnbindScrollbars();

  glm::vec2 velocity_{0.0f};
  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.0f};
  glm::vec2 contentStartPosition_{0.0f};
  glm::vec2 prevPosition_{0.0f};
  Bounds prevView_;
  Bounds prevContent_;
  bool hasPrev_ = false;
  Handle<Scrollbar> boundHorizontal_;
  Handle<Scrollbar> boundVertical_;
  int horizontalListener_ = 0;
  int verticalListener_ = 0;
};

}  // namespace engine

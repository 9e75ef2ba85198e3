#pragma once
// A scroll bar: a value from 0 to 1 and a handle that shows it, sized to the
// visible part of what scrolls. A vertical bar running bottom to top (the
// usual one beside a scroll view) reads 1 with its handle at the top, which
// is when the view shows the top of its content. Dragging the handle sets
// the value; a press beside the handle does nothing.
//
// Setting the value calls onValueChanged (a scroll view moves its content
// from it) unless it is set without notifying.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class ScrollbarDirection : std::int32_t {
  LeftToRight = 0,
  RightToLeft = 1,
  BottomToTop = 2,
  TopToBottom = 3,
};

class Scrollbar final : public Selectable,
                        public IInitializePotentialDragHandler,
                        public IBeginDragHandler,
                        public IDragHandler {
  ENGINE_COMPONENT(Scrollbar)

  // The handle; its parent's rectangle is the track it slides in.
  Handle<RectTransform> handleRect;
  ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
  // More than 1: the value snaps to that many evenly spaced values.
  int numberOfSteps = 0;
  UiEvent<float> onValueChanged;

  float value() const;
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  // The handle's share of the track, 0 to 1.
  float size() const;
  void SetSize(float size);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

  template <typename F>
  static void Describe(F& f) {
    Selectable::Describe(f);
    f.Add("handleRect", &Scrollbar::handleRect);
    f.Add("direction", &Scrollbar::direction);
    f.Add("value", &Scrollbar::value_);
    f.Add("size", &Scrollbar::size_);
    f.Add("numberOfSteps", &Scrollbar::numberOfSteps);
  }

 protected:
  void OnEnable() override;

 private:
  int axis() const;
  bool reversed() const;
  float Stepped(float value) const;
  void Set(float value, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);

  float value_ = 0.0f;
  float size_ = 0.2f;
  glm::vec2 offset_{0.0f};  // where on the handle the drag took hold
};

}  // namespace engine

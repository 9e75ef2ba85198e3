/*
 * Keeps a value and a size and shows both through the anchors of a handle inside its parent, the
 * track. Setters and drags change the value through Set, which steps it, moves the handle and then
 * notifies listeners if asked to. UpdateDrag turns a pointer position back into a value by undoing
 * the placement made in UpdateVisuals, so the two must change together.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

int Scrollbar::axis() const {
  return (direction == ScrollbarDirection::LeftToRight ||
          direction == ScrollbarDirection::RightToLeft)
             ? 0
             : 1;
}

bool Scrollbar::reversed() const {
  return direction == ScrollbarDirection::RightToLeft ||
         direction == ScrollbarDirection::TopToBottom;
}

float Scrollbar::Stepped(float v) const {
  v = std::clamp(v, 0.0f, 1.0f);
  // Five steps make four gaps: 0.3 x 4 = 1.2 rounds to 1, giving 0.25. A single step would divide
  // by zero, hence the test.
  if (numberOfSteps > 1) {
    const float steps = static_cast<float>(numberOfSteps - 1);
    v = std::round(v * steps) / steps;
  }
  return v;
}

float Scrollbar::value() const {
  return Stepped(value_);
}

float Scrollbar::size() const {
  return std::clamp(size_, 0.0f, 1.0f);
}

void Scrollbar::SetValue(float v) {
  Set(v, true);
}

void Scrollbar::SetValueWithoutNotify(float v) {
  Set(v, false);
}

void Scrollbar::Set(float v, bool notify) {
  // Stepped values are compared, so a small move within one step notifies nobody.
  const float before = value();
  value_ = Stepped(v);
  UpdateVisuals();
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.0f, 1.0f);
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  const int a = axis();
  glm::vec2 min = handle->anchorMin();
  glm::vec2 max = handle->anchorMax();
  // Value 0.25 and size 0.2 give 0.25 x 0.8 = 0.2: the handle spans 0.2 to 0.4, or 0.6 to 0.8 when
  // reversed.
  const float movement = value() * (1.0f - size());
  if (reversed()) {
    min[a] = 1.0f - movement - size();
    max[a] = 1.0f - movement;
  } else {
    min[a] = movement;
    max[a] = movement + size();
  }
  if (min != handle->anchorMin() || max != handle->anchorMax()) handle->SetAnchors(min, max);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) {
  // The handle follows the touch from the first pixel.
  eventData.useDragThreshold = false;
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  // A drag that starts off the handle keeps this zero, which centres the handle on the pointer.
  offset_ = glm::vec2(0.0f);
  RectTransform* handle = handleRect.Get();
  if (!IsInteractable() || !handle) return;
  glm::vec2 local;
  if (RectangleContainsScreenPoint(*handle, eventData.pressPosition) &&
      ScreenPointToLocalPointInRectangle(*handle, eventData.pressPosition, local))
    offset_ = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  UpdateDrag(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* handle = handleRect.Get();
  RectTransform* track = handle ? handle->parentRect() : nullptr;
  if (!track) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*track, eventData.position, local)) return;
  const Rect trackRect = track->rect();
  const Rect handleRectNow = handle->rect();
  const glm::vec2 centre = local - offset_ - trackRect.min();
  // The handle's lower corner, as its anchors place it.
  const glm::vec2 corner = centre - (handleRectNow.size() - handle->sizeDelta()) * 0.5f;
  const int a = axis();
  // With a track of 200 and size 0.2, 160 is left to slide in, so a corner at 80 gives 0.5. A
  // handle that fills the track leaves no room, and the division below would be by zero.
  const float remaining = trackRect.size()[a] * (1.0f - size());
  if (remaining <= 0.0f) return;
  const float fraction = corner[a] / remaining;
  Set(std::clamp(reversed() ? 1.0f - fraction : fraction, 0.0f, 1.0f), true);
}

}  // namespace engine

/*
 * Moves a content rectangle inside a view rectangle, driven by drags, scroll bars and leftover
 * speed. ComputeBounds brings both rectangles into the view's space; CalculateOffset and the
 * normalized positions are worked out from those bounds. Drag events write the content's position
 * at once, then LateUpdate springs, glides or samples the drag's speed, and last reports changes
 * to the bars and listeners. The bars call back through listeners that hold this object, so they
 * are bound on enable and removed on disable.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/matrix.hpp>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

// How far content dragged `overStretching` past an edge of a view of
// `viewSize` actually goes: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  // Pulled 100 past the edge of a 200 view: 100 x 0.55 / 200 = 0.275, and (1 - 1 / 1.275) x 200
  // gives about 43. The result nears viewSize however long the pull.
  return (1.0f - 1.0f / ((std::abs(overStretching) * 0.55f / viewSize) + 1.0f)) * viewSize * sign;
}

// A critically damped spring towards `target` (the usual game-engine smooth
// damp), keeping its speed in `velocity`.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // The step went past the target: land exactly on it with no speed left, so the spring does not
  // swing. The division needs dt above 0, which LateUpdate checks before calling.
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = (output - target) / dt;
  }
  return output;
}

}  // namespace

// Leaves out listeners, bound bars, drag state and speed. The bound callbacks capture the source
// object, so the copy has to bind its own on enable. A new setting must be added here or copies
// lose it.
ScrollRect::ScrollRect(const ScrollRect& other)
    : UiBehaviour(other),
      IInitializePotentialDragHandler(other),
      IBeginDragHandler(other),
      IDragHandler(other),
      IEndDragHandler(other),
      content(other.content),
      viewport(other.viewport),
      horizontal(other.horizontal),
      vertical(other.vertical),
      movementType(other.movementType),
      elasticity(other.elasticity),
      inertia(other.inertia),
      decelerationRate(other.decelerationRate),
      horizontalScrollbar(other.horizontalScrollbar),
      verticalScrollbar(other.verticalScrollbar) {}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return rectTransform();
}

void ScrollRect::OnEnable() {
  UiBehaviour::OnEnable();
  BindScrollbars();
  hasPrev_ = false;
}

void ScrollRect::OnDisable() {
  UiBehaviour::OnDisable();
  UnbindScrollbars();
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

// LateUpdate calls this too, so a bar assigned at run time is picked up. If either bar differs,
// both are released first; one still bound is not bound twice.
void ScrollRect::BindScrollbars() {
  if (boundHorizontal_ != horizontalScrollbar || boundVertical_ != verticalScrollbar)
    UnbindScrollbars();
  if (!boundHorizontal_ && horizontalScrollbar) {
    boundHorizontal_ = horizontalScrollbar;
    horizontalListener_ = horizontalScrollbar->onValueChanged.AddListener(
        [this](float v) { SetNormalizedOnAxis(v, 0); });
  }
  if (!boundVertical_ && verticalScrollbar) {
    boundVertical_ = verticalScrollbar;
    verticalListener_ = verticalScrollbar->onValueChanged.AddListener(
        [this](float v) { SetNormalizedOnAxis(v, 1); });
  }
}

void ScrollRect::UnbindScrollbars() {
  if (Scrollbar* s = boundHorizontal_.Get()) s->onValueChanged.RemoveListener(horizontalListener_);
  if (Scrollbar* s = boundVertical_.Get()) s->onValueChanged.RemoveListener(verticalListener_);
  boundHorizontal_.Reset();
  boundVertical_.Reset();
}

void ScrollRect::ComputeBounds(Bounds& view, Bounds& contentBounds) const {
  const RectTransform* viewRect = ViewRect();
  const Rect r = viewRect ? viewRect->rect() : Rect{};
  view = {r.min(), r.max()};
  const RectTransform* c = content.Get();
  if (!c || !viewRect) {
    contentBounds = view;
    return;
  }
  const glm::mat4 toView =
      viewRect->GetTransform().WorldToLocalMatrix() * c->GetTransform().LocalToWorldMatrix();
  std::array<glm::vec3, 4> corners;
  c->GetLocalCorners(corners);
  glm::vec2 lo{std::numeric_limits<float>::max()};
  glm::vec2 hi{std::numeric_limits<float>::lowest()};
  for (const auto& corner : corners) {
    const glm::vec2 p(toView * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Content smaller than the view counts as the view's size, placed by the
  // content's pivot.
  glm::vec2 size = hi - lo;
  glm::vec2 centre = (lo + hi) * 0.5f;
  const glm::vec2 excess = view.size() - size;
  const glm::vec2 pivot = c->pivot();
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0.0f) {
      // With view 0..100, content 10..70 and pivot 0, excess is 40 and the centre moves from 40 to
      // 60, giving 10..110: the edge at the pivot stays where it was.
      centre[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = view.size()[a];
    }
  contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Gives the move that brings the content, once shifted by delta, back over the view, or zero on an
// axis where it covers the view or scrolling is off. View 0..100 and content 10..310 with no delta
// give x = -10.
glm::vec2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& contentBounds,
                                      glm::vec2 delta) const {
  glm::vec2 offset{0.0f};
  if (movementType == MovementType::Unrestricted) return offset;
  const glm::vec2 min = contentBounds.min + delta;
  const glm::vec2 max = contentBounds.max + delta;
  if (horizontal) {
    const float maxOffset = view.max.x - max.x;
    const float minOffset = view.min.x - min.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    const float maxOffset = view.max.y - max.y;
    const float minOffset = view.min.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

float ScrollRect::NormalizedOnAxis(int axis) const {
  Bounds view;
  Bounds c;
  ComputeBounds(view, c);
  const float hidden = c.size()[axis] - view.size()[axis];
  if (hidden <= 0.0f) {
    // It all shows: pulled down or left past the view, or in place.
    if (view.min[axis] > c.min[axis] + 0.001f) return 1.0f;
    if (view.min[axis] < c.min[axis] - 0.001f) return 0.0f;
    return axis == 1 ? 1.0f : 0.0f;
  }
  // Not clamped: view 0..100 and content -50..250 give 50 / 200 = 0.25, while content pulled past
  // an edge reads below 0 or above 1.
  return (view.min[axis] - c.min[axis]) / hidden;
}

// The reverse of NormalizedOnAxis: finds where the content's lower edge must be and shifts
// anchoredPosition by the difference. With view 0..100 and content -50..250, 0.5 puts that edge at
// -100, a shift of -50. The axis loses its speed so that inertia does not carry it off the chosen
// place.
void ScrollRect::SetNormalizedOnAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  Bounds view;
  Bounds cb;
  ComputeBounds(view, cb);
  const float hidden = cb.size()[axis] - view.size()[axis];
  const float contentMin = view.min[axis] - value * hidden;
  glm::vec2 position = c->anchoredPosition();
  const float target = position[axis] + contentMin - cb.min[axis];
  if (std::abs(position[axis] - target) > 0.01f) {
    position[axis] = target;
    c->SetAnchoredPosition(position);
    velocity_[axis] = 0.0f;
  }
}

glm::vec2 ScrollRect::normalizedPosition() const {
  return {NormalizedOnAxis(0), NormalizedOnAxis(1)};
}
void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
  SetNormalizedOnAxis(value.x, 0);
  SetNormalizedOnAxis(value.y, 1);
}
float ScrollRect::horizontalNormalizedPosition() const {
  return NormalizedOnAxis(0);
}
void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedOnAxis(value, 0);
}
float ScrollRect::verticalNormalizedPosition() const {
  return NormalizedOnAxis(1);
}
void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedOnAxis(value, 1);
}

// An axis that is switched off keeps its present position, whatever the drag or glide worked out
// for it.
void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  const glm::vec2 current = c->anchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = glm::vec2(0.0f);
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!IsActiveAndEnabled() || !view || !c) return;
  // Measured from the pointer's current position, not the press, so the content does not jump by
  // the distance moved before the drag began.
  if (!ScreenPointToLocalPointInRectangle(*view, eventData.position, pointerStartLocal_)) return;
  contentStartPosition_ = c->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!dragging_ || !IsActiveAndEnabled() || !view || !c) return;
  glm::vec2 local;
  if (!ScreenPointToLocalPointInRectangle(*view, eventData.position, local)) return;
  glm::vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Bounds viewBounds;
  Bounds contentBounds;
  ComputeBounds(viewBounds, contentBounds);
  const glm::vec2 offset =
      CalculateOffset(viewBounds, contentBounds, position - c->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The offset has already brought the content back to the edge; subtracting the reduced pull
    // lets it out again. Pulled 100 past the edge of a 200 view, it sits about 43 past.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], viewBounds.size()[a]);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  BindScrollbars();
  const float dt = GetWorld().GetTime().unscaledDeltaTime;
  Bounds view;
  Bounds cb;
  ComputeBounds(view, cb);
  const glm::vec2 offset = CalculateOffset(view, cb, glm::vec2(0.0f));
  // A drag owns the position, so spring and glide wait for its end. An offset alone is enough to
  // run them: content released past an edge must return even with no speed.
  if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        position[a] = SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        velocity_[a] = speed;
      } else if (inertia) {
        // Raising the rate to dt keeps the slowing independent of frame rate: at 0.135, a speed of
        // 1000 falls to about 367 after half a second.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    // The bounds date from before this step's move, so the move is passed as delta.
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(view, cb, position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const glm::vec2 moved = (c->anchoredPosition() - prevPosition_) / dt;
    // Goes part of the way to the measured speed, a fifth at dt = 0.02, so one uneven frame does
    // not decide the glide after release.
    velocity_ = velocity_ + (moved - velocity_) * std::min(dt * 10.0f, 1.0f);
  }
  ComputeBounds(view, cb);
  // Taken before the listeners run, so content that they move is seen as a change and reported on
  // the next frame.
  const glm::vec2 position = c->anchoredPosition();
  if (!hasPrev_ || !(view == prevView_) || !(cb == prevContent_) || position != prevPosition_) {
    UpdateScrollbars(CalculateOffset(view, cb, glm::vec2(0.0f)));
    onValueChanged.Invoke(normalizedPosition());
    prevView_ = view;
    prevContent_ = cb;
    prevPosition_ = position;
    hasPrev_ = true;
  }
}

void ScrollRect::UpdateScrollbars(glm::vec2 offset) {
  Bounds view;
  Bounds cb;
  ComputeBounds(view, cb);
  auto update = [&](Scrollbar* bar, int axis) {
    if (!bar) return;
    const float contentSize = cb.size()[axis];
    // A view of 100 over content of 400 gives 0.25; pulled 20 past an edge, the handle shrinks to
    // 80 / 400 = 0.2.
    bar->SetSize(
        contentSize > 0.0f
            ? std::clamp((view.size()[axis] - std::abs(offset[axis])) / contentSize, 0.0f, 1.0f)
            : 1.0f);
    // Notifying here would call SetNormalizedOnAxis, which could stop the glide and, with a
    // stepped bar, snap the content.
    bar->SetValueWithoutNotify(NormalizedOnAxis(axis));
  };
  update(horizontalScrollbar.Get(), 0);
  update(verticalScrollbar.Get(), 1);
}

}  // namespace engine

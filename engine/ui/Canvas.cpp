/*
 * Keeps a canvas registered with the UiService while it is enabled, and fits a root screen-space
 * canvas to the screen. CoverScreen divides the screen size by scaleFactor, which comes from the
 * CanvasScaler on the same object.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine {

void Canvas::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.canvas, this, attach);
}

void Canvas::OnEnable() {
  UiBehaviour::OnEnable();
  UiService& ui = Ui();
  ui.AddCanvas(*this);
  // Touches reach the interface once there is one.
  GetWorld().Service<EventSystem>();
  if (isScreenSpace() && isRootCanvas()) CoverScreen(ui.screenSize());
}

void Canvas::OnDisable() {
  UiBehaviour::OnDisable();
  Ui().RemoveCanvas(*this);
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so the canvas never counts itself.
  for (const GameObject* p = GetGameObject().GetParent(); p; p = p->GetParent())
    if (const RectTransform* rt = RectTransform::Of(*p); rt && rt->slots_.canvas) return false;
  return true;
}

float Canvas::scaleFactor() const {
  if (!isScreenSpace()) return 1.0f;
  const CanvasScaler* scaler = GetGameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->IsActiveAndEnabled()) return 1.0f;
  const float s = scaler->ScaleFor(Ui().screenSize());
  // CoverScreen divides by this result, so a zero, infinite or NaN scale, as from a screen of no
  // size, becomes 1.
  return s > 0.0f && std::isfinite(s) ? s : 1.0f;
}

void Canvas::CoverScreen(glm::vec2 screenSize) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  const float s = scaleFactor();
  rt->anchorMin_ = glm::vec2(0.0f);
  rt->anchorMax_ = glm::vec2(0.0f);
  rt->pivot_ = glm::vec2(0.5f);
  // In canvas units: 1080 pixels at a scale of 2 are 540 units.
  rt->sizeDelta_ = screenSize / s;
  Transform& t = GetTransform();
  const glm::vec3 centre(screenSize * 0.5f, 0.0f);
  if (const Transform* parent = t.GetParent()) {
    t.SetPosition(centre);
    t.SetRotation(glm::identity<glm::quat>());
    const glm::vec3 p = parent->lossyScale();
    // Divides out the parent's scale: for `s` 2 under a parent scaled by 4, the local scale is
    // 0.5. A zero axis cannot be undone and takes `s` itself.
    auto part = [s](float v) { return v != 0.0f ? s / v : s; };
    t.SetLocalScale({part(p.x), part(p.y), part(p.z)});
  } else {
    t.SetLocalPosition(centre);
    t.SetLocalRotation(glm::identity<glm::quat>());
    t.SetLocalScale(glm::vec3(s));
  }
  const glm::vec2 xy(t.localPosition());
  rt->anchoredPosition_ = xy;
  rt->writtenLocal_ = xy;
  rt->hasWritten_ = true;
}

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize)
    return scaleFactor > 0.0f ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float rx = screenSize.x / referenceResolution.x;
  const float ry = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
      return std::max(rx, ry);
    default: {
      const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
      // Averaging logarithms blends ratios by multiplication: 4 and 1 at a match of 0.5 give 2,
      // not 2.5.
      const float logWeighted = std::log2(rx) * (1.0f - match) + std::log2(ry) * match;
      return std::exp2(logWeighted);
    }
  }
}

}  // namespace engine

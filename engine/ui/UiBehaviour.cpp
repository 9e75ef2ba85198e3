/*
 * Ties a component to the rectangle on its own object and keeps that rectangle's slots current as
 * it is enabled and disabled, reporting each change to the UI service.
 */
#include "engine/ui/UiBehaviour.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace engine {

RectTransform* UiBehaviour::rectTransform() const {
  // The cached handle counts only while its rectangle is on this same object; otherwise it is
  // looked up again.
  if (RectTransform* rt = rect_.Get(); rt && &rt->GetGameObject() == &GetGameObject()) return rt;
  rect_ = RectTransform::Of(GetGameObject());
  return rect_.Get();
}

UiService& UiBehaviour::Ui() const {
  return GetWorld().Service<UiService>();
}

void UiBehaviour::OnCreate() {
  if (!RectTransform::Of(GetGameObject())) GetGameObject().AddComponent<RectTransform>();
}

void UiBehaviour::OnEnable() {
  if (RectTransform* rt = rectTransform(); rt && rt->IsActiveAndEnabled()) Attach(rt->slots_, true);
  Ui().MarkStructureChanged();
}

void UiBehaviour::OnDisable() {
  // Unlike attaching, this does not ask whether the rectangle is active, so no slot keeps pointing
  // at a disabled component.
  if (RectTransform* rt = rectTransform()) Attach(rt->slots_, false);
  Ui().MarkStructureChanged();
}

}  // namespace engine

#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine {

void CanvasGroup::Attach(detail::UiSlots& slots, bool attach) {
  detail::SetSlot(slots.canvasGroup, this, attach);
}

namespace {

// Calls `f(group)` for each enabled group from the object up, stopping after
// one that ignores its parents; `f` returns false to stop early.
template <typename F>
void ForEachGroup(const GameObject& object, F&& f) {
  for (const GameObject* o = &object; o; o = o->GetParent()) {
    for (int i = 0; i < o->ComponentCount(); ++i) {
      auto* group = dynamic_cast<const CanvasGroup*>(o->GetComponentAt(i));
      if (!group || !group->IsActiveAndEnabled()) continue;
      if (!f(*group)) return;
      if (group->ignoreParentGroups) return;
    }
  }
}

}  // namespace

float GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    return true;
  });
  return alpha;
}

bool GroupsAllowInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    allowed = allowed && g.interactable;
    return allowed;
  });
  return allowed;
}

bool GroupsBlockRaycasts(const GameObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    blocks = blocks && g.blocksRaycasts;
    return blocks;
  });
  return blocks;
}

}  // namespace engine

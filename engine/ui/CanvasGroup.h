#pragma once
// An opacity group: its alpha multiplies down the tree, and it can make the
// selectables below it non-interactable or let touches pass through it.
// ignoreParentGroups starts a fresh chain: the groups above no longer count.
// alpha has no effect on touches; an invisible group still blocks unless
// blocksRaycasts is false.

#include "engine/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup final : public UiBehaviour {
  ENGINE_COMPONENT(CanvasGroup)

  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("alpha", &CanvasGroup::alpha);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

 protected:
  void Attach(detail::UiSlots& slots, bool attach) override;
};

// What the enabled groups on and above an object add up to, now (the layout
// pass keeps the same figures per element for the renderer).
float GroupAlpha(const GameObject& object);
bool GroupsAllowInteraction(const GameObject& object);
bool GroupsBlockRaycasts(const GameObject& object);

}  // namespace engine

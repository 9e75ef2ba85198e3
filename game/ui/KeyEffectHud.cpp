/*
 * Puts itself forward as the world's key effect when no other view holds that link, and for each
 * key tweens a pooled icon from the middle of its own rectangle to keyTarget.
 */
#include "game/ui/KeyEffectHud.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/SmartPool.h"

namespace game {

void KeyEffectHud::OnCreate() {
  // The screen manager's key loot view, when there is one, is what a key
  // crate shows; this flight is for scenes without it.
  MissionLink<IKeyEffect>& link = PropLinks::Of(GetWorld()).keyEffect;
  if (!link.Get()) link.Set(*this, *this);
}

void KeyEffectHud::OnDestroy() {
  PropLinks::Of(GetWorld()).keyEffect.ClearIf(this);
}

ItemProp* KeyEffectHud::TakeIcon() {
  ItemProp* original = iconTemplate.Get();
  if (!original) return nullptr;
  auto* pool = RegisteredIn<Korvane::Tools::SmartPool>(&GetWorld());
  if (!pool) return original;
  engine::GameObject* copy = pool->Spawn(&original->GetGameObject(), GetGameObject());
  return copy ? copy->GetComponent<ItemProp>() : nullptr;
}

void KeyEffectHud::SpawmKeyEffect() {
  const engine::RectTransform* target = keyTarget.Get();
  const auto* area = GetGameObject().GetComponent<engine::RectTransform>();
  ItemProp* icon = target && area ? TakeIcon() : nullptr;
  if (!icon) return;
  std::array<glm::vec3, 4> corners;
  area->GetWorldCorners(corners);
  // Corners 0 and 2 lie opposite each other, so their average is the middle: (0, 0) and (400, 200)
  // give (200, 100).
  const glm::vec3 centre = (corners[0] + corners[2]) * 0.5f;
  // The callback runs when the tween is over, and the icon may be gone by then, so it keeps a
  // handle and checks it.
  engine::Handle<engine::GameObject> flying(&icon->GetGameObject());
  icon->MoveTween(target->GetTransform().position(), centre, startSize, targetSize, duration, delay,
                  [flying] {
                    if (engine::GameObject* done = flying.Get())
                      Korvane::Tools::DespawnThroughPool(*done);
                  });
}

}  // namespace game

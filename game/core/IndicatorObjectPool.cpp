/*
 * Keeps hidden copies of a template indicator and lends out inactive ones. Nothing is handed back
 * explicitly: a copy is free again once its Active flag is false.
 */
#include "game/core/IndicatorObjectPool.h"

#include "engine/core/World.h"

namespace game {

void IndicatorObjectPool::OnStart() {
  // A negative amount would turn into a huge size_t, hence the clamp to 0.
  pooledObjects.reserve(static_cast<size_t>(pooledAmount > 0 ? pooledAmount : 0));
  for (std::int32_t i = 0; i < pooledAmount; ++i) MakeCopy();
}

TargetIndicator* IndicatorObjectPool::MakeCopy() {
  const TargetIndicator* original = pooledObject.Get();
  if (!original) return nullptr;
  engine::GameObject& copy = GetWorld().Instantiate(original->GetGameObject(), &GetGameObject());
  auto* indicator = copy.GetComponent<TargetIndicator>();
  indicator->Activate(false);
  pooledObjects.emplace_back(indicator);
  return indicator;
}

TargetIndicator* IndicatorObjectPool::GetPooledObject() {
  // Two requests without an activation between them return the same copy. Handles that resolve to
  // null are skipped.
  for (const auto& handle : pooledObjects)
    if (TargetIndicator* indicator = handle.Get(); indicator && !indicator->Active)
      return indicator;
  return willGrow ? MakeCopy() : nullptr;
}

void IndicatorObjectPool::DeactivateAllPooledObjects() {
  for (const auto& handle : pooledObjects)
    if (TargetIndicator* indicator = handle.Get()) indicator->Activate(false);
}

}  // namespace game

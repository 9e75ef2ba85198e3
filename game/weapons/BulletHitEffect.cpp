/*
 * Drives a pooled impact decal's opacity from the time since it was enabled, then returns it to
 * the pool.
 */
#include "game/weapons/BulletHitEffect.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/SmartPool.h"

namespace game {

float BulletHitEffect::DecalAlpha(float elapsed, float life) {
  const float fadeOutStart = std::max(0.0f, life - kFadeOut);
  // With a life of 2 s the fade starts at 1.65 s, and at 1.825 s alpha is 0.5.
  if (elapsed >= fadeOutStart)
    return std::clamp(1.0f - (elapsed - fadeOutStart) / kFadeOut, 0.0f, 1.0f);
  return std::clamp(elapsed / kFadeIn, 0.0f, 1.0f);
}

void BulletHitEffect::ShowDecal(float alpha) {
  if (engine::MeshRenderer* decal = decalRenderer.Get()) decal->color.w = alpha;
}

void BulletHitEffect::OnEnable() {
  elapsed_ = 0.0f;
  ShowDecal(0.0f);
}

void BulletHitEffect::Update() {
  elapsed_ += GetWorld().GetTime().deltaTime;
  // A life of 0.2 s still gets its whole 0.35 s fade.
  const float end = decalRenderer ? std::max(lifeTime, kFadeOut) : lifeTime;
  ShowDecal(DecalAlpha(elapsed_, lifeTime));
  if (elapsed_ >= end) Korvane::Tools::DespawnThroughPool(GetGameObject());
}

}  // namespace game

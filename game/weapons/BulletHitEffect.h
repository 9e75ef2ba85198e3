#pragma once
// An impact decal: each time the pooled effect is enabled its decal fades in
// to full opacity over 0.1 s, stays, fades out over the last 0.35 s of
// `lifeTime`, and the effect goes back to the pool when that fade ends.
// The fade is the decal shape's colour alpha. Without a decal the effect
// just returns after `lifeTime`.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"

namespace game {

class BulletHitEffect : public engine::Component {
  ENGINE_COMPONENT(BulletHitEffect)

  static constexpr float kFadeIn = 0.1f;
  static constexpr float kFadeOut = 0.35f;

  engine::Handle<engine::MeshRenderer> decalRenderer;  // optional
  float lifeTime = 2.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("decalRenderer", &BulletHitEffect::decalRenderer);
    f.Add("lifeTime", &BulletHitEffect::lifeTime);
  }

  // The decal's opacity `elapsed` seconds after the effect appeared.
  static float DecalAlpha(float elapsed, float lifeTime);

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void ShowDecal(float alpha);
  float elapsed_ = 0.0f;
};

}  // namespace game

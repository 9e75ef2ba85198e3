#pragma once
// The mission HUD's show of a key taken from a key crate: a key icon pops
// out in the middle of the screen and flies to the key mark near the top,
// then goes back to the pool. Each key gets its own copy of the hidden icon,
// so two crates broken in quick succession show two keys.

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/props/ItemProp.h"
#include "game/props/KeyEffect.h"

namespace game {

class KeyEffectHud : public engine::Component, public IKeyEffect {
  ENGINE_COMPONENT(KeyEffectHud)

  engine::Handle<ItemProp> iconTemplate;            // hidden; copied for each key
  engine::Handle<engine::RectTransform> keyTarget;  // the key mark the icons fly to
  glm::vec2 startSize{180.0f, 180.0f};              // big enough to read in the middle of a fight
  glm::vec2 targetSize{70.0f, 70.0f};               // the size of the mark it lands on
  float duration = 0.9f;
  float delay = 0.2f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("iconTemplate", &KeyEffectHud::iconTemplate);
    f.Add("keyTarget", &KeyEffectHud::keyTarget);
    f.Add("startSize", &KeyEffectHud::startSize);
    f.Add("targetSize", &KeyEffectHud::targetSize);
    f.Add("duration", &KeyEffectHud::duration);
    f.Add("delay", &KeyEffectHud::delay);
  }

  // IKeyEffect: a key flies from the centre of this element to keyTarget.
  void SpawmKeyEffect() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // A copy of the icon from the pool, or the icon itself without a pool.
  ItemProp* TakeIcon();
};

}  // namespace game

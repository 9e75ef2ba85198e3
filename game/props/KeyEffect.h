#pragma once
// Where a key taken from a key crate shows on screen. The screen that can
// show it (the mission HUD now, the screen manager's key effect later)
// implements IKeyEffect and plugs itself into the world's PropLinks when it
// is created, and unplugs with ClearIf when it goes:
//
//   void KeyEffectHud::OnCreate() {
//     PropLinks::Of(GetWorld()).keyEffect.Set(*this, *this);
//   }
//
// With nothing plugged in the key is still counted; only the show is missing.

#include "engine/core/World.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

class IKeyEffect {
 public:
  virtual ~IKeyEffect() = default;
  // A key icon flies to the player's keys.
  virtual void SpawmKeyEffect() = 0;
};

// The world's plugged-in pieces the props call on.
class PropLinks final : public engine::WorldService {
 public:
  explicit PropLinks(engine::World& /*world*/) {}
  static PropLinks& Of(engine::World& world) { return world.Service<PropLinks>(); }

  MissionLink<IKeyEffect> keyEffect;
};

}  // namespace game

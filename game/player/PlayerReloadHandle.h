#pragma once
// The reload animation's events: the grip lets go, the old magazine drops,
// a fresh one comes from the hand and goes in, and the weapon refills.

#include <string_view>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class MagazinHandle;
class PlayerIK;

class PlayerReloadHandle : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT(PlayerReloadHandle)

  static constexpr float kReleaseTime = 0.1f;
  static constexpr float kGripTime = 0.35f;

  engine::Handle<PlayerIK> playerIK;
  engine::Handle<MagazinHandle> magazinHandle;       // of the weapon being reloaded
  engine::Handle<engine::GameObject> magazinTarget;  // the hand socket

  template <typename F>
  static void Describe(F& f) {
    f.Add("playerIK", &PlayerReloadHandle::playerIK);
    f.Add("magazinTarget", &PlayerReloadHandle::magazinTarget);
  }

  void ReloadStart();
  void ReloadDump();
  void ReloadTake();
  void ReloadPut();
  void ReloadEnd();

  void OnAnimationEvent(std::string_view name, const engine::AnimationEvent& event) override;
};

}  // namespace game

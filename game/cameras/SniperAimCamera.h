#pragma once
// The sniper's scope camera. Raising the scope flies it from the main camera
// into the scope socket on the rifle and hands it the screen; lowering it
// flies it back and gives the screen to the main camera again.
//
// Its object stays inactive until the scope is raised, so it cannot plug
// itself in: the camera manager, whose lens camera it carries, plugs it into
// FightLinks::scope.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/mission/FightLinks.h"

namespace game {

class SniperAimCamera final : public engine::Component, public IScopeCamera {
  ENGINE_COMPONENT(SniperAimCamera)

  // The scope socket on the rifle; set by the weapon that carries the scope.
  engine::Handle<engine::GameObject> parentTrans;

  template <typename F>
  static void Describe(F& f) {
    f.Add("parentTrans", &SniperAimCamera::parentTrans);
  }

  // IScopeCamera
  void OnActive() override;
  void OnDeActive() override;
  bool IsActive() const override { return GetGameObject().activeSelf(); }
  void HideForBulletCamera() override;
  void SetParentTrans(engine::GameObject* socket) override { parentTrans = socket; }

  // From where it stands into the socket over `duration`, turning towards
  // the aim point on the way.
  void BlendCamera(float duration);
  void Recoil();

 private:
  void KillTweens();
  void Detach();

  engine::Tween moveTween_;
};

}  // namespace game

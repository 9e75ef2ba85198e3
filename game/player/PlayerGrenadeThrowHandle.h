#pragma once
// The grenade throw, driven by the throw animation's events: the grenade
// appears in the hand on the side the soldier peeks from, flies on an arc
// that reaches the target point after distance / force seconds, and goes
// off there.

#include <glm/vec3.hpp>

#include <string_view>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimeDelay.h"

namespace game {

class PlayerGrenadeThrowHandle : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT(PlayerGrenadeThrowHandle)

  float force = 20.0f;  // metres per second along the way to the target
  engine::Handle<engine::GameObject> leftHandTarget;
  engine::Handle<engine::GameObject> rightHandTarget;
  engine::Handle<engine::Rigidbody> grenadeRb;
  glm::vec3 targetPoint{0.0f};
  float timeToTarget = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("force", &PlayerGrenadeThrowHandle::force);
    f.Add("leftHandTarget", &PlayerGrenadeThrowHandle::leftHandTarget);
    f.Add("rightHandTarget", &PlayerGrenadeThrowHandle::rightHandTarget);
  }

  void SpawmGrenade();
  void GrenadeThow();
  void GrenadeThowEnd();

  void OnAnimationEvent(std::string_view name, const engine::AnimationEvent& event) override;

  // The single impulse that carries a body of `mass` from `from` to `to` in
  // `seconds` under `gravity`.
  static glm::vec3 ArcImpulse(float mass, const glm::vec3& from, const glm::vec3& to,
                              const glm::vec3& gravity, float seconds);

 protected:
  void Update() override;

 private:
  GameTimeDelay explode_;
  engine::Handle<engine::GameObject> flying_;
};

}  // namespace game

#pragma once
// A grenade thrown onto the point the camera aims at. ReleaseGrenade lets it
// go on the one arc that lands it there after `timeToTarget` seconds, and
// when that time is up a big explosion goes off where it is and the grenade
// goes back to the pool. (The player's own throw uses the grenade handle's
// arc.)

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimeDelay.h"

namespace game {

class Grenade : public engine::Component {
  ENGINE_COMPONENT(Grenade)

  engine::Handle<engine::Rigidbody> rb;  // the one on this object unless set

  template <typename F>
  static void Describe(F& f) {
    f.Add("rb", &Grenade::rb);
  }

  // Nothing without a body, a positive time or an aim camera.
  void ReleaseGrenade(float timeToTarget);
  // The impulse that carries a body of `mass` from `from` to `to` in `time`
  // seconds under `gravity`.
  static glm::vec3 LaunchImpulse(float mass, const glm::vec3& from, const glm::vec3& to,
                                 const glm::vec3& gravity, float time);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void Update() override;

 private:
  GameTimeDelay fuse_;
};

}  // namespace game

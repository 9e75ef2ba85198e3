#pragma once
// The harm of an explosion effect (the big, grenade and rocket blasts). Each
// time the pooled effect is enabled, every collider within `rad` of it on
// the scene's explosion mask whose object takes explosions receives the full
// `damage` and `force`: no fall-off with distance, and a receiver with
// several colliders is hit once per collider. Then the effect gives itself
// back to the pool after `lifeTime` seconds.

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "game/core/SelfDespawning.h"
#include "game/weapons/OverlapAll.h"

namespace game {

class Explosion : public TimedDespawn {
  ENGINE_COMPONENT(Explosion)

  // Room for this many colliders before the first blast; a crowd beyond it
  // grows the buffer once, then the effect allocates no more.
  static constexpr std::size_t kInitialCapacity = kOverlapInitialCapacity;

  std::int32_t damage = 100;
  float rad = 20.0f;
  float lifeTime = 5.0f;
  std::string audioClip;  // a sound name, played at full volume; none when empty
  float force = 50.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("damage", &Explosion::damage);
    f.Add("rad", &Explosion::rad);
    f.Add("lifeTime", &Explosion::lifeTime);
    f.Add("audioClip", &Explosion::audioClip);
    f.Add("force", &Explosion::force);
  }

  Explosion() = default;
  Explosion(const Explosion& other);

  // Hurts everything in range now; returns how many colliders were hit.
  int Blast();

 protected:
  void OnEnable() override;

 private:
  std::vector<engine::Collider*> found_;
};

}  // namespace game

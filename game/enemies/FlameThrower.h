#pragma once
// The flame gun's emitter and the trooper's hold on it. The flame is a
// particle system whose particles collide with the world; a particle that
// reaches the player while he is leaning out burns him, at most fireRate
// times a second. A player in cover is never burnt, however long he stands
// in the flame.

#include <cstdint>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/tween/Tween.h"

namespace game {

class FlameThrower : public engine::Component, public engine::PhysicsEvents {
  ENGINE_COMPONENT(FlameThrower)

  // Seconds the roar takes to swell and to die away.
  static constexpr float kFadeTime = 1.0f;

  engine::Handle<engine::ParticleSystem> fx;
  std::int32_t damage = 10;
  float fireRate = 1.0f;  // burns a second
  engine::Handle<engine::AudioSource> audioSource;
  bool canTakeDame = true;  // the next contact may burn

  template <typename F>
  static void Describe(F& f) {
    f.Add("fx", &FlameThrower::fx);
    f.Add("damage", &FlameThrower::damage);
    f.Add("fireRate", &FlameThrower::fireRate);
    f.Add("audioSource", &FlameThrower::audioSource);
    f.Add("canTakeDame", &FlameThrower::canTakeDame);
  }

  void StartShoot();
  void FinishShoot();
  bool IsShooting() const;

  // A flame particle touched `other`.
  void OnParticleCollision(engine::GameObject& other) override;

 protected:
  void Update() override;

 private:
  void FadeTo(float volume, bool stopAfter);
  engine::Tween fade_;
  float burnAgainIn_ = 0.0f;  // seconds until canTakeDame comes back
};

// The trooper's side of the gun: the mission's damage and rate go to the
// flame, and it starts and stops the flame.
class EnemyFlameThrowerShootController : public engine::Component {
  ENGINE_COMPONENT(EnemyFlameThrowerShootController)

  engine::Handle<FlameThrower> flameThrower;

  template <typename F>
  static void Describe(F& f) {
    f.Add("flameThrower", &EnemyFlameThrowerShootController::flameThrower);
  }

  void Init(std::int32_t damage, float fireRate);
  void StartShoot();
  void FinishShoot();
};

}  // namespace game

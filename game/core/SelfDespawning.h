#pragma once
// Small components that give their own object back to the SmartPool (or
// hide or destroy it) when its time, animation or effect is over, and two
// more that effects and dropped gear carry: a steady spin and a drop to the
// ground. Each sits on the object it manages.
//
// The timed ones wait in game time without a routine (GameTimeDelay), so a
// pooled effect that is spawned again costs no heap memory.

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimeDelay.h"

namespace game {

// Despawns its object through the SmartPool once a wait started by the
// derived class has ended; disabling the object cancels the wait.
class TimedDespawn : public engine::Component {
 protected:
  void StartDespawnWait(float seconds) { wait_.Start(GetWorld().GetTime(), seconds); }
  void Update() override;
  void OnDisable() override;

 private:
  GameTimeDelay wait_;
};

// Each time it is enabled: after `delay` seconds of game time, despawns its
// object through the SmartPool.
class AutoDeactiveAfterDelay : public TimedDespawn {
  ENGINE_COMPONENT(AutoDeactiveAfterDelay)

  float delay = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("delay", &AutoDeactiveAfterDelay::delay);
  }

 protected:
  void OnEnable() override;
};

// Each time it is enabled with PlayOnAwake: plays the state `animationName`
// and despawns its object `delay` seconds of game time later. A delay of 0
// becomes the length of the state playing then, and is kept for every later
// spawn.
class AutoDespawnAfterFinishAnimation : public TimedDespawn {
  ENGINE_COMPONENT(AutoDespawnAfterFinishAnimation)

  float delay = 0.0f;
  std::string animationName;
  bool PlayOnAwake = false;
  // Found among the object's children when the component is created, unless set.
  engine::Handle<engine::Animator> Animator;

  template <typename F>
  static void Describe(F& f) {
    f.Add("delay", &AutoDespawnAfterFinishAnimation::delay);
    f.Add("animationName", &AutoDespawnAfterFinishAnimation::animationName);
    f.Add("PlayOnAwake", &AutoDespawnAfterFinishAnimation::PlayOnAwake);
    f.Add("Animator", &AutoDespawnAfterFinishAnimation::Animator);
  }

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

// Watches the object's particle system and acts on its object (or, with
// isGotParrent, on the parent) once the system is no longer alive.
class ParticleEndWatcher : public engine::Component {
 public:
  bool isGotParrent = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("isGotParrent", &ParticleEndWatcher::isGotParrent);
  }

 protected:
  void OnStart() override;
  void Update() override;
  virtual void OnParticleFinished(engine::GameObject& target) = 0;

 private:
  engine::Handle<engine::ParticleSystem> particle_;
};

// Despawns its object (or its parent) once its particle effect has ended.
class AutoDespawnParticle : public ParticleEndWatcher {
  ENGINE_COMPONENT(AutoDespawnParticle)

 protected:
  void OnParticleFinished(engine::GameObject& target) override;
};

// Deactivates its object (or its parent) once its particle effect has ended.
class AutoDeactiveParticle : public ParticleEndWatcher {
  ENGINE_COMPONENT(AutoDeactiveParticle)

 protected:
  void OnParticleFinished(engine::GameObject& target) override;
};

// Destroys its object two seconds of game time after it first runs.
class AutoDestroy : public engine::Component {
  ENGINE_COMPONENT(AutoDestroy)

  static constexpr float kLifetime = 2.0f;

 protected:
  void OnStart() override;
};

// Spins its object about its local backward axis, 100 degrees a second of
// game time (loading marks, pick-up glints).
class Rotate : public engine::Component {
  ENGINE_COMPONENT(Rotate)

  static constexpr float kDegreesPerSecond = 100.0f;

 protected:
  void Update() override;
};

// When it first runs, loads the asset `item` ("Assets/Effect/Blood.json") in
// the background and parks one copy of it in the SmartPool.
class InstantiteSpawTemplates : public engine::Component {
  ENGINE_COMPONENT(InstantiteSpawTemplates)

  std::string item;

  template <typename F>
  static void Describe(F& f) {
    f.Add("item", &InstantiteSpawTemplates::item);
  }

 protected:
  void OnStart() override;
};

// Gear that falls when its holder lets go (an enemy's weapon as it dies).
class DropObject : public engine::Component {
  ENGINE_COMPONENT(DropObject)

  engine::Handle<engine::Rigidbody> rb;
  // Enabled by Drop. Left empty, it is filled with every collider on the
  // object and below when the component is created.
  std::vector<engine::Handle<engine::Collider>> colliders;

  template <typename F>
  static void Describe(F& f) {
    f.Add("rb", &DropObject::rb);
  }

  // Attached to a parent: becomes a free (not kinematic) body, detached,
  // with an upward push of 1. Then every collider is enabled.
  void Drop();

 protected:
  void OnCreate() override;
};

}  // namespace game

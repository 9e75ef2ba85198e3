/*
 * Ends short-lived objects from inside, through components that wait for a time, an animation or a
 * particle effect and then despawn, deactivate or destroy the object. The timed ones start a wait
 * in OnEnable, which the shared Update polls and OnDisable cancels. Spinning, preloading a
 * template and dropping gear stand apart from that cycle.
 */
#include "game/core/SelfDespawning.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/resources/AssetLoader.h"
#include "game/core/SmartPool.h"

namespace game {

using Korvane::Tools::DespawnThroughPool;
using Korvane::Tools::SmartPool;

// ---- timed despawns ---------------------------------------------------------------

void TimedDespawn::Update() {
  if (wait_.Elapsed(GetWorld().GetTime())) DespawnThroughPool(GetGameObject());
}

// An object can be disabled before its wait ends, and the old wait must not run on into its next
// spawn.
void TimedDespawn::OnDisable() {
  wait_.Stop();
}

void AutoDeactiveAfterDelay::OnEnable() {
  StartDespawnWait(delay);
}

// ---- AutoDespawnAfterFinishAnimation -------------------------------------------

void AutoDespawnAfterFinishAnimation::OnCreate() {
  if (!Animator) Animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
}

void AutoDespawnAfterFinishAnimation::OnEnable() {
  if (!PlayOnAwake) return;
  if (engine::Animator* animator = Animator.Get()) {
    animator->Play(animationName);
    // Read after Play, so that the length comes from the state current then. Without an Animator a
    // delay of 0 stays 0.
    if (delay == 0.0f) delay = animator->GetCurrentStateLength();
  }
  StartDespawnWait(delay);
}

// ---- particles -------------------------------------------------------------------

void ParticleEndWatcher::OnStart() {
  particle_ = GetGameObject().GetComponentInChildren<engine::ParticleSystem>(true);
}

void ParticleEndWatcher::Update() {
  const engine::ParticleSystem* particle = particle_.Get();
  // Without a particle system the effect never counts as finished. No flag records the end, so a
  // copy spawned again is watched again.
  if (!particle || particle->IsAlive()) return;
  // An effect without a parent looks after itself.
  engine::GameObject* parent = GetGameObject().GetParent();
  OnParticleFinished(isGotParrent && parent ? *parent : GetGameObject());
}

void AutoDespawnParticle::OnParticleFinished(engine::GameObject& target) {
  DespawnThroughPool(target);
}

void AutoDeactiveParticle::OnParticleFinished(engine::GameObject& target) {
  target.SetActive(false);
}

// ---- AutoDestroy, Rotate ---------------------------------------------------------

void AutoDestroy::OnStart() {
  GetWorld().Destroy(GetGameObject(), kLifetime);
}

void Rotate::Update() {
  engine::Transform& transform = GetTransform();
  // A deltaTime of 0.02 gives 2 degrees. Multiplying the turn on the right applies it about the
  // object's own axis.
  const float degrees = kDegreesPerSecond * GetWorld().GetTime().deltaTime;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, -1.0f));
  transform.SetLocalRotation(transform.localRotation() * turn);
}

// ---- InstantiteSpawTemplates -----------------------------------------------------

void InstantiteSpawTemplates::OnStart() {
  auto load = GetWorld().Service<engine::AssetLoader>().LoadTemplateAsync(item);
  engine::World* world = &GetWorld();
  // The copy goes to the pool of the world, whether or not this object is
  // still there when the load ends.
  load.operation.OnCompleted([world, prototype = load.prototype](const engine::AsyncOperation& op) {
    if (!op.Succeeded()) return;
    // The pool is looked up when the load ends, not when it starts; without one nothing is
    // preloaded.
    if (SmartPool* pool = RegisteredIn<SmartPool>(world)) pool->Preload(prototype->Get(), 1);
  });
}

// ---- DropObject ------------------------------------------------------------------

void DropObject::OnCreate() {
  if (!colliders.empty()) return;
  std::vector<engine::Collider*> found;
  GetGameObject().GetComponentsInChildren(found, true);
  colliders.assign(found.begin(), found.end());
}

void DropObject::Drop() {
  // A kinematic body does not respond to forces, so it is freed before the push. Once detached, a
  // second Drop pushes no more but still enables the colliders.
  if (GetGameObject().GetParent()) {
    if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(false);
    GetGameObject().SetParent(nullptr);
    if (engine::Rigidbody* body = rb.Get()) body->AddForce(glm::vec3(0.0f, 1.0f, 0.0f));
  }
  for (const auto& handle : colliders)
    if (engine::Collider* collider = handle.Get()) collider->SetEnabled(true);
}

}  // namespace game

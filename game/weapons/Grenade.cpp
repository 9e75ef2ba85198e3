/*
 * Throws a physics body with a single impulse and lets a timer, not a collision, decide when it
 * goes off. ReleaseGrenade frees the body and starts the fuse; Update polls the fuse, spawns the
 * explosion and returns the grenade to the pool.
 */
#include "game/weapons/Grenade.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/SmartPool.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"

namespace game {

glm::vec3 Grenade::LaunchImpulse(float mass, const glm::vec3& from, const glm::vec3& to,
                                 const glm::vec3& gravity, float time) {
  // Solves to = from + v t + g t² / 2 for v, then scales by mass. For mass 1, 10 m level in 2 s
  // and gravity -10, v is 5 across and 10 up.
  return mass * (to - from - 0.5f * gravity * time * time) / time;
}

void Grenade::OnCreate() {
  if (!rb) rb = GetGameObject().GetComponent<engine::Rigidbody>();
}

void Grenade::ReleaseGrenade(float timeToTarget) {
  engine::Rigidbody* body = rb.Get();
  IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  // The time is a divisor in LaunchImpulse; written as a negated test, this also turns away NaN.
  if (!body || !camera || !(timeToTarget > 0.0f)) return;
  const glm::vec3 target = camera->GetAimTargetPosition();
  body->SetIsKinematic(false);
  // An impulse adds to the velocity already there, so leftovers from an earlier use would bend the
  // arc.
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  GetGameObject().SetParent(nullptr, true);
  const glm::vec3 gravity = GetWorld().Service<engine::PhysicsWorld>().gravity();
  body->AddForce(
      LaunchImpulse(body->mass(), GetTransform().position(), target, gravity, timeToTarget),
      engine::ForceMode::Impulse);
  fuse_.Start(GetWorld().GetTime(), timeToTarget);
}

void Grenade::Update() {
  if (!fuse_.Elapsed(GetWorld().GetTime())) return;
  if (ResourceHelper* resources = RegisteredIn<ResourceHelper>(&GetWorld()))
    resources->GetEffect(EffectType::BigExplosion, GetTransform().position(),
                         GetTransform().rotation());
  Korvane::Tools::DespawnThroughPool(GetGameObject());
}

void Grenade::OnDisable() {
  // Keeps an old fuse from carrying over into the next use of a pooled grenade.
  fuse_.Stop();
}

}  // namespace game

/*
 * Carries one grenade from the hand to the explosion, stepped by animation events and then by
 * time. SpawmGrenade puts a kinematic grenade in the hand and keeps its body in grenadeRb;
 * GrenadeThow releases that body on an arc, moves the object to flying_ and starts explode_;
 * Update waits for that delay, plays the explosion and despawns the grenade. Each stage does
 * nothing when the one before left no grenade. targetPoint must be set before the throw event,
 * because the arc is computed there once.
 */
#include "game/player/PlayerGrenadeThrowHandle.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/SmartPool.h"
#include "game/data/DataController.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/player/PlayerShootController.h"

namespace game {

void PlayerGrenadeThrowHandle::OnAnimationEvent(std::string_view name,
                                                const engine::AnimationEvent& event) {
  // Built on the first event and shared by all instances. The strings must match the event names
  // in the animation letter for letter, odd spelling included.
  static const engine::AnimationEventTable<PlayerGrenadeThrowHandle> table{
      {"SpawmGrenade", &PlayerGrenadeThrowHandle::SpawmGrenade},
      {"GrenadeThow", &PlayerGrenadeThrowHandle::GrenadeThow},
      {"GrenadeThowEnd", &PlayerGrenadeThrowHandle::GrenadeThowEnd}};
  table.Dispatch(*this, name, event);
}

// Solves to = from + v*t + g*t*t/2 for the starting velocity v and multiplies it by the mass. With
// mass 2, a target 20 m away along x, gravity -10 on y and 1 second, v is (20, 5, 0) and the
// impulse (40, 10, 0). The body must start at rest, since an impulse adds to the velocity it
// already has.
glm::vec3 PlayerGrenadeThrowHandle::ArcImpulse(float mass, const glm::vec3& from,
                                               const glm::vec3& to, const glm::vec3& gravity,
                                               float seconds) {
  // Guards the division below; a zero time gives no push at all.
  if (seconds <= 0.0f) return glm::vec3(0.0f);
  return mass * (to - from - 0.5f * gravity * seconds * seconds) / seconds;
}

void PlayerGrenadeThrowHandle::SpawmGrenade() {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  const bool right = player && player->GetCoverDirection() == CoverDirection::Right;
  // With no player linked, or any cover direction but Right, the left hand is used.
  engine::GameObject* hand = right ? rightHandTarget.Get() : leftHandTarget.Get();
  if (!helper || !hand) return;
  engine::GameObject* grenade = helper->GetGrenade(*hand);
  if (!grenade) return;
  AttachAtOrigin(*grenade, hand);
  grenadeRb = grenade->GetComponent<engine::Rigidbody>();
  // Kinematic while held, so gravity and contacts cannot pull it out of the hand.
  if (engine::Rigidbody* rb = grenadeRb.Get()) rb->SetIsKinematic(true);
}

// Without a spawned grenade this returns before the count is touched, so only a real throw costs
// one.
void PlayerGrenadeThrowHandle::GrenadeThow() {
  engine::Rigidbody* rb = grenadeRb.Get();
  if (!rb) return;
  engine::GameObject& grenade = rb->GetGameObject();
  grenade.SetParent(nullptr, true);
  // The body must be dynamic before AddForce, as a kinematic one does not respond to forces.
  // Clearing the velocities gives ArcImpulse the start from rest that it assumes.
  rb->SetIsKinematic(false);
  rb->SetConstraints(engine::RigidbodyConstraints::None);
  rb->SetVelocity(glm::vec3(0.0f));
  rb->SetAngularVelocity(glm::vec3(0.0f));
  const glm::vec3 from = grenade.GetTransform().position();
  // force acts as a speed here: a target 40 m away at force 20 takes 2 seconds. A force of zero or
  // less gives time 0, and with it no impulse.
  timeToTarget = force > 0.0f ? glm::distance(from, targetPoint) / force : 0.0f;
  const glm::vec3 gravity = GetWorld().Service<engine::PhysicsWorld>().gravity();
  rb->AddForce(ArcImpulse(rb->mass(), from, targetPoint, gravity, timeToTarget),
               engine::ForceMode::Impulse);
  flying_ = &grenade;
  explode_.Start(GetWorld().GetTime(), timeToTarget);
  // Letting go of the body keeps a repeated throw event from launching the same grenade or
  // charging for it twice.
  grenadeRb.Reset();

  if (DataController* data = RegisteredIn<DataController>(&GetWorld()))
    data->AddGrenade(-1, true, 0);
  if (IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get()) hud->UpdateGrenadeText();
}

void PlayerGrenadeThrowHandle::GrenadeThowEnd() {
  if (IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get()) player->OnEndGrenade();
}

// flying_ is cleared before the explosion, so one throw explodes at most once. If the object is
// gone by then the handle is null and no effect appears. The effect takes its pose from the
// grenade, so it must come before the despawn.
void PlayerGrenadeThrowHandle::Update() {
  if (!explode_.Elapsed(GetWorld().GetTime())) return;
  engine::GameObject* grenade = flying_.Get();
  flying_.Reset();
  if (!grenade) return;
  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld()))
    helper->GetEffect(EffectType::GrenadeExplosion, grenade->GetTransform().position(),
                      grenade->GetTransform().rotation());
  Korvane::Tools::DespawnThroughPool(*grenade);
}

}  // namespace game

/*
 * Carries out the action lists of props and wraps the fight's shared services in one-call helpers.
 * RunActions settles Show and Hide on the target object itself and offers other names to the
 * target's IPropCall components. The service helpers look their receiver up through the world on
 * each call and do nothing when it is missing, so a prop can call them without a check of its own.
 */
#include "game/props/PropActions.h"

#include <spdlog/spdlog.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/MessageManager.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/ui/VibrationController.h"

namespace game {

void RunActions(const std::vector<PropAction>& actions) {
  for (const PropAction& action : actions) {
    engine::GameObject* target = action.target.Get();
    if (!target) {
      spdlog::warn("A prop action has no target");
      continue;
    }
    // Show and Hide are settled before the components are looked up, so an IPropCall is not asked
    // for either name here.
    if (action.call == "Show") {
      target->SetActive(true);
      continue;
    }
    if (action.call == "Hide") {
      target->SetActive(false);
      continue;
    }
    std::vector<IPropCall*> callees;
    target->GetComponents(callees);
    bool answered = false;
    // Call stands to the left of the || so that it runs for every callee; with answered on the
    // left, the operator would skip the remaining callees after the first success.
    for (IPropCall* callee : callees) answered = callee->Call(action.call) || answered;
    if (!answered) spdlog::warn("A prop action names a call its target does not have");
  }
}

glm::quat FacingNormal(const glm::vec3& normal) {
  return engine::Transform::LookRotation(normal);
}

engine::GameObject* SpawnPropEffect(engine::World& world, EffectType type,
                                    const glm::vec3& position, const glm::quat& rotation,
                                    engine::GameObject* parent) {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&world);
  if (!helper) return nullptr;
  if (parent) return helper->GetEffect(type, *parent, position, rotation);
  return helper->GetEffect(type, position, rotation);
}

void BigExplosionShake(engine::World& world) {
  if (IAimCamera* camera = FightLinks::Of(world).camera.Get()) camera->TriggerBigExplosionImpulse();
}

void SmallExplosionShake(engine::World& world) {
  if (IAimCamera* camera = FightLinks::Of(world).camera.Get())
    camera->TriggerSmallExplosionImpulse();
}

void MediumHaptic(engine::World& world) {
  if (VibrationController* vibration = RegisteredIn<VibrationController>(&world))
    vibration->PlayMedium();
}

void SendBus(engine::World& world, VellMessageType kind) {
  if (MessageManager* bus = RegisteredIn<MessageManager>(&world)) bus->SendMessage(Message(kind));
}

void ShowHudBadge(engine::World& world, BadgeType type) {
  if (IFightHud* hud = FightLinks::Of(world).hud.Get()) hud->ShowBadge(type);
}

void BlowApart(const std::vector<engine::Handle<engine::Rigidbody>>& bodies, float force,
               const glm::vec3& centre, float radius) {
  for (const auto& handle : bodies) {
    engine::Rigidbody* body = handle.Get();
    if (!body) continue;
    // This comes before the push because a kinematic body does not respond to forces; in the other
    // order the piece would stay where it is.
    body->SetIsKinematic(false);
    body->AddExplosionForce(force, centre, radius);
  }
}

void DisableColliders(engine::GameObject& object) {
  std::vector<engine::Collider*> colliders;
  object.GetComponents(colliders);
  for (engine::Collider* collider : colliders) collider->SetEnabled(false);
}

}  // namespace game

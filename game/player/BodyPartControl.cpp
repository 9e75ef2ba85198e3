/*
 * Passes hits on one bone to the character's shared health, and hands the bone to physics at
 * death. While the character lives its rigidbody is kinematic. Bullets come in by one of two
 * paths, one that scales and caps the damage and one that takes it as given. OnDead starts a
 * routine that frees the body a frame later.
 */
#include "game/player/BodyPartControl.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/ResourceHelper.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {

void BodyPartControl::OnCreate() {
  collider = GetGameObject().GetComponent<engine::Collider>();
  // The bone follows the animation until the character dies.
  if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
}

std::int32_t HeadShotDamage(BoneType boneType, std::int32_t damage, std::int32_t maxDamage) {
  const float multiplier = boneType == BoneType::Head ? 2.0f : 1.0f;
  // The cap comes after the doubling: 60 with a maximum of 100 deals 100 to the head, not 120, and
  // 60 elsewhere.
  const float dealt =
      std::min(static_cast<float>(damage) * multiplier, static_cast<float>(maxDamage));
  return static_cast<std::int32_t>(dealt);
}

std::int32_t BodyPartControl::GetDame(std::int32_t damage, std::int32_t maxDamage) const {
  return HeadShotDamage(boneType, damage, maxDamage);
}

void BodyPartControl::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                       const glm::vec3& direction, std::int32_t damage,
                                       std::int32_t maxDamage, std::int32_t& damageRemain) {
  // No damage is left over for anything behind this part, even when it has no health linked.
  damageRemain = 0;
  if (BaseHealth* h = health.Get())
    h->TakeDamageBullet(this, direction, GetDame(damage, maxDamage), true);
  if (ResourceHelper* resources = RegisteredIn<ResourceHelper>(&GetWorld()))
    resources->GetEffect(EffectType::Blood, location, engine::Transform::LookRotation(normal));
}

bool BodyPartControl::IsDead() const {
  const BaseHealth* h = health.Get();
  // A part with no health linked counts as dead, which matches the health of 0 reported below.
  return !h || h->isDead;
}

std::int32_t BodyPartControl::CurrentHealth() const {
  const BaseHealth* h = health.Get();
  return h ? h->health : 0;
}

void BodyPartControl::FreezeAnimation() {
  auto* character = GetGameObject().GetComponentInParent<CharactorAnimatorController>();
  // Stops the whole character's animator, not just this bone.
  if (character && character->animator) character->animator->speed = 0.0f;
}

void BodyPartControl::TakeTrackedBullet(const glm::vec3& direction, std::int32_t damage) {
  // The damage goes in unchanged, with no head bonus, cap or blood effect, so the caller must pass
  // the final value.
  if (BaseHealth* h = health.Get()) h->TakeDamageBullet(this, direction, damage, true);
}

void BodyPartControl::OnDead(const glm::vec3& direction) {
  if (deactiveWhenDead && collider) collider->SetEnabled(false);
  StartRoutine(LetGo(direction));
}

// Takes the direction by value, since the caller's reference may be gone when the routine resumes.
engine::Routine BodyPartControl::LetGo(glm::vec3 direction) {
  co_await engine::NextFrame{};
  engine::Rigidbody* body = rb.Get();
  if (!body) co_return;
  // Must come before the push, because a kinematic body does not respond to forces.
  body->SetIsKinematic(false);
  body->SetVelocity(glm::vec3(0.0f));
  // Only the spine and head are pushed; other bones start from rest. VelocityChange ignores mass,
  // so the direction's length is the speed gained.
  if (boneType == BoneType::Spine || boneType == BoneType::Head)
    body->AddForce(direction, engine::ForceMode::VelocityChange);
}

}  // namespace game

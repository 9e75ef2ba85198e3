/*
 * Moves three kinds of pooled shot a step per frame and gives them back when they are done. An
 * Init call sets the course and restarts the trail, and Update carries the shot on from there. The
 * tracer ends by its clock, the rocket on reaching its target, and the sniper bullet after a timed
 * flight along a curve. The sniper bullet alone calls a damage receiver here; the rocket leaves an
 * explosion effect where it lands.
 */
#include "game/weapons/Projectile.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/SmartPool.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/ui/AudioController.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

namespace {

glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
  const glm::vec3 gap = to - from;
  const float distance = glm::length(gap);
  // Landing exactly on `to` prevents overshoot: over a 10 m gap with steps of 8, the first call
  // moves 8 and the second returns `to`. The zero test guards the division below even for a
  // negative step.
  if (distance <= step || distance == 0.0f) return to;
  return from + gap / distance * step;
}

}  // namespace

void Projectile::SetTrail(bool on) {
  if (engine::TrailRenderer* renderer = trail.Get()) {
    // Old points are dropped before emission resumes, or a reused trail would stretch from its
    // last flight to the new start. The shot must therefore already stand at its start when this
    // is called.
    if (on) renderer->Clear();
    renderer->emitting = on;
  }
}

void Projectile::Init(const glm::vec3& initPos, const glm::vec3& direction) {
  GetTransform().SetPosition(initPos);
  // A zero vector has no direction to face, so the previous facing stays.
  if (glm::length(direction) > 0.0f) GetTransform().SetForward(direction);
  isTarget = false;
  SetTrail(true);
  returnClock_ = 0.0f;
}

void Projectile::Init(const glm::vec3& initPos, const glm::vec3& direction, float newSpeed) {
  speed = newSpeed;
  Init(initPos, direction);
}

void Projectile::Init(const glm::vec3& initPos, const glm::vec3& targetPoint, bool targeted) {
  GetTransform().SetPosition(initPos);
  target = targetPoint;
  isTarget = targeted;
  SetTrail(true);
  returnClock_ = 0.0f;
}

void Projectile::MoveTowardsTarget(float deltaTime) {
  engine::Transform& trans = GetTransform();
  trans.SetPosition(MoveTowards(trans.position(), target, speed * deltaTime));
}

void Projectile::Update() {
  const float dt = GetWorld().GetTime().deltaTime;
  if (isTarget)
    MoveTowardsTarget(dt);
  else
    GetTransform().SetPosition(GetTransform().position() + GetTransform().forward() * speed * dt);

  // The clock runs whether or not the target was reached. Emission stops at 0.5 s and the object
  // goes back at 0.6 s, which leaves the trail time to fade.
  if (returnClock_ < 0.0f) return;
  returnClock_ += dt;
  if (returnClock_ >= kTrailTime) SetTrail(false);
  if (returnClock_ >= kTrailTime + kTrailFade) {
    // Set before the despawn so that the return is asked for once.
    returnClock_ = -1.0f;
    Korvane::Tools::DespawnThroughPool(GetGameObject());
  }
}

void RocketProjectile::Init(const glm::vec3& targetPoint) {
  target = targetPoint;
  isTarget = true;
  SetTrail(true);
}

// The base Update is not called, so the tracer's clock does not advance here and a rocket goes
// back only by arriving.
void RocketProjectile::Update() {
  const float dt = GetWorld().GetTime().deltaTime;
  engine::Transform& trans = GetTransform();
  MoveTowardsTarget(dt);
  // Measured after the move, so the rocket explodes in the same frame in which it lands.
  const glm::vec3 toTarget = target - trans.position();
  if (glm::length(toTarget) > kArrived) {
    const glm::quat goal = engine::Transform::LookRotation(toTarget);
    const glm::quat now = trans.rotation();
    const float angle = glm::degrees(glm::angle(glm::inverse(now) * goal));
    if (angle > 0.0f) {
      // The share of the remaining turn allowed this frame: at 50 degrees per second, 0.02 s and
      // 90 degrees to go, it is 1/90, one degree. The cap at 1 stops it turning past the goal.
      const float step = std::min(1.0f, rotationSpeed * dt / angle);
      trans.SetRotation(glm::slerp(now, goal, step));
    }
    return;
  }
  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld()))
    helper->GetEffect(EffectType::RocketExplosion, trans.position(), glm::identity<glm::quat>());
  Korvane::Tools::DespawnThroughPool(GetGameObject());
}

void SniperProjectile::Init(IBulletCameraTarget& bodyPart, std::int32_t bulletDamage,
                            const glm::vec3& initPos, const glm::vec3& targetPoint,
                            const glm::vec3& hitNormal) {
  GetTransform().SetPosition(initPos);
  if (glm::length(targetPoint - initPos) > 0.0f) GetTransform().LookAt(targetPoint);
  target = targetPoint;
  isTarget = true;
  normal = hitNormal;
  bodyPart_ = &bodyPart;
  // The interface pointer cannot tell when its object is destroyed, so a handle to the same object
  // is kept beside it for BodyPart() to check.
  bodyPartOwner_ = engine::Handle<engine::Object>(dynamic_cast<engine::Object*>(&bodyPart));
  damage = bulletDamage;
  SetTrail(true);
  start_ = initPos;
  waited_ = 0.0f;
  t_ = 0.0f;
  flying_ = false;
}

void SniperProjectile::OnEnable() {
  FightLinks& links = FightLinks::Of(GetWorld());
  if (IAimCamera* camera = links.camera.Get()) camera->SetActive(false);
  if (IPlayerControls* controls = links.controls.Get()) controls->SetDisplay(false);
}

void SniperProjectile::OnDisable() {
  if (IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get()) camera->SetActive(true);
}

void SniperProjectile::Update() {
  if (engine::GameObject* model = bulletTrans.Get())
    model->GetTransform().Rotate(glm::vec3(0.0f, 0.0f, rotationSpeed));
  if (!isTarget) {
    // Taken from the pool but never aimed: nothing to fly to.
    Korvane::Tools::DespawnThroughPool(GetGameObject());
    return;
  }

  const float dt = GetWorld().GetTime().deltaTime;
  if (!flying_) {
    waited_ += dt;
    // The frame that ends the wait only plays the sound and fixes the start point; movement begins
    // on the next one.
    if (waited_ < kStartWait) return;
    flying_ = true;
    if (AudioController* audio = RegisteredIn<AudioController>(&GetWorld()))
      audio->PlaySfx("bullet_time", 1.0f);
    start_ = GetTransform().position();
    return;
  }
  if (t_ < kFlightTime) {
    t_ += dt;
    // At t_ = 0.125 the curve is read at 0.5, halfway with the default line. The last step can
    // carry t_ past 0.25, and without the clamp mix would then overshoot the target.
    const float along = std::clamp(animationCurve.Evaluate(4.0f * t_), 0.0f, 1.0f);
    GetTransform().SetPosition(glm::mix(start_, target, along));
    return;
  }
  Arrive();
}

// The blood shows even if the body part has gone during the flight; the damage is then dropped.
// The references are cleared before the despawn so a pooled bullet does not hold on to its last
// victim.
void SniperProjectile::Arrive() {
  isTarget = false;
  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld()))
    helper->GetEffect(EffectType::Blood, target, engine::Transform::LookRotation(normal));
  if (IBulletCameraTarget* part = BodyPart())
    part->TakeTrackedBullet(GetTransform().forward(), damage);
  bodyPart_ = nullptr;
  bodyPartOwner_.Reset();
  Korvane::Tools::DespawnThroughPool(GetGameObject());
}

}  // namespace game

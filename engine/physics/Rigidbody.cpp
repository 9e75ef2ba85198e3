/*
 * Holds a rigid body's settings and acts on its Bullet body while it is in the physics world.
 * Settings live in the fields and are kept without an entry; with one, each change is reported to
 * the implementation. Velocities, forces and sleep live only in the Bullet body, so without one
 * the getters return fallbacks and the calls that change them are dropped. Those calls also ignore
 * kinematic bodies, and the ones that set or add motion wake the body.
 */
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsImpl.h"

namespace engine {
namespace {

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}

// The world inertia tensor times `v`: turns an angular acceleration or
// velocity change into a torque or angular impulse.
btVector3 InertiaTimes(const btRigidBody& body, const btVector3& v) {
  const btVector3 inv = body.getInvInertiaDiagLocal();
  // Bullet stores inverse inertia, with zero for an axis that cannot be turned. Such an axis gets
  // 0 here instead of a division by zero: an inverse of (0.5, 0, 0.25) gives (2, 0, 4).
  const btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                       inv.z() > 0 ? 1 / inv.z() : 0);
  const btMatrix3x3& r = body.getCenterOfMassTransform().getBasis();
  // The diagonal holds only in the body's inertia frame, so the vector is turned into that frame,
  // scaled per axis and turned back to world axes.
  return r * (diag * (r.transpose() * v));
}

}  // namespace

// Velocity is not among the copied members, and entry_ stays null, so the copy must be enabled to
// get a body of its own.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      constraints_(other.constraints_) {}

Rigidbody::~Rigidbody() {
  if (entry_) entry_->impl->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::ImplOf(GetWorld()).AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (entry_) entry_->impl->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Kept above zero because Bullet treats a body of zero mass as static.
  mass_ = std::max(mass, 1e-7f);
  if (entry_) entry_->impl->BodySettingsChanged(*this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // An unchanged value returns early, so BodyKinematicChanged runs only on a real switch between
  // the two modes.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  if (entry_) entry_->impl->BodyKinematicChanged(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (entry_) entry_->impl->BodySettingsChanged(*this);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (entry_) entry_->impl->BodySettingsChanged(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (entry_) entry_->impl->BodySettingsChanged(*this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (entry_) entry_->impl->BodySettingsChanged(*this);
}

glm::vec3 Rigidbody::velocity() const {
  const btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  return body ? ToGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  // The product is per component, so motion along an axis whose linear factor is zero is removed
  // before it is stored.
  body->setLinearVelocity(ToBt(velocity) * body->getLinearFactor());
  // A sleeping body is not moved by the simulation, so without this the new velocity would have no
  // effect until something else woke it.
  body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  const btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  return body ? ToGlm(body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  body->setAngularVelocity(ToBt(radiansPerSecond) * body->getAngularFactor());
  body->activate(true);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
  const btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  // Without a Bullet body the object's origin stands in, which need not be the centre of mass of
  // its shapes.
  return body ? ToGlm(body->getCenterOfMassPosition()) : GetTransform().position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  const btVector3 f = ToBt(force);
  // Bullet divides by the mass, so the two modes that disregard it multiply by mass_ first. For a
  // 2 kg body, a VelocityChange of 3 becomes an impulse of 6 and adds 3 metres per second.
  switch (mode) {
    case ForceMode::Force:
      body->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      body->applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      body->applyCentralImpulse(f * mass_);
      break;
  }
  body->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inertia plays the part that mass plays in AddForce. It differs by axis and turns with the
      // body, so a single factor would not do.
      body->applyTorque(InertiaTimes(*body, t));
      break;
    case ForceMode::Impulse:
      body->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body->applyTorqueImpulse(InertiaTimes(*body, t));
      break;
  }
  body->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  // Bullet expects the point of attack relative to the centre of mass, in world axes. A zero arm
  // gives a push without any turning.
  const btVector3 arm = ToBt(position) - body->getCenterOfMassPosition();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body->applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      body->applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      body->applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      body->applyImpulse(f * mass_, arm);
      break;
  }
  body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  const glm::vec3 com = ToGlm(body->getCenterOfMassPosition());
  const float distance = glm::length(com - centre);
  // A radius of zero or less means unlimited range at full strength.
  if (radius > 0.0f && distance > radius) return;
  // Strength falls linearly with distance from the real centre: at distance 4 and radius 10 the
  // factor is 0.6, so a force of 100 becomes 60.
  const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
  // Only the direction uses this lowered centre. With the centre at the origin, the body at (4, 0,
  // 0) and a modifier of 3, the push points along (0.8, 0.6, 0).
  const glm::vec3 apparent = centre - glm::vec3(0.0f, upwardsModifier, 0.0f);
  glm::vec3 direction = com - apparent;
  const float length = glm::length(direction);
  // Straight up when the two points practically coincide, which avoids dividing by a length near
  // zero.
  direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::Sleep() {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (!body || isKinematic_) return;
  // Velocities and pending forces are cleared before the state changes; otherwise the body would
  // carry on with its old motion when woken.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  if (body && !isKinematic_) body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  const btRigidBody* body = entry_ ? entry_->impl->BulletBody(*this) : nullptr;
  // A missing or kinematic body counts as not sleeping, so false does not prove that the body is
  // being simulated.
  return body && !isKinematic_ && body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine

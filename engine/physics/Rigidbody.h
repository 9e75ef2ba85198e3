#pragma once
// A rigid body: puts its object under physics. Its colliders are those on its
// object and on children that have no rigid body of their own; together they
// form one compound shape, and the centre of mass lies at their
// volume-weighted centre.
//
// A dynamic body moves by gravity, forces and contacts, and its pose is
// written to the transform after every physics step. A kinematic body does
// the opposite: it takes its transform's pose before every step (so it
// follows animation) and pushes dynamic bodies out of its way. Moving the
// transform of a dynamic body teleports it.
//
// Velocities are in metres per second; angular velocities in radians per
// second about world axes. Forces, torques and velocity changes are ignored
// while the body is kinematic or out of the world (inactive object).

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodyEntry;
class PhysicsImpl;
}  // namespace physics_detail

class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody)
  Rigidbody() = default;
  // A copy has the same settings, no velocity, and is in no physics world.
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // Templates may start a body kinematic (a helmet or a weapon carried by a
  // character, until it falls).
  template <typename F>
  static void Describe(F& f) {
    f.Add("isKinematic", &Rigidbody::isKinematic_);
  }

  float mass() const { return mass_; }
  // Kilograms; values below 1e-7 are raised to it.
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  // Turning a body dynamic starts it from rest.
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Linear and angular drag: each step scales the velocity by 1 / (1 + drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& radiansPerSecond);
  // The centre of mass in world space (the object's position while out of the world).
  glm::vec3 worldCenterOfMass() const;

  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // A force at a world point: it pushes and, off the centre of mass, turns.
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                          ForceMode mode = ForceMode::Force);
  // A push away from `centre`, along the line from it (lowered by
  // `upwardsModifier` metres, which makes bodies lift) to the centre of mass.
  // The strength falls linearly from `force` at the centre to nothing at
  // `radius`; a body further away is not touched. A radius of zero or less
  // gives the full force at any distance.
  void AddExplosionForce(float force, const glm::vec3& centre, float radius,
                         float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

  // A sleeping body stays still and costs nothing until something touches it,
  // a force reaches it, or WakeUp is called. Bodies fall asleep by themselves
  // after resting for a while.
  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_detail::PhysicsImpl;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  physics_detail::BodyEntry* entry_ = nullptr;  // owned by the physics world
};

}  // namespace engine

/*
 * Carries joint settings to the physics implementation. Enabling a joint adds it there; disabling
 * or destroying it takes it out again if entry_ is set. Setters store their value first and then
 * call SettingsChanged, which does nothing further without an entry. The Describe overrides supply
 * the kind and the settings particular to one joint type.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsImpl.h"

namespace engine {

// The copied handle ties the copy to the same connected body as the original, while entry_ stays
// at its null default.
Joint::Joint(const Joint& other)
    : Component(other),
      connectedBody_(other.connectedBody_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      enableCollision_(other.enableCollision_) {}

Joint::~Joint() {
  // The derived part is already destroyed here, so the removal must not end in a call to Describe,
  // which is pure virtual at this level.
  if (entry_) entry_->impl->RemoveJoint(*this);
}

void Joint::OnEnable() {
  PhysicsWorld::ImplOf(GetWorld()).AddJoint(*this);
}

void Joint::OnDisable() {
  if (entry_) entry_->impl->RemoveJoint(*this);
}

void Joint::SettingsChanged() {
  if (entry_) entry_->impl->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  SettingsChanged();
}

void Joint::SetAnchor(const glm::vec3& anchor) {
  anchor_ = anchor;
  SettingsChanged();
}

void Joint::SetAxis(const glm::vec3& axis) {
  axis_ = axis;
  SettingsChanged();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  SettingsChanged();
}

void CharacterJoint::SetSwingAxis(const glm::vec3& axis) {
  swingAxis_ = axis;
  SettingsChanged();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
  lowTwistLimit_ = low;
  highTwistLimit_ = high;
  // One notification after both limits are stored, so the implementation is not told of a
  // half-changed pair.
  SettingsChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
  swing1Limit_ = swing1;
  swing2Limit_ = swing2;
  SettingsChanged();
}

void CharacterJoint::Describe(physics_detail::JointDesc& out) const {
  out.kind = physics_detail::JointKind::Character;
  out.secondaryAxis = swingAxis_;
  out.lowTwist = lowTwistLimit_;
  out.highTwist = highTwistLimit_;
  out.swing1 = swing1Limit_;
  out.swing2 = swing2Limit_;
}

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
  useLimits_ = use;
  minLimit_ = minDegrees;
  maxLimit_ = maxDegrees;
  SettingsChanged();
}

void HingeJoint::Describe(physics_detail::JointDesc& out) const {
  out.kind = physics_detail::JointKind::Hinge;
  // The limits are written even when useLimits is false, so the flag decides whether they mean
  // anything.
  out.useLimits = useLimits_;
  out.minLimit = minLimit_;
  out.maxLimit = maxLimit_;
}

void FixedJoint::Describe(physics_detail::JointDesc& out) const {
  out.kind = physics_detail::JointKind::Fixed;
}

}  // namespace engine

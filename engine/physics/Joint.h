#pragma once
// Joints tie the rigid body on their object to a connected body (or, with
// none, to the point in space where the joint was when it was made). The
// anchor and axes are in the joint object's local space; the connected
// body's side of the joint is fixed where the anchor was when the joint was
// made (or when one of the two bodies last changed shape). Bodies tied by a
// joint do not collide with each other unless enableCollision is set.
//
// Angles are in degrees and measure how far the joint's own body has turned
// relative to the connected body about the axis since the joint was made,
// positive by the right-hand rule in numbers (about +x, from +y towards +z).
//
// A joint waits, doing nothing, while either body is out of the world.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace physics_detail {
struct JointEntry;
struct JointDesc;
class PhysicsImpl;
}  // namespace physics_detail

class Joint : public Component {
 public:
  ~Joint() override;

  Rigidbody* connectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  glm::vec3 anchor() const { return anchor_; }
  void SetAnchor(const glm::vec3& anchor);
  // The main axis: the twist axis of a character joint, the hinge's axis.
  glm::vec3 axis() const { return axis_; }
  void SetAxis(const glm::vec3& axis);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

 protected:
  Joint() = default;
  // A copy has the same settings and is in no physics world.
  Joint(const Joint& other);

  void OnEnable() override;
  void OnDisable() override;
  // Derived classes call this when a setting changes.
  void SettingsChanged();

 private:
  friend class physics_detail::PhysicsImpl;
  virtual void Describe(physics_detail::JointDesc& out) const = 0;

  Handle<Rigidbody> connectedBody_;
  glm::vec3 anchor_{0.0f};
  glm::vec3 axis_{1.0f, 0.0f, 0.0f};
  bool enableCollision_ = false;
  physics_detail::JointEntry* entry_ = nullptr;  // owned by the physics world
};

// A ball joint with limits, the usual joint of a ragdoll limb. The body may
// twist about `axis` (relative to the connected body) between lowTwistLimit
// and highTwistLimit, and swing away from it by up to swing1Limit about
// `swingAxis` and swing2Limit about the axis normal to both.
class CharacterJoint final : public Joint {
  ENGINE_COMPONENT(CharacterJoint)
  CharacterJoint() = default;

  glm::vec3 swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const glm::vec3& axis);
  float lowTwistLimit() const { return lowTwistLimit_; }
  float highTwistLimit() const { return highTwistLimit_; }
  void SetTwistLimits(float low, float high);
  float swing1Limit() const { return swing1Limit_; }
  float swing2Limit() const { return swing2Limit_; }
  void SetSwingLimits(float swing1, float swing2);

 private:
  void Describe(physics_detail::JointDesc& out) const override;
  glm::vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float lowTwistLimit_ = -20.0f;
  float highTwistLimit_ = 70.0f;
  float swing1Limit_ = 40.0f;
  float swing2Limit_ = 40.0f;
};

// A hinge about `axis`, optionally limited to [minLimit, maxLimit] degrees
// from where it was made (an elbow, a knee, a door).
class HingeJoint final : public Joint {
  ENGINE_COMPONENT(HingeJoint)
  HingeJoint() = default;

  bool useLimits() const { return useLimits_; }
  float minLimit() const { return minLimit_; }
  float maxLimit() const { return maxLimit_; }
  void SetLimits(bool use, float minDegrees, float maxDegrees);

 private:
  void Describe(physics_detail::JointDesc& out) const override;
  bool useLimits_ = false;
  float minLimit_ = 0.0f;
  float maxLimit_ = 0.0f;
};

// Holds the two bodies in the pose they had when it was made.
class FixedJoint final : public Joint {
  ENGINE_COMPONENT(FixedJoint)
  FixedJoint() = default;

 private:
  void Describe(physics_detail::JointDesc& out) const override;
};

}  // namespace engine

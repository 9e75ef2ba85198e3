// Joints: the Bullet constraint behind each, rebuilt whenever one of its
// bodies is.

#include "engine/physics/detail/PhysicsImpl.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {
namespace {

// Columns of a joint frame: `main` first, `secondary` made normal to it
// third, the second completing a right-handed set.
glm::quat FrameBasis(const glm::vec3& main, const glm::vec3& secondary) {
  // A near-zero main direction falls back to X, so normalize never divides by zero. The rest is
  // one Gram-Schmidt step: z is secondary with its part along x removed. For main (0, 2, 0) and
  // secondary (1, 1, 0), x is (0, 1, 0), z is (1, 0, 0) and y = z cross x is (0, 0, 1).
  glm::vec3 x = glm::length(main) > 1e-6f ? glm::normalize(main) : glm::vec3(1, 0, 0);
  glm::vec3 z = secondary - x * glm::dot(secondary, x);
  // A secondary that is zero or parallel to main leaves nothing to normalize, so an axis well away
  // from x takes its place.
  if (glm::length(z) < 1e-6f) {
    const glm::vec3 any = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    z = any - x * glm::dot(any, x);
  }
  z = glm::normalize(z);
  const glm::vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace

// Only registers the joint and marks it dirty; the constraint itself is made in RebuildJoint. A
// set entry_ means already registered, so a second call does nothing.
void PhysicsImpl::AddJoint(Joint& joint) {
  if (joint.entry_) return;
  JointEntry* j = TakeEntry(jointPool_, freeJoints_, this);
  j->joint = &joint;
  j->serial = nextSerial_++;
  j->dirty = true;
  joint.entry_ = j;
  joints_.push_back(j);
  structureDirty_ = true;
}

void PhysicsImpl::RemoveJoint(Joint& joint) {
  JointEntry* j = joint.entry_;
  if (!j) return;
  // The constraint goes first, while the entry is still intact; the entry is then wiped and
  // returned to the free list for reuse.
  ReleaseJoint(j);
  std::erase(joints_, j);
  joint.entry_ = nullptr;
  j->joint = nullptr;
  j->serial = 0;
  j->dirty = false;
  freeJoints_.push_back(j);
}

void PhysicsImpl::JointChanged(Joint& joint) {
  if (JointEntry* j = joint.entry_) {
    j->dirty = true;
    structureDirty_ = true;
  }
}

// A Bullet constraint refers to its two rigid bodies directly, so it has to leave before either
// body does. The joint stays registered and dirty, to be rebuilt later. ReleaseJoint does not
// touch joints_, so the loop's iterators stay valid.
void PhysicsImpl::BreakJointsOf(BodyEntry* b) {
  for (JointEntry* j : joints_)
    if (j->a == b || j->b == b) {
      ReleaseJoint(j);
      j->dirty = true;
      structureDirty_ = true;
    }
}

void PhysicsImpl::ReleaseJoint(JointEntry* j) {
  if (j->constraint) {
    // The world holds a raw pointer to the constraint, so it must be removed there before reset()
    // destroys it.
    dynamics_->removeConstraint(j->constraint.get());
    j->constraint.reset();
  }
  j->a = j->b = nullptr;
}

void PhysicsImpl::RebuildJoint(JointEntry* j) {
  // Releasing first means that every early return below leaves the joint with no constraint.
  ReleaseJoint(j);
  Joint& joint = *j->joint;
  GameObject& object = joint.GetGameObject();
  BodyEntry* own = nullptr;
  for (int i = 0; i < object.ComponentCount() && !own; ++i)
    if (auto* rb = dynamic_cast<Rigidbody*>(object.GetComponentAt(i)); rb && rb->entry_)
      own = rb->entry_;
  Rigidbody* connected = joint.connectedBody();
  BodyEntry* other = connected ? connected->entry_ : nullptr;
  // Waits (stays dirty) until both bodies are in the world.
  if (!own || !own->inWorld || (connected && (!other || !other->inWorld))) return;
  // Cleared before the self-connection test, so that the warning is not repeated until something
  // marks the joint dirty again.
  j->dirty = false;
  if (own == other) {
    Log::Warning("Physics: joint on \"{}\" is connected to its own body", object.GetName());
    return;
  }
  JointDesc desc;
  joint.Describe(desc);
  const Transform& t = object.GetTransform();
  const glm::vec3 where = t.TransformPoint(joint.anchor());
  glm::quat basis;
  if (desc.kind == JointKind::Hinge) {
    // Bullet's hinge turns about the frame's third axis.
    const glm::quat x = FrameBasis(joint.axis(), desc.secondaryAxis);
    // A quarter turn about Y carries Z onto X, so the third axis of the new basis is the joint
    // axis, which FrameBasis put first.
    basis = x * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  } else if (desc.kind == JointKind::Character) {
    basis = FrameBasis(joint.axis(), desc.secondaryAxis);
  } else {
    basis = glm::identity<glm::quat>();
  }
  const btTransform frame(ToBt(t.rotation() * basis), ToBt(where));
  btRigidBody& bodyB = *own->body;
  // Without a connected body, the joint is tied to fixedBody_. The connected side is A and the
  // joint's own body is B.
  btRigidBody& bodyA = other ? *other->body : *fixedBody_;
  // Both frames describe the same world frame, each relative to its body's centre of mass, so the
  // pose at rebuild time is the joint's zero position.
  const btTransform frameA = bodyA.getCenterOfMassTransform().inverse() * frame;
  const btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * frame;
  switch (desc.kind) {
    case JointKind::Character: {
      // Bullet's twist range is symmetric: turn the connected side's frame to
      // the middle of [low, high] and allow half the range either way.
      const float low = std::min(desc.lowTwist, desc.highTwist);
      const float high = std::max(desc.lowTwist, desc.highTwist);
      // With twist limits -20 and 70, the middle is 25 degrees and setLimit gets a half range of
      // 45.
      const btQuaternion middle(btVector3(1, 0, 0), glm::radians(0.5f * (low + high)));
      const btTransform turnedA = frameA * btTransform(middle);
      auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, turnedA, frameB);
      cone->setLimit(glm::radians(std::max(desc.swing1, 0.0f)),
                     glm::radians(std::max(desc.swing2, 0.0f)), glm::radians(0.5f * (high - low)));
      j->constraint = std::move(cone);
      break;
    }
    case JointKind::Hinge: {
      // Negating the limits also swaps their order: 0 to 90 degrees becomes -90 to 0. Without
      // useLimits, setLimit is not called and the hinge turns freely.
      auto hinge = std::make_unique<btHingeConstraint>(bodyA, bodyB, frameA, frameB, false);
      // Bullet measures the hinge angle the other way round.
      if (desc.useLimits)
        hinge->setLimit(glm::radians(-std::max(desc.minLimit, desc.maxLimit)),
                        glm::radians(-std::min(desc.minLimit, desc.maxLimit)));
      j->constraint = std::move(hinge);
      break;
    }
    case JointKind::Fixed:
      j->constraint = std::make_unique<btFixedConstraint>(bodyA, bodyB, frameA, frameB);
      break;
  }
  // Bullet's flag disables collisions between the linked bodies, hence the negation.
  dynamics_->addConstraint(j->constraint.get(), !joint.enableCollision());
  // BreakJointsOf finds the joint through these two; a stays null when the joint is tied to
  // fixedBody_.
  j->a = other;
  j->b = own;
}

}  // namespace engine::physics_detail

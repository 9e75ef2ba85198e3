// Between the scene and Bullet: building what the marks ask for, moving
// Bullet's objects to their transforms before a step, and writing the
// dynamic bodies' poses back after it.

#include "engine/physics/detail/PhysicsImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {

// ---- building ---------------------------------------------------------------

void PhysicsImpl::Flush() {
  if (!structureDirty_ || flushing_) return;
  flushing_ = true;
  // Cleared before the work, so that a mark made while building sets it again and the check at the
  // end runs another pass.
  structureDirty_ = false;
  // Indexing and rereading the size lets entries appended during the loop be handled too, where
  // iterators could be invalidated.
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    ColliderEntry* e = dirtyColliders_[i];
    e->queued = false;
    if (!e->collider || (!e->ownerDirty && !e->shapeDirty)) continue;
    BodyEntry* owner = FindOwner(*e->collider);
    // Detach must come first, because BuildShape destroys the shape the old Bullet object may
    // still use. A mere change of owner keeps an existing shape.
    Detach(e);
    if (e->shapeDirty || !e->btShape) BuildShape(e, ReadPose(e->collider->GetGameObject()).scale);
    Attach(e, owner);
    e->lastParent = e->collider->GetGameObject().GetParent();
    e->ownerDirty = e->shapeDirty = false;
  }
  dirtyColliders_.clear();
  // Bodies follow the colliders so that they are rebuilt from the finished shapes, and joints
  // follow the bodies because a Bullet constraint refers to its rigid bodies.
  for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
    BodyEntry* b = dirtyBodies_[i];
    b->queued = false;
    if (b->rb && b->shapeDirty) RebuildBody(b);
  }
  dirtyBodies_.clear();
  for (JointEntry* j : joints_)
    if (j->dirty) RebuildJoint(j);
  if (allProxiesDirty_) {
    allProxiesDirty_ = false;
    for (ColliderEntry* e : ownObjects_) {
      UpdateOwnTag(e);
      RefreshProxy(e->object.get());
    }
    for (BodyEntry* b : bodies_)
      if (b->inWorld) {
        UpdateBodyTag(b);
        RefreshProxy(b->body.get());
      }
  }
  if (orderDirty_) SortBodies();
  flushing_ = false;
  // Building may have marked more (a collider whose body appeared meanwhile).
  if (structureDirty_) Flush();
}

// Bullet recreates the proxy and drops its cached pairs, so they are filtered afresh; callers
// therefore update the tag first. An object without a handle is not in the broadphase and needs
// nothing.
void PhysicsImpl::RefreshProxy(btCollisionObject* object) {
  if (object && object->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(object);
}

// ---- poses ------------------------------------------------------------------

bool PhysicsImpl::KinematicInPlace(const BodyEntry& b) const {
  const std::uint64_t stamp = b.poseStamp;
  const GameObject& object = b.rb->GetGameObject();
  // A stamp of 0 means the pose was never confirmed. With stamp 40, a chain stamp of 40 still
  // counts as in place and 41 does not.
  if (stamp == 0 || object.GetTransform().ChainStamp() > stamp) return false;
  for (const ColliderEntry* s : b.solids) {
    const GameObject& so = s->collider->GetGameObject();
    if (&so != &object && so.GetParent() != s->lastParent) return false;
    if (so.GetLayer() != s->layer || so.GetTransform().ChainStamp() > stamp) return false;
  }
  return true;
}

void PhysicsImpl::SyncTransforms() {
  Sync(false);
}

// Flushes first so that the loops see current objects. The loops only queue colliders that need a
// new owner or shape, and the closing Flush rebuilds them once both lists have been walked.
void PhysicsImpl::Sync(bool forStep) {
  Flush();
  for (size_t i = 0; i < ownObjects_.size(); ++i) {
    ColliderEntry* e = ownObjects_[i];
    const GameObject& object = e->collider->GetGameObject();
    if (object.GetParent() != e->lastParent) {
      // Moved in the hierarchy: perhaps under a rigid body now.
      e->ownerDirty = true;
      QueueCollider(e);
      continue;
    }
    if (object.GetLayer() != e->layer) {
      e->layer = object.GetLayer();
      UpdateOwnTag(e);
      RefreshProxy(e->object.get());
    }
    // Nothing in its chain has moved since its pose was last found current.
    if (e->poseStamp != 0 && object.GetTransform().ChainStamp() <= e->poseStamp) continue;
    // Taken before the pose is read, so that any later move gets a newer stamp and is not missed.
    const std::uint64_t seen = world_.TransformStamp();
    const Pose pose = ReadPose(object);
    if (SamePose(pose, e->lastPose)) {
      e->poseStamp = seen;
      continue;
    }
    // The scale is baked into the shape, so a new scale needs a rebuild, while a move or turn only
    // needs a new transform.
    if (pose.scale != e->lastPose.scale) {
      e->shapeDirty = true;
      QueueCollider(e);
      continue;
    }
    e->lastPose = pose;
    e->poseStamp = seen;
    const btTransform placed = ShapePose(pose, e->collider->center());
    e->object->setWorldTransform(placed);
    if (!e->isTrigger) e->object->setInterpolationWorldTransform(placed);
    // Bullet's queries search the broadphase boxes, so the box has to follow the object at once,
    // even when no step comes next.
    dynamics_->updateSingleAabb(e->object.get());
  }
  for (BodyEntry* b : bodies_) {
    if (!b->inWorld) continue;
    const GameObject& object = b->rb->GetGameObject();
    if (object.GetParent() != b->lastParent) orderDirty_ = true;
    btRigidBody& body = *b->body;
    // An unmoved kinematic body skips the collider checks, but its state before the step must
    // still be recorded.
    if (b->rb->isKinematic() && KinematicInPlace(*b)) {
      if (forStep) {
        b->preLinear = body.getLinearVelocity();
        b->preAngular = body.getAngularVelocity();
        b->preCenter = body.getCenterOfMassPosition();
      }
      continue;
    }
    const std::uint64_t seen = world_.TransformStamp();
    bool requeued = false;
    const Pose pose = ReadPose(object);
    // The body's colliders: layers, scale, and children that moved relative
    // to the body (bones under a kinematic root).
    bool layersChanged = false;
    for (ColliderEntry* s : b->solids) {
      const GameObject& so = s->collider->GetGameObject();
      if (&so != &object && so.GetParent() != s->lastParent) {
        s->ownerDirty = true;
        QueueCollider(s);
        requeued = true;
        continue;
      }
      if (so.GetLayer() != s->layer) {
        s->layer = so.GetLayer();
        layersChanged = true;
      }
      // Measured against the body's object, so moving the whole body changes nothing here and only
      // a child's own motion counts.
      const Pose rel = RelativePose(so, object, pose.scale);
      if (rel.scale != s->lastPose.scale) {
        s->shapeDirty = true;
        QueueCollider(s);
        requeued = true;
        continue;
      }
      if (&so == &object || s->childIndex < 0 || SamePose(rel, s->lastPose)) continue;
      s->lastPose = rel;
      s->childLocal = ShapePose(rel, s->collider->center());
      // Compound children are placed in the body's principal frame, hence the inverse in front.
      // The last argument makes the compound recompute its bounds.
      b->compound->updateChildTransform(s->childIndex, b->invPrincipal * s->childLocal, true);
    }
    if (layersChanged) {
      UpdateBodyTag(b);
      RefreshProxy(b->body.get());
    }
    if (b->rb->isKinematic()) {
      // Bullet places a body by its centre of mass. If principal is a shift of (0, 1, 0), an
      // unrotated object at (5, 0, 0) puts the body at (5, 1, 0); WriteBack applies invPrincipal
      // to get back to (5, 0, 0).
      body.setWorldTransform(ToBt(pose) * b->principal);
      b->lastPose = pose;
      // With a collider still queued the pose is not confirmed: 0 makes the next Sync check this
      // body in full.
      b->poseStamp = requeued ? 0 : seen;
    } else {
      b->poseStamp = 0;
    }
    if (!b->rb->isKinematic() && !SamePose(pose, b->lastPose)) {
      // Someone moved the transform of a dynamic body: teleport it there.
      body.setCenterOfMassTransform(ToBt(pose) * b->principal);
      // A sleeping body would otherwise hang at its new place. Its velocity is left alone, so it
      // carries on at its old speed.
      body.activate(true);
      dynamics_->updateSingleAabb(&body);
      b->lastPose = pose;
    }
    // Recorded after any teleport, so preCenter is where the step really starts.
    if (forStep) {
      b->preLinear = body.getLinearVelocity();
      b->preAngular = body.getAngularVelocity();
      b->preCenter = body.getCenterOfMassPosition();
    }
  }
  if (structureDirty_) Flush();
}

void PhysicsImpl::WriteBack() {
  // Moving a parent's transform carries its children along, so the order of writing matters where
  // one body's object lies under another's.
  if (orderDirty_) SortBodies();
  for (BodyEntry* b : bodies_) {
    if (!IsDynamic(*b)) continue;
    const btRigidBody& body = *b->body;
    // A sleeping body has not moved, so its transform and lastPose still agree and need no write.
    // Kinematic bodies are left out above because they follow their transforms, not the other way
    // round.
    if (!body.isActive()) continue;
    const btTransform pose = body.getCenterOfMassTransform() * b->invPrincipal;
    Transform& t = b->rb->GetGameObject().GetTransform();
    t.SetPosition(ToGlm(pose.getOrigin()));
    t.SetRotation(ToGlm(pose.getRotation()));
    // Read back what the transform now says, so that the next Sync sees an
    // unchanged pose as unchanged to the last bit.
    b->lastPose = ReadPose(b->rb->GetGameObject());
  }
}

}  // namespace engine::physics_detail

// Colliders: their pooled entries, how each finds the rigid body it belongs
// to, and the collision objects of their own that static colliders and
// triggers are.

#include "engine/physics/detail/PhysicsImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {

// ---- pools ------------------------------------------------------------------

void PhysicsImpl::FreeCollider(ColliderEntry* e) {
  e->collider = nullptr;
  // Serials are handed out from 1, so 0 matches no contact recorded earlier.
  e->serial = 0;
  e->body = nullptr;
  e->childIndex = -1;
  // Released in order of use: the object points at the shape, and a mesh shape reads the arrays
  // below it.
  e->object.reset();
  e->meshShape = nullptr;
  e->btShape.reset();
  e->meshArray.reset();
  e->meshVertices.clear();
  e->meshIndices.clear();
  e->tag = ObjectTag{};
  e->poseStamp = 0;
  // queued is left as it stands. The entry may still sit in dirtyColliders_, and clearing the flag
  // would let a reuse list it twice.
  e->ownerDirty = e->shapeDirty = false;
  freeColliders_.push_back(e);
}

void PhysicsImpl::QueueCollider(ColliderEntry* e) {
  structureDirty_ = true;
  if (e->queued) return;
  e->queued = true;
  dirtyColliders_.push_back(e);
}

// ---- registration -----------------------------------------------------------

void PhysicsImpl::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  ColliderEntry* e = TakeEntry(colliderPool_, freeColliders_, this);
  e->collider = &collider;
  // A reused entry gets a new number too, so pairs recorded for its former collider no longer
  // match it.
  e->serial = nextSerial_++;
  e->layer = collider.GetGameObject().GetLayer();
  e->shapeDirty = true;
  e->ownerDirty = true;
  collider.entry_ = e;
  QueueCollider(e);
}

void PhysicsImpl::RemoveCollider(Collider& collider) {
  ColliderEntry* e = collider.entry_;
  if (!e) return;
  // Must come before FreeCollider, which clears the body and object that Detach needs to unlink
  // the entry.
  Detach(e);
  collider.entry_ = nullptr;
  FreeCollider(e);
}

void PhysicsImpl::ColliderChanged(Collider& collider) {
  ColliderEntry* e = collider.entry_;
  if (!e) return;
  e->shapeDirty = true;
  QueueCollider(e);
}

// Walks up from the collider's own object, so the nearest rigid body wins. One without an entry is
// passed over and the search goes on to the parents.
BodyEntry* PhysicsImpl::FindOwner(const Collider& collider) const {
  for (const GameObject* o = &collider.GetGameObject(); o; o = o->GetParent()) {
    for (int i = 0; i < o->ComponentCount(); ++i)
      if (auto* rb = dynamic_cast<Rigidbody*>(o->GetComponentAt(i)); rb && rb->entry_)
        return rb->entry_;
  }
  return nullptr;
}

// Queues the registered colliders on the object and everywhere below it, including those under a
// nested rigid body.
void PhysicsImpl::MarkSubtree(GameObject& object) {
  for (int i = 0; i < object.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<Collider*>(object.GetComponentAt(i)); c && c->entry_) {
      c->entry_->ownerDirty = true;
      QueueCollider(c->entry_);
    }
  for (int i = 0; i < object.ChildCount(); ++i) MarkSubtree(*object.GetChild(i));
}

// Reads the link that Attach made, not the scene: a newly added collider reports null until it has
// been attached.
Rigidbody* PhysicsImpl::AttachedBody(const Collider& collider) const {
  const ColliderEntry* e = collider.entry_;
  return e && e->body ? e->body->rb : nullptr;
}

// ---- which body a collider belongs to ---------------------------------------

void PhysicsImpl::Detach(ColliderEntry* e) {
  if (e->object) RemoveOwnObject(e);
  if (BodyEntry* b = e->body) {
    // These flags choose the list to unlink from, so they must still have the values they had when
    // Attach ran.
    if (e->isTrigger || e->isMesh) {
      std::erase(b->triggers, e);
    } else {
      RemoveSolid(b, e);
    }
    e->body = nullptr;
  }
  e->childIndex = -1;
}

void PhysicsImpl::Attach(ColliderEntry* e, BodyEntry* owner) {
  if (e->isMesh && owner) {
    Log::Warning("Physics: mesh collider on \"{}\" is static and ignores the rigid body above it",
                 e->collider->GetGameObject().GetName());
    owner = nullptr;
  }
  // Set before AddOwnObject, because UpdateOwnTag copies the body into a trigger's tag.
  e->body = owner;
  if (!e->btShape) return;  // nothing to collide with (an empty mesh)
  // A trigger on a body is both an object of its own and an entry in the body's list. A solid is
  // only listed here, and the queued body takes it in later.
  if (!owner || e->isTrigger) {
    AddOwnObject(e);
    if (owner) owner->triggers.push_back(e);
  } else {
    owner->solids.push_back(e);
    QueueBody(owner);
  }
}

// ---- objects of their own ---------------------------------------------------

void PhysicsImpl::UpdateOwnTag(ColliderEntry* e) {
  e->tag.kind = e->isTrigger ? ObjectKind::Trigger : ObjectKind::Static;
  e->tag.collider = e;
  // PairFilter uses this to drop pairs within one body, and to let a trigger through only if
  // either side has a body.
  e->tag.body = e->isTrigger ? e->body : nullptr;
  e->tag.layerBits = Layers::MaskOf(e->layer);
  e->tag.touchMask = touch_[e->layer];
}

void PhysicsImpl::AddOwnObject(ColliderEntry* e) {
  const Pose pose = ReadPose(e->collider->GetGameObject());
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(e->btShape.get());
  const btTransform placed = ShapePose(pose, e->collider->center());
  object->setWorldTransform(placed);
  object->setInterpolationWorldTransform(placed);
  object->setFriction(kFriction);
  if (e->isTrigger) {
    object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                              btCollisionObject::CF_KINEMATIC_OBJECT);
    object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // Asleep: Bullet then leaves its bounds alone until Sync moves it.
    object->forceActivationState(ISLAND_SLEEPING);
  }
  // Read again before UpdateOwnTag, which derives both layer masks from it.
  e->layer = e->collider->GetGameObject().GetLayer();
  UpdateOwnTag(e);
  object->setUserPointer(&e->tag);
  e->object = std::move(object);
  e->lastPose = pose;
  // The shape, transform and tag must be in place by now, since PairFilter rejects an object
  // without a tag. That filter decides the pairs instead of the two group masks passed here.
  dynamics_->addCollisionObject(e->object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
  e->ownIndex = static_cast<int>(ownObjects_.size());
  ownObjects_.push_back(e);
  // Only the add that brings the count to exactly 64 starts the countdown; the 65th does not
  // restart it. Step then rebuilds the tree at the end of its third countdown step and zeroes the
  // count.
  if (++addedSinceOptimize_ == kBulkAdd) optimizeCountdown_ = kSettleSteps;
}

void PhysicsImpl::RemoveOwnObject(ColliderEntry* e) {
  // Bullet holds a bare pointer, so the object leaves the world before it is destroyed.
  dynamics_->removeCollisionObject(e->object.get());
  const int index = e->ownIndex;
  if (index >= 0 && index < static_cast<int>(ownObjects_.size()) && ownObjects_[index] == e) {
    // The last entry fills the gap: removing A from [A, B, C] leaves [C, B], with C's index now 0.
    // The order of ownObjects_ is therefore not kept.
    ownObjects_[index] = ownObjects_.back();
    ownObjects_[index]->ownIndex = index;
    ownObjects_.pop_back();
  }
  // Comes after the swap, which writes e's own index back when e was the last entry.
  e->ownIndex = -1;
  e->object.reset();
}

}  // namespace engine::physics_detail

// Rigid bodies: their pooled entries, the compound or single shape built
// from their colliders, mass and inertia, and the settings Bullet takes
// from the component.

#include "engine/physics/detail/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {
namespace {

// A body whose kinetic energy per kilogram stays below about half a square of
// these speeds for two seconds falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;

// Bullet's damping scales velocity by (1 - d)^dt each step; drag here means
// a factor of 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float perStep = 1.0f / (1.0f + drag * dt);
  // Solves (1 - d)^dt = perStep for d, so d = 1 - perStep^(1/dt). With drag 1 and dt 0.02, perStep
  // is 1/1.02 = 0.9804, its 50th power is about 0.372 and d is about 0.628; Bullet's (1 -
  // 0.628)^0.02 then gives 0.9804 back.
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Counts the ancestors: 0 for a root object, 1 for its child. SortBodies uses it as the sort key.
int DepthOf(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.GetParent(); p; p = p->GetParent()) ++depth;
  return depth;
}

}  // namespace

// The order of the test matters: a pooled entry has a null rb, but also inWorld false, so rb is
// not read.
bool IsDynamic(const BodyEntry& b) {
  return b.inWorld && !b.rb->isKinematic();
}

// Marks the shape for a rebuild even when the entry already waits; `queued` keeps it from being
// listed twice.
void PhysicsImpl::QueueBody(BodyEntry* b) {
  structureDirty_ = true;
  b->shapeDirty = true;
  if (b->queued) return;
  b->queued = true;
  dirtyBodies_.push_back(b);
}

// Builds nothing in Bullet yet: the entry is only queued, and its btRigidBody is made when
// RebuildBody reaches PlaceBody.
void PhysicsImpl::AddBody(Rigidbody& rb) {
  if (rb.entry_) return;
  BodyEntry* b = TakeEntry(bodyPool_, freeBodies_, this);
  b->rb = &rb;
  b->serial = nextSerial_++;
  rb.entry_ = b;
  bodies_.push_back(b);
  orderDirty_ = true;
  QueueBody(b);
  MarkSubtree(rb.GetGameObject());
  for (JointEntry* j : joints_) j->dirty = true;
}

void PhysicsImpl::RemoveBody(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  BreakJointsOf(b);
  RemoveBodyFromWorld(b);
  // The colliders outlive the body, so each one forgets it and is queued with ownerDirty set to
  // have its owner worked out again.
  for (ColliderEntry* s : b->solids) {
    s->body = nullptr;
    s->childIndex = -1;
    s->ownerDirty = true;
    QueueCollider(s);
  }
  for (ColliderEntry* t : b->triggers) {
    t->body = nullptr;
    t->tag.body = nullptr;
    t->ownerDirty = true;
    QueueCollider(t);
  }
  b->single = nullptr;
  b->solids.clear();
  b->triggers.clear();
  // The Bullet body goes before the compound, because it may still point to that shape.
  b->body.reset();
  b->compound.reset();
  std::erase(bodies_, b);
  rb.entry_ = nullptr;
  b->rb = nullptr;
  b->serial = 0;
  b->tag = ObjectTag{};
  b->poseStamp = 0;
  // `queued` is deliberately not cleared here: the entry may still stand in dirtyBodies_, and a
  // reused entry would otherwise be listed a second time.
  b->shapeDirty = false;
  b->inWorld = false;
  freeBodies_.push_back(b);
}

// Without a Bullet body there is nothing to update, since AddBodyToWorld applies the current
// settings later. A dynamic body is woken so that the change takes effect even if it was asleep.
void PhysicsImpl::BodySettingsChanged(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b || !b->body) return;
  ApplyBodySettings(b);
  if (!rb.isKinematic()) b->body->activate(true);
}

void PhysicsImpl::BodyKinematicChanged(Rigidbody& rb) {
  // Pending rebuilds run first, so the entry is read only after this call.
  Flush();
  BodyEntry* b = rb.entry_;
  if (!b || !b->body || !b->inWorld) return;
  RemoveBodyFromWorld(b);
  btRigidBody& body = *b->body;
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  // Start from where the transform is now: for a ragdoll, the animated pose.
  const Pose pose = ReadPose(rb.GetGameObject());
  // Bullet's body origin is the centre of mass, turned to the principal axes, while the transform
  // holds the object's origin; `principal` leads from one to the other.
  body.setCenterOfMassTransform(ToBt(pose) * b->principal);
  b->lastPose = pose;
  AddBodyToWorld(b);
}

// Flushes queued changes first; null means the body has no entry or is out of the world.
btRigidBody* PhysicsImpl::BulletBody(const Rigidbody& rb) {
  Flush();
  BodyEntry* b = rb.entry_;
  return b && b->inWorld ? b->body.get() : nullptr;
}

// The layer bits are the union over all solids, so they must be refreshed when the solids or their
// layers change. With no solids they are 0.
void PhysicsImpl::UpdateBodyTag(BodyEntry* b) {
  b->tag.kind = ObjectKind::Body;
  b->tag.collider = nullptr;
  b->tag.body = b;
  std::uint32_t bits = 0;
  for (const ColliderEntry* s : b->solids) bits |= Layers::MaskOf(s->layer);
  b->tag.layerBits = bits;
  b->tag.touchMask = TouchMaskOf(bits);
}

void PhysicsImpl::RemoveSolid(BodyEntry* b, ColliderEntry* e) {
  if (b->single == e) {
    // The body must let go of the shape before the shape goes.
    RemoveBodyFromWorld(b);
    b->single = nullptr;
    // The compound exists here because RebuildBody creates it before it sets `single`. It serves
    // as an empty shape until the queued rebuild.
    if (b->body) b->body->setCollisionShape(b->compound.get());
  } else if (b->compound && e->btShape) {
    b->compound->removeChildShape(e->btShape.get());
    // Contacts remember child numbers, which have just shifted.
    if (b->body && b->inWorld)
      broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(b->body->getBroadphaseHandle(),
                                                                  dispatcher_.get());
  }
  std::erase(b->solids, e);
  QueueBody(b);
}

void PhysicsImpl::RemoveBodyFromWorld(BodyEntry* b) {
  if (!b->inWorld) return;
  dynamics_->removeRigidBody(b->body.get());
  b->inWorld = false;
}

void PhysicsImpl::AddBodyToWorld(BodyEntry* b) {
  // Settings come first because addRigidBody looks at the static and kinematic flags and at the
  // gravity flag while adding.
  ApplyBodySettings(b);
  dynamics_->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
  b->inWorld = true;
}

void PhysicsImpl::RebuildBody(BodyEntry* b) {
  b->shapeDirty = false;
  b->poseStamp = 0;
  BreakJointsOf(b);
  RemoveBodyFromWorld(b);
  GameObject& object = b->rb->GetGameObject();
  const Pose pose = ReadPose(object);
  if (!b->compound) b->compound = std::make_unique<btCompoundShape>(true, 4);
  btCompoundShape& compound = *b->compound;
  // Taking children from the end avoids moving the remaining ones into the gap.
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const int n = static_cast<int>(b->solids.size());
  b->single = nullptr;
  if (n == 1 && &b->solids[0]->collider->GetGameObject() == &object) {
    // The centre of mass is the shape's centre and its axes are the
    // shape's own, in which box, sphere and capsule inertias are diagonal.
    ColliderEntry* s = b->solids[0];
    s->layer = object.GetLayer();
    // Collider and body are the same object, so the result is no offset, no rotation and the
    // body's scale. A centre of (0, 0.5, 0) under scale 2 puts childLocal at (0, 1, 0).
    s->lastPose = RelativePose(object, object, pose.scale);
    s->childLocal = ShapePose(s->lastPose, s->collider->center());
    s->childIndex = 0;
    btVector3 inertia;
    // Inertia is kept for one kilogram and multiplied by the mass in ApplyBodySettings, so a new
    // mass needs no rebuild.
    s->btShape->calculateLocalInertia(1.0f, inertia);
    // The floor matters for tiny shapes: Bullet takes a zero inertia as an axis that cannot turn,
    // and a nearly zero one gives a huge inverse.
    inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
    b->single = s;
    b->principal = s->childLocal;
    b->invPrincipal = s->childLocal.inverse();
    b->unitInertia = inertia;
    PlaceBody(b, s->btShape.get(), pose);
    return;
  }
  scratchMasses_.clear();
  btScalar total = 0;
  for (ColliderEntry* s : b->solids) {
    s->layer = s->collider->GetGameObject().GetLayer();
    s->lastPose = RelativePose(s->collider->GetGameObject(), object, pose.scale);
    s->childLocal = ShapePose(s->lastPose, s->collider->center());
    compound.addChildShape(s->childLocal, s->btShape.get());
    // Volume serves as mass, and the floor keeps the total above zero for the divisions below.
    // Volumes 1 and 3 put the centre of mass three quarters of the way to the second shape.
    const btScalar m = std::max(s->shape.volume, 1e-9f);
    scratchMasses_.push_back(m);
    total += m;
  }
  btTransform principal = btTransform::getIdentity();
  // A body without solids gets the inertia of a one-kilogram cube with one-metre sides: (1 + 1) /
  // 12 = 1/6.
  btVector3 inertia(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);
  if (n > 0) {
    compound.calculatePrincipalAxisTransform(scratchMasses_.data(), principal, inertia);
    // The masses were volumes, so dividing by their sum brings the inertia back to one kilogram.
    inertia /= total;
    const btTransform inverse = principal.inverse();
    for (int i = 0; i < n; ++i) {
      // Undoes the shift to the principal frame: pose * principal * inverse * childLocal equals
      // pose * childLocal, so the shapes stay where the colliders are. Only the last child
      // recalculates the compound's bounds.
      compound.updateChildTransform(i, inverse * b->solids[i]->childLocal, i == n - 1);
      b->solids[i]->childIndex = i;
    }
  }
  inertia.setMax(btVector3(1e-6f, 1e-6f, 1e-6f));
  b->principal = principal;
  b->invPrincipal = principal.inverse();
  b->unitInertia = inertia;
  PlaceBody(b, &compound, pose);
}

void PhysicsImpl::PlaceBody(BodyEntry* b, btCollisionShape* shape, const Pose& pose) {
  if (!b->body) {
    // The mass of 1 is provisional; AddBodyToWorld sets the real one. There is no motion state, so
    // poses are set directly.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, b->unitInertia);
    b->body = std::make_unique<btRigidBody>(info);
    // Bullet keeps this address, so the entry must not move while its body exists.
    b->body->setUserPointer(&b->tag);
  } else {
    b->body->setCollisionShape(shape);
  }
  b->body->setCenterOfMassTransform(ToBt(pose) * b->principal);
  b->lastPose = pose;
  b->lastParent = b->rb->GetGameObject().GetParent();
  UpdateBodyTag(b);
  AddBodyToWorld(b);
}

void PhysicsImpl::ApplyBodySettings(BodyEntry* b) {
  const Rigidbody& rb = *b->rb;
  btRigidBody& body = *b->body;
  const int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.isKinematic()) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // setMassProps marks a massless body static; a kinematic one must not be.
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.setMassProps(rb.mass(), b->unitInertia * rb.mass());
    body.setCollisionFlags(flags);
    // setActivationState cannot leave DISABLE_DEACTIVATION, hence the forced change; otherwise a
    // body that was once kinematic would never fall asleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  const int bodyFlags = body.getFlags();
  if (rb.useGravity() && !rb.isKinematic()) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    // Without this flag, addRigidBody would give a dynamic body the world's gravity again.
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  // Until SetDampingStep has supplied a positive step, the fixed time step stands in.
  const float dt = dampingStep_ > 0.0f ? dampingStep_ : world_.GetTime().fixedDeltaTime;
  body.setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));
  const RigidbodyConstraints c = rb.constraints();
  using RC = RigidbodyConstraints;
  // A factor of 0 removes movement along that world axis, and 1 leaves it free.
  body.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
  body.setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                  HasConstraint(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                  HasConstraint(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
  body.setFriction(kFriction);
  body.setRestitution(0.0f);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  // setMassProps changes only the local inertia; this brings the world-space tensor in line with
  // it and the current rotation.
  body.updateInertiaTensor();
}

void PhysicsImpl::SetDampingStep(float dt) {
  // Damping depends on the step length, so it is recalculated only when that changes. Bodies not
  // built yet pick up the new step in ApplyBodySettings.
  if (dt == dampingStep_) return;
  dampingStep_ = dt;
  for (BodyEntry* b : bodies_)
    if (b->body)
      b->body->setDamping(DampingFor(b->rb->drag(), dt), DampingFor(b->rb->angularDrag(), dt));
}

void PhysicsImpl::SortBodies() {
  orderDirty_ = false;
  for (BodyEntry* b : bodies_) {
    b->depth = DepthOf(b->rb->GetGameObject());
    b->lastParent = b->rb->GetGameObject().GetParent();
  }
  // Bodies higher in the hierarchy come before those nested below them. The order among equal
  // depths is unspecified, as std::sort is not stable.
  std::sort(bodies_.begin(), bodies_.end(),
            [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
}

}  // namespace engine::physics_detail

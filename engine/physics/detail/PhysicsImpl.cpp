#include "engine/physics/detail/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMemory.h"
#include "engine/physics/detail/Geometry.h"

namespace engine::physics_detail {
namespace {

// Contact points closer than this count as touching. Bullet keeps points up
// to 2 cm apart in its manifolds; a centimetre is the usual contact offset.
constexpr float kTouchDistance = 0.01f;
// Friction of every collider (there are no materials yet).
constexpr float kFriction = 0.6f;
// A body whose kinetic energy per kilogram stays below about half a square of
// these speeds for two seconds falls asleep.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
constexpr float kMinExtent = 1e-4f;

// ---- conversions -------------------------------------------------------------

btVector3 ToBt(const glm::vec3& v) {
  return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}
Vec ToVec(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
btVector3 ToBt(const Vec& v) {
  return {static_cast<btScalar>(v.x), static_cast<btScalar>(v.y), static_cast<btScalar>(v.z)};
}

Pose ReadPose(const GameObject& object) {
  const Transform& t = object.GetTransform();
  return {t.position(), t.rotation(), t.lossyScale()};
}

btTransform ToBt(const Pose& pose) {
  return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

// Where a collider's shape sits: its object's pose moved by the scaled centre.
btTransform ShapePose(const Pose& pose, const glm::vec3& center) {
  const glm::vec3 offset = pose.rotation * (center * pose.scale);
  return btTransform(ToBt(pose.rotation), ToBt(pose.position + offset));
}

// A collider's pose in its body's frame (unscaled, at the body object's
// origin), composed from the local values of the objects in between. Built
// from local values alone, it does not change while the body moves, so an
// unchanged pose compares equal to the last bit.
Pose RelativePose(const GameObject& collider, const GameObject& body, const glm::vec3& bodyScale) {
  Pose rel;
  rel.scale = glm::vec3(1.0f);
  for (const GameObject* o = &collider; o && o != &body; o = o->GetParent()) {
    const Transform& t = o->GetTransform();
    rel.position = t.localPosition() + t.localRotation() * (t.localScale() * rel.position);
    rel.rotation = t.localRotation() * rel.rotation;
    rel.scale = t.localScale() * rel.scale;
  }
  rel.position *= bodyScale;
  rel.scale *= bodyScale;
  return rel;
}

bool SamePose(const Pose& a, const Pose& b) {
  return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
}

// Bullet's damping scales velocity by (1 - d)^dt each step; drag here means
// a factor of 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
  const float perStep = 1.0f / (1.0f + drag * dt);
  return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// ---- Bullet hooks ------------------------------------------------------------

// The layer matrix for the colliders inside compound bodies: Bullet asks
// about each child pair before it looks for contacts.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  const auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  if (!ea || !eb) return true;
  return ea->impl->LayersTouch(ea->layer, eb->layer);
}

void SetUpBulletOnce() {
  static const bool done = [] {
    InstallBulletMemory();
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
    return true;
  }();
  (void)done;
}

// ---- shapes in queries ---------------------------------------------------------

enum class CastResult { Miss, Hit, StartsInside };

Vec AxisVector(int axis) {
  Vec v(0.0);
  v[axis] = 1.0;
  return v;
}

// Casts against the triangles of a mesh near the ray (local coordinates).
struct MeshCast : btTriangleCallback {
  Vec o, d;
  double maxT = 0.0;
  double radius = 0.0;
  bool hit = false;
  bool inside = false;
  SurfaceHit best;

  void processTriangle(btVector3* tri, int, int) override {
    if (inside) return;
    const Vec a = ToVec(tri[0]), b = ToVec(tri[1]), c = ToVec(tri[2]);
    SurfaceHit h;
    if (radius <= 0.0) {
      if (!RayTriangle(o, d, maxT, a, b, c, h)) return;
    } else {
      if (DistanceSquared(o, ClosestPointOnTriangle(o, a, b, c)) < radius * radius) {
        inside = true;
        return;
      }
      if (!SweepSphereTriangle(o, d, maxT, radius, a, b, c, h)) return;
    }
    best = h;
    maxT = h.t;
    hit = true;
  }
};

struct MeshOverlap : btTriangleCallback {
  Vec c;
  double radius = 0.0;
  bool found = false;
  void processTriangle(btVector3* tri, int, int) override {
    if (found) return;
    const Vec p = ClosestPointOnTriangle(c, ToVec(tri[0]), ToVec(tri[1]), ToVec(tri[2]));
    found = DistanceSquared(c, p) <= radius * radius;
  }
};

// A ray (sweepRadius 0) or a moving sphere against one collider placed at
// `pose`. World in, world out.
CastResult CastShape(const ColliderEntry& e, const btTransform& pose, const Vec& origin,
                     const Vec& dir, double maxT, double sweepRadius, SurfaceHit& hit) {
  const btMatrix3x3& basis = pose.getBasis();
  const Vec p = ToVec(pose.getOrigin());
  // Into the shape's frame: the transpose of the basis undoes the rotation.
  const Vec rel = origin - p;
  const Vec axes[3] = {ToVec(basis.getColumn(0)), ToVec(basis.getColumn(1)),
                       ToVec(basis.getColumn(2))};
  auto toLocal = [&](const Vec& v) {
    return Vec(glm::dot(axes[0], v), glm::dot(axes[1], v), glm::dot(axes[2], v));
  };
  const Vec o = toLocal(rel);
  const Vec d = toLocal(dir);
  const ScaledShape& s = e.shape;
  const double sr = sweepRadius;
  SurfaceHit local;
  bool found = false;
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const double r = s.radius + sr;
      if (glm::dot(o, o) < r * r) return CastResult::StartsInside;
      found = RaySphere(o, d, maxT, Vec(0.0), r, local);
      break;
    }
    case ShapeKind::Capsule: {
      const Vec a = AxisVector(s.axis) * -static_cast<double>(s.halfSegment);
      const Vec b = -a;
      const double r = s.radius + sr;
      if (DistanceSquared(o, ClosestPointOnSegment(o, a, b)) < r * r)
        return CastResult::StartsInside;
      found = RayCapsule(o, d, maxT, a, b, r, local);
      break;
    }
    case ShapeKind::Box: {
      const Vec h(s.half);
      if (sr <= 0.0) {
        if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z)
          return CastResult::StartsInside;
        found = RayBox(o, d, maxT, h, local);
      } else {
        if (DistanceSquared(o, ClosestPointOnBox(o, h)) < sr * sr) return CastResult::StartsInside;
        found = RayRoundedBox(o, d, maxT, h, sr, local);
      }
      break;
    }
    case ShapeKind::Mesh: {
      if (!e.meshShape) return CastResult::Miss;
      MeshCast cast;
      cast.o = o;
      cast.d = d;
      cast.maxT = maxT;
      cast.radius = sr;
      const btVector3 from = ToBt(o), to = ToBt(o + d * maxT);
      if (sr <= 0.0) {
        e.meshShape->performRaycast(&cast, from, to);
      } else {
        const btScalar r = static_cast<btScalar>(sr);
        e.meshShape->performConvexcast(&cast, from, to, btVector3(-r, -r, -r), btVector3(r, r, r));
      }
      if (cast.inside) return CastResult::StartsInside;
      found = cast.hit;
      local = cast.best;
      break;
    }
  }
  if (!found) return CastResult::Miss;
  hit.t = local.t;
  hit.normal = axes[0] * local.normal.x + axes[1] * local.normal.y + axes[2] * local.normal.z;
  return CastResult::Hit;
}

bool OverlapsShape(const ColliderEntry& e, const btTransform& pose, const Vec& centre,
                   double radius) {
  const btVector3 local = pose.invXform(ToBt(centre));
  const Vec c = ToVec(local);
  const ScaledShape& s = e.shape;
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const double r = s.radius + radius;
      return glm::dot(c, c) <= r * r;
    }
    case ShapeKind::Capsule: {
      const Vec a = AxisVector(s.axis) * -static_cast<double>(s.halfSegment);
      const double r = s.radius + radius;
      return DistanceSquared(c, ClosestPointOnSegment(c, a, -a)) <= r * r;
    }
    case ShapeKind::Box:
      return DistanceSquared(c, ClosestPointOnBox(c, Vec(s.half))) <= radius * radius;
    case ShapeKind::Mesh: {
      if (!e.meshShape) return false;
      MeshOverlap overlap;
      overlap.c = c;
      overlap.radius = radius;
      const btScalar r = static_cast<btScalar>(radius);
      e.meshShape->processAllTriangles(&overlap, local - btVector3(r, r, r),
                                       local + btVector3(r, r, r));
      return overlap.found;
    }
  }
  return false;
}

bool IsDynamic(const BodyEntry& b) {
  return b.inWorld && !b.rb->isKinematic();
}

// The collider a contact point belongs to on one side of a manifold.
ColliderEntry* ColliderOf(const ObjectTag& tag, int index) {
  if (tag.kind != ObjectKind::Body) return tag.collider;
  if (tag.body->single) return tag.body->single;
  const btCompoundShape* compound = tag.body->compound.get();
  if (!compound) return nullptr;
  const int n = compound->getNumChildShapes();
  if (n == 0) return nullptr;
  if (index < 0 || index >= n) index = 0;
  return static_cast<ColliderEntry*>(compound->getChildShape(index)->getUserPointer());
}

// Velocity of the body a collider belongs to at a world point, as it was
// before the step.
glm::vec3 VelocityAt(const ColliderEntry& e, const btVector3& point) {
  if (!e.body || e.isTrigger || !e.body->inWorld) return glm::vec3(0.0f);
  const BodyEntry& b = *e.body;
  return ToGlm(b.preLinear + b.preAngular.cross(point - b.preCenter));
}

bool Alive(const ColliderEntry* e, std::uint64_t serial) {
  return e && e->collider && e->serial == serial;
}

int DepthOf(const GameObject& object) {
  int depth = 0;
  for (const GameObject* p = object.GetParent(); p; p = p->GetParent()) ++depth;
  return depth;
}

bool KeyLess(const ContactPair& a, const ContactPair& b) {
  return a.loSerial != b.loSerial ? a.loSerial < b.loSerial : a.hiSerial < b.hiSerial;
}
bool SameKey(const ContactPair& a, const ContactPair& b) {
  return a.loSerial == b.loSerial && a.hiSerial == b.hiSerial;
}

// Columns of a joint frame: `main` first, `secondary` made normal to it
// third, the second completing a right-handed set.
glm::quat FrameBasis(const glm::vec3& main, const glm::vec3& secondary) {
  glm::vec3 x = glm::length(main) > 1e-6f ? glm::normalize(main) : glm::vec3(1, 0, 0);
  glm::vec3 z = secondary - x * glm::dot(secondary, x);
  if (glm::length(z) < 1e-6f) {
    const glm::vec3 any = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    z = any - x * glm::dot(any, x);
  }
  z = glm::normalize(z);
  const glm::vec3 y = glm::cross(z, x);
  return glm::quat_cast(glm::mat3(x, y, z));
}

}  // namespace

// ---- construction -------------------------------------------------------------

PhysicsImpl::PhysicsImpl(World& world) : world_(world) {
  SetUpBulletOnce();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Twice Bullet's default: ragdoll joints then stay together through the
  // jolt of a body hitting the ground.
  dynamics_->getSolverInfo().m_numIterations = 20;
  // Static colliders only need their bounds refreshed when they move, which
  // Sync does itself.
  dynamics_->setForceUpdateAllAabbs(false);
  filter_.impl = this;
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  touch_.fill(0xFFFFFFFFu);
  stack_.reserve(256);
  current_.reserve(256);
  previous_.reserve(256);
  events_.reserve(128);
  dirtyColliders_.reserve(64);
  dirtyBodies_.reserve(16);
}

PhysicsImpl::~PhysicsImpl() {
  for (JointEntry* j : joints_) ReleaseJoint(j);
  for (BodyEntry* b : bodies_) RemoveBodyFromWorld(b);
  while (!ownObjects_.empty()) RemoveOwnObject(ownObjects_.back());
  // Components that outlive the world (never the case through World) must
  // not reach back into it.
  for (auto& e : colliderPool_)
    if (e->collider) e->collider->entry_ = nullptr;
  for (auto& b : bodyPool_)
    if (b->rb) b->rb->entry_ = nullptr;
  for (auto& j : jointPool_)
    if (j->joint) j->joint->entry_ = nullptr;
  for (auto& b : bodyPool_) {
    b->body.reset();
    b->compound.reset();
  }
  colliderPool_.clear();
  dynamics_.reset();
}

bool PhysicsImpl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a,
                                                      btBroadphaseProxy* b) const {
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  const auto* ta = static_cast<const ObjectTag*>(oa->getUserPointer());
  const auto* tb = static_cast<const ObjectTag*>(ob->getUserPointer());
  if (!ta || !tb) return false;
  if ((ta->layerBits & tb->touchMask) == 0) return false;
  if (ta->body && ta->body == tb->body) return false;  // parts of one body
  if (ta->kind == ObjectKind::Trigger || tb->kind == ObjectKind::Trigger)
    return ta->body || tb->body;  // a trigger needs a rigid body on one side
  return !oa->isStaticOrKinematicObject() || !ob->isStaticOrKinematicObject();
}

// ---- pools -------------------------------------------------------------------

ColliderEntry* PhysicsImpl::NewCollider() {
  if (freeColliders_.empty()) {
    colliderPool_.push_back(std::make_unique<ColliderEntry>());
    colliderPool_.back()->impl = this;
    return colliderPool_.back().get();
  }
  ColliderEntry* e = freeColliders_.back();
  freeColliders_.pop_back();
  return e;
}

void PhysicsImpl::FreeCollider(ColliderEntry* e) {
  e->collider = nullptr;
  e->serial = 0;
  e->body = nullptr;
  e->childIndex = -1;
  e->object.reset();
  e->meshShape = nullptr;
  e->btShape.reset();
  e->meshArray.reset();
  e->meshVertices.clear();
  e->meshIndices.clear();
  e->tag = ObjectTag{};
  e->ownerDirty = e->shapeDirty = false;
  freeColliders_.push_back(e);
}

void PhysicsImpl::QueueCollider(ColliderEntry* e) {
  structureDirty_ = true;
  if (e->queued) return;
  e->queued = true;
  dirtyColliders_.push_back(e);
}

void PhysicsImpl::QueueBody(BodyEntry* b) {
  structureDirty_ = true;
  b->shapeDirty = true;
  if (b->queued) return;
  b->queued = true;
  dirtyBodies_.push_back(b);
}

// ---- registration ---------------------------------------------------------------

void PhysicsImpl::AddCollider(Collider& collider) {
  if (collider.entry_) return;
  ColliderEntry* e = NewCollider();
  e->collider = &collider;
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

BodyEntry* PhysicsImpl::FindOwner(const Collider& collider) const {
  for (const GameObject* o = &collider.GetGameObject(); o; o = o->GetParent()) {
    for (int i = 0; i < o->ComponentCount(); ++i)
      if (auto* rb = dynamic_cast<Rigidbody*>(o->GetComponentAt(i)); rb && rb->entry_)
        return rb->entry_;
  }
  return nullptr;
}

void PhysicsImpl::MarkSubtree(GameObject& object) {
  for (int i = 0; i < object.ComponentCount(); ++i)
    if (auto* c = dynamic_cast<Collider*>(object.GetComponentAt(i)); c && c->entry_) {
      c->entry_->ownerDirty = true;
      QueueCollider(c->entry_);
    }
  for (int i = 0; i < object.ChildCount(); ++i) MarkSubtree(*object.GetChild(i));
}

void PhysicsImpl::AddBody(Rigidbody& rb) {
  if (rb.entry_) return;
  BodyEntry* b;
  if (freeBodies_.empty()) {
    bodyPool_.push_back(std::make_unique<BodyEntry>());
    b = bodyPool_.back().get();
    b->impl = this;
  } else {
    b = freeBodies_.back();
    freeBodies_.pop_back();
  }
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
  b->body.reset();
  b->compound.reset();
  std::erase(bodies_, b);
  rb.entry_ = nullptr;
  b->rb = nullptr;
  b->serial = 0;
  b->tag = ObjectTag{};
  b->shapeDirty = false;
  b->inWorld = false;
  freeBodies_.push_back(b);
}

void PhysicsImpl::BodySettingsChanged(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b || !b->body) return;
  ApplyBodySettings(b);
  if (!rb.isKinematic()) b->body->activate(true);
}

void PhysicsImpl::BodyKinematicChanged(Rigidbody& rb) {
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
  body.setCenterOfMassTransform(ToBt(pose) * b->principal);
  b->lastPose = pose;
  AddBodyToWorld(b);
}

void PhysicsImpl::AddJoint(Joint& joint) {
  if (joint.entry_) return;
  JointEntry* j;
  if (freeJoints_.empty()) {
    jointPool_.push_back(std::make_unique<JointEntry>());
    j = jointPool_.back().get();
    j->impl = this;
  } else {
    j = freeJoints_.back();
    freeJoints_.pop_back();
  }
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

btRigidBody* PhysicsImpl::BulletBody(const Rigidbody& rb) {
  Flush();
  BodyEntry* b = rb.entry_;
  return b && b->inWorld ? b->body.get() : nullptr;
}

Rigidbody* PhysicsImpl::AttachedBody(const Collider& collider) const {
  const ColliderEntry* e = collider.entry_;
  return e && e->body ? e->body->rb : nullptr;
}

// ---- building ------------------------------------------------------------------

void PhysicsImpl::Flush() {
  if (!structureDirty_ || flushing_) return;
  flushing_ = true;
  structureDirty_ = false;
  for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
    ColliderEntry* e = dirtyColliders_[i];
    e->queued = false;
    if (!e->collider || (!e->ownerDirty && !e->shapeDirty)) continue;
    BodyEntry* owner = FindOwner(*e->collider);
    Detach(e);
    if (e->shapeDirty || !e->btShape) BuildShape(e, ReadPose(e->collider->GetGameObject()).scale);
    Attach(e, owner);
    e->lastParent = e->collider->GetGameObject().GetParent();
    e->ownerDirty = e->shapeDirty = false;
  }
  dirtyColliders_.clear();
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

void PhysicsImpl::Detach(ColliderEntry* e) {
  if (e->object) RemoveOwnObject(e);
  if (BodyEntry* b = e->body) {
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
  e->body = owner;
  if (!e->btShape) return;  // nothing to collide with (an empty mesh)
  if (!owner || e->isTrigger) {
    AddOwnObject(e);
    if (owner) owner->triggers.push_back(e);
  } else {
    owner->solids.push_back(e);
    QueueBody(owner);
  }
}

void PhysicsImpl::BuildShape(ColliderEntry* e, const glm::vec3& rawScale) {
  ShapeDesc desc;
  e->collider->Describe(desc);
  e->isTrigger = e->collider->isTrigger();
  e->isMesh = desc.kind == ShapeKind::Mesh;
  e->meshShape = nullptr;
  e->btShape.reset();
  e->meshArray.reset();
  const glm::vec3 scale = glm::abs(rawScale);
  ScaledShape& s = e->shape;
  s.kind = desc.kind;
  constexpr float kPi = 3.14159265358979f;
  switch (desc.kind) {
    case ShapeKind::Box: {
      s.half = glm::max(glm::abs(desc.size * scale) * 0.5f, glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(s.half));
      // The margin lies inside a box's extents; keep it small for thin boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({s.half.x, s.half.y, s.half.z})));
      s.volume = 8.0f * s.half.x * s.half.y * s.half.z;
      e->btShape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      s.radius =
          std::max(std::abs(desc.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      s.volume = 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
      e->btShape = std::make_unique<btSphereShape>(s.radius);
      break;
    }
    case ShapeKind::Capsule: {
      s.axis = std::clamp(desc.axis, 0, 2);
      const float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
      s.radius = std::max(std::abs(desc.radius) * across, kMinExtent);
      const float height = std::abs(desc.height) * scale[s.axis];
      const float straight = std::max(0.0f, height - 2.0f * s.radius);
      s.halfSegment = straight * 0.5f;
      s.volume =
          kPi * s.radius * s.radius * straight + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
      if (s.axis == 0)
        e->btShape = std::make_unique<btCapsuleShapeX>(s.radius, straight);
      else if (s.axis == 2)
        e->btShape = std::make_unique<btCapsuleShapeZ>(s.radius, straight);
      else
        e->btShape = std::make_unique<btCapsuleShape>(s.radius, straight);
      break;
    }
    case ShapeKind::Mesh: {
      s.volume = 0.0f;
      e->meshVertices.clear();
      e->meshIndices.clear();
      if (desc.mesh) {
        for (const glm::vec3& v : desc.mesh->vertices)
          e->meshVertices.push_back(ToBt(v * rawScale));
        for (const std::uint32_t i : desc.mesh->indices)
          e->meshIndices.push_back(static_cast<int>(i));
      }
      const int triangles = static_cast<int>(e->meshIndices.size() / 3);
      if (triangles == 0 || e->meshVertices.empty()) break;
      e->meshArray = std::make_unique<btTriangleIndexVertexArray>(
          triangles, e->meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(e->meshVertices.size()), &e->meshVertices[0][0],
          static_cast<int>(sizeof(btVector3)));
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(e->meshArray.get(), true);
      e->meshShape = mesh.get();
      e->btShape = std::move(mesh);
      break;
    }
  }
  if (e->btShape) e->btShape->setUserPointer(e);
}

std::uint32_t PhysicsImpl::TouchMaskOf(std::uint32_t layerBits) const {
  std::uint32_t mask = 0;
  for (int layer = 0; layer < 32; ++layer)
    if (layerBits & (1u << layer)) mask |= touch_[layer];
  return mask;
}

void PhysicsImpl::UpdateOwnTag(ColliderEntry* e) {
  e->tag.kind = e->isTrigger ? ObjectKind::Trigger : ObjectKind::Static;
  e->tag.collider = e;
  e->tag.body = e->isTrigger ? e->body : nullptr;
  e->tag.layerBits = Layers::MaskOf(e->layer);
  e->tag.touchMask = touch_[e->layer];
}

void PhysicsImpl::UpdateBodyTag(BodyEntry* b) {
  b->tag.kind = ObjectKind::Body;
  b->tag.collider = nullptr;
  b->tag.body = b;
  std::uint32_t bits = 0;
  for (const ColliderEntry* s : b->solids) bits |= Layers::MaskOf(s->layer);
  b->tag.layerBits = bits;
  b->tag.touchMask = TouchMaskOf(bits);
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
  e->layer = e->collider->GetGameObject().GetLayer();
  UpdateOwnTag(e);
  object->setUserPointer(&e->tag);
  e->object = std::move(object);
  e->lastPose = pose;
  dynamics_->addCollisionObject(e->object.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
  e->ownIndex = static_cast<int>(ownObjects_.size());
  ownObjects_.push_back(e);
  if (++addedSinceOptimize_ == kBulkAdd) optimizeCountdown_ = kSettleSteps;
}

void PhysicsImpl::RemoveOwnObject(ColliderEntry* e) {
  dynamics_->removeCollisionObject(e->object.get());
  const int index = e->ownIndex;
  if (index >= 0 && index < static_cast<int>(ownObjects_.size()) && ownObjects_[index] == e) {
    ownObjects_[index] = ownObjects_.back();
    ownObjects_[index]->ownIndex = index;
    ownObjects_.pop_back();
  }
  e->ownIndex = -1;
  e->object.reset();
}

void PhysicsImpl::RemoveSolid(BodyEntry* b, ColliderEntry* e) {
  if (b->single == e) {
    // The body must let go of the shape before the shape goes.
    RemoveBodyFromWorld(b);
    b->single = nullptr;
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
  ApplyBodySettings(b);
  dynamics_->addRigidBody(b->body.get(), btBroadphaseProxy::DefaultFilter,
                          btBroadphaseProxy::AllFilter);
  b->inWorld = true;
}

void PhysicsImpl::RebuildBody(BodyEntry* b) {
  b->shapeDirty = false;
  BreakJointsOf(b);
  RemoveBodyFromWorld(b);
  GameObject& object = b->rb->GetGameObject();
  const Pose pose = ReadPose(object);
  if (!b->compound) b->compound = std::make_unique<btCompoundShape>(true, 4);
  btCompoundShape& compound = *b->compound;
  while (compound.getNumChildShapes() > 0)
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  const int n = static_cast<int>(b->solids.size());
  b->single = nullptr;
  if (n == 1 && &b->solids[0]->collider->GetGameObject() == &object) {
    // The centre of mass is the shape's centre and its axes are the
    // shape's own, in which box, sphere and capsule inertias are diagonal.
    ColliderEntry* s = b->solids[0];
    s->layer = object.GetLayer();
    s->lastPose = RelativePose(object, object, pose.scale);
    s->childLocal = ShapePose(s->lastPose, s->collider->center());
    s->childIndex = 0;
    btVector3 inertia;
    s->btShape->calculateLocalInertia(1.0f, inertia);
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
    const btScalar m = std::max(s->shape.volume, 1e-9f);
    scratchMasses_.push_back(m);
    total += m;
  }
  btTransform principal = btTransform::getIdentity();
  btVector3 inertia(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);
  if (n > 0) {
    compound.calculatePrincipalAxisTransform(scratchMasses_.data(), principal, inertia);
    inertia /= total;
    const btTransform inverse = principal.inverse();
    for (int i = 0; i < n; ++i) {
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
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape, b->unitInertia);
    b->body = std::make_unique<btRigidBody>(info);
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
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
  }
  const int bodyFlags = body.getFlags();
  if (rb.useGravity() && !rb.isKinematic()) {
    body.setFlags(bodyFlags & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(ToBt(gravity_));
  } else {
    body.setFlags(bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
  const float dt = dampingStep_ > 0.0f ? dampingStep_ : world_.GetTime().fixedDeltaTime;
  body.setDamping(DampingFor(rb.drag(), dt), DampingFor(rb.angularDrag(), dt));
  const RigidbodyConstraints c = rb.constraints();
  using RC = RigidbodyConstraints;
  body.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezePositionY) ? 0.0f : 1.0f,
                                 HasConstraint(c, RC::FreezePositionZ) ? 0.0f : 1.0f));
  body.setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0.0f : 1.0f,
                                  HasConstraint(c, RC::FreezeRotationY) ? 0.0f : 1.0f,
                                  HasConstraint(c, RC::FreezeRotationZ) ? 0.0f : 1.0f));
  body.setFriction(kFriction);
  body.setRestitution(0.0f);
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  body.updateInertiaTensor();
}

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
    dynamics_->removeConstraint(j->constraint.get());
    j->constraint.reset();
  }
  j->a = j->b = nullptr;
}

void PhysicsImpl::RebuildJoint(JointEntry* j) {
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
    basis = x * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  } else if (desc.kind == JointKind::Character) {
    basis = FrameBasis(joint.axis(), desc.secondaryAxis);
  } else {
    basis = glm::identity<glm::quat>();
  }
  const btTransform frame(ToBt(t.rotation() * basis), ToBt(where));
  btRigidBody& bodyB = *own->body;
  btRigidBody& bodyA = other ? *other->body : btTypedConstraint::getFixedBody();
  const btTransform frameA = bodyA.getCenterOfMassTransform().inverse() * frame;
  const btTransform frameB = bodyB.getCenterOfMassTransform().inverse() * frame;
  switch (desc.kind) {
    case JointKind::Character: {
      // Bullet's twist range is symmetric: turn the connected side's frame to
      // the middle of [low, high] and allow half the range either way.
      const float low = std::min(desc.lowTwist, desc.highTwist);
      const float high = std::max(desc.lowTwist, desc.highTwist);
      const btQuaternion middle(btVector3(1, 0, 0), glm::radians(0.5f * (low + high)));
      const btTransform turnedA = frameA * btTransform(middle);
      auto cone = std::make_unique<btConeTwistConstraint>(bodyA, bodyB, turnedA, frameB);
      cone->setLimit(glm::radians(std::max(desc.swing1, 0.0f)),
                     glm::radians(std::max(desc.swing2, 0.0f)), glm::radians(0.5f * (high - low)));
      j->constraint = std::move(cone);
      break;
    }
    case JointKind::Hinge: {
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
  dynamics_->addConstraint(j->constraint.get(), !joint.enableCollision());
  j->a = other;
  j->b = own;
}

void PhysicsImpl::SortBodies() {
  orderDirty_ = false;
  for (BodyEntry* b : bodies_) {
    b->depth = DepthOf(b->rb->GetGameObject());
    b->lastParent = b->rb->GetGameObject().GetParent();
  }
  std::sort(bodies_.begin(), bodies_.end(),
            [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
}

void PhysicsImpl::RefreshProxy(btCollisionObject* object) {
  if (object && object->getBroadphaseHandle()) dynamics_->refreshBroadphaseProxy(object);
}

// ---- settings ------------------------------------------------------------------

void PhysicsImpl::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  for (BodyEntry* b : bodies_)
    if (b->inWorld && IsDynamic(*b)) b->body->activate(true);
}

void PhysicsImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    touch_[a] &= ~(1u << b);
    touch_[b] &= ~(1u << a);
  } else {
    touch_[a] |= 1u << b;
    touch_[b] |= 1u << a;
  }
  // Pairs that exist already were let through under the old matrix.
  allProxiesDirty_ = true;
  structureDirty_ = true;
}

bool PhysicsImpl::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !LayersTouch(a, b);
}

// ---- the step ----------------------------------------------------------------

void PhysicsImpl::SyncTransforms() {
  Sync(false);
}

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
    const Pose pose = ReadPose(object);
    if (SamePose(pose, e->lastPose)) continue;
    if (pose.scale != e->lastPose.scale) {
      e->shapeDirty = true;
      QueueCollider(e);
      continue;
    }
    e->lastPose = pose;
    const btTransform placed = ShapePose(pose, e->collider->center());
    e->object->setWorldTransform(placed);
    if (!e->isTrigger) e->object->setInterpolationWorldTransform(placed);
    dynamics_->updateSingleAabb(e->object.get());
  }
  for (BodyEntry* b : bodies_) {
    if (!b->inWorld) continue;
    const GameObject& object = b->rb->GetGameObject();
    if (object.GetParent() != b->lastParent) orderDirty_ = true;
    const Pose pose = ReadPose(object);
    // The body's colliders: layers, scale, and children that moved relative
    // to the body (bones under a kinematic root).
    bool layersChanged = false;
    for (ColliderEntry* s : b->solids) {
      const GameObject& so = s->collider->GetGameObject();
      if (&so != &object && so.GetParent() != s->lastParent) {
        s->ownerDirty = true;
        QueueCollider(s);
        continue;
      }
      if (so.GetLayer() != s->layer) {
        s->layer = so.GetLayer();
        layersChanged = true;
      }
      const Pose rel = RelativePose(so, object, pose.scale);
      if (rel.scale != s->lastPose.scale) {
        s->shapeDirty = true;
        QueueCollider(s);
        continue;
      }
      if (&so == &object || s->childIndex < 0 || SamePose(rel, s->lastPose)) continue;
      s->lastPose = rel;
      s->childLocal = ShapePose(rel, s->collider->center());
      b->compound->updateChildTransform(s->childIndex, b->invPrincipal * s->childLocal, true);
    }
    if (layersChanged) {
      UpdateBodyTag(b);
      RefreshProxy(b->body.get());
    }
    btRigidBody& body = *b->body;
    if (b->rb->isKinematic()) {
      body.setWorldTransform(ToBt(pose) * b->principal);
      b->lastPose = pose;
    } else if (!SamePose(pose, b->lastPose)) {
      // Someone moved the transform of a dynamic body: teleport it there.
      body.setCenterOfMassTransform(ToBt(pose) * b->principal);
      body.activate(true);
      dynamics_->updateSingleAabb(&body);
      b->lastPose = pose;
    }
    if (forStep) {
      b->preLinear = body.getLinearVelocity();
      b->preAngular = body.getAngularVelocity();
      b->preCenter = body.getCenterOfMassPosition();
    }
  }
  if (structureDirty_) Flush();
}

void PhysicsImpl::Step(float dt) {
  if (dt <= 0.0f) return;
  if (dt != dampingStep_) {
    dampingStep_ = dt;
    for (BodyEntry* b : bodies_)
      if (b->body)
        b->body->setDamping(DampingFor(b->rb->drag(), dt), DampingFor(b->rb->angularDrag(), dt));
  }
  Sync(true);
  dynamics_->stepSimulation(dt, 0, dt);
  if (optimizeCountdown_ > 0 && --optimizeCountdown_ == 0) {
    // A scene's worth of colliders went in one at a time, which leaves
    // Bullet's bounding-volume tree lopsided; rebuilt whole, rays cross it
    // markedly faster. Waiting a few steps lets Bullet first move the resting
    // ones to its tree of still objects.
    broadphase_->optimize();
    addedSinceOptimize_ = 0;
  }
  WriteBack();
  // Bullet refreshes bounds before it moves the bodies; queries until the
  // next step want them where the bodies are now.
  dynamics_->updateAabbs();
  CollectContacts();
  Deliver();
}

void PhysicsImpl::WriteBack() {
  if (orderDirty_) SortBodies();
  for (BodyEntry* b : bodies_) {
    if (!IsDynamic(*b)) continue;
    const btRigidBody& body = *b->body;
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

// ---- contacts and events ---------------------------------------------------------

void PhysicsImpl::CollectContacts() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* t0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
    const auto* t1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
    if (!t0 || !t1) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderEntry* c0 = ColliderOf(*t0, pt.m_index0);
      ColliderEntry* c1 = ColliderOf(*t1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) continue;
      if (!LayersTouch(c0->layer, c1->layer)) continue;
      const bool zeroIsLo = c0->serial < c1->serial;
      ColliderEntry* lo = zeroIsLo ? c0 : c1;
      ColliderEntry* hi = zeroIsLo ? c1 : c0;
      // Bullet's normal points from body 1 to body 0.
      const btVector3 towardsLo = zeroIsLo ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      const btVector3 where = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      ContactPair pair;
      pair.loSerial = lo->serial;
      pair.hiSerial = hi->serial;
      pair.lo = lo;
      pair.hi = hi;
      pair.trigger = lo->isTrigger || hi->isTrigger;
      pair.count = 1;
      pair.contacts[0] = {ToGlm(where), ToGlm(towardsLo), pt.getDistance()};
      pair.impulse = ToGlm(towardsLo * pt.getAppliedImpulse());
      pair.relativeVelocity = VelocityAt(*hi, where) - VelocityAt(*lo, where);
      current_.push_back(pair);
    }
  }
  std::sort(current_.begin(), current_.end(), KeyLess);
  size_t out = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    if (out > 0 && SameKey(current_[out - 1], current_[i])) {
      ContactPair& into = current_[out - 1];
      if (into.count < static_cast<int>(into.contacts.size()))
        into.contacts[static_cast<size_t>(into.count++)] = current_[i].contacts[0];
      into.impulse += current_[i].impulse;
      continue;
    }
    current_[out++] = current_[i];
  }
  current_.resize(out);

  // New pairs enter, vanished trigger pairs exit: exits first, then trigger
  // enters, then collision enters.
  events_.clear();
  for (int pass = 0; pass < 3; ++pass) {
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
      const bool takeCurrent =
          j >= previous_.size() || (i < current_.size() && KeyLess(current_[i], previous_[j]));
      const bool takePrevious =
          i >= current_.size() || (j < previous_.size() && KeyLess(previous_[j], current_[i]));
      if (takeCurrent) {
        const ContactPair& p = current_[i++];
        if (pass == 1 && p.trigger) events_.push_back({EventKind::TriggerEnter, p});
        if (pass == 2 && !p.trigger) events_.push_back({EventKind::CollisionEnter, p});
      } else if (takePrevious) {
        const ContactPair& p = previous_[j++];
        if (pass == 0 && p.trigger) events_.push_back({EventKind::TriggerExit, p});
      } else {
        ++i;
        ++j;
      }
    }
  }
  std::swap(current_, previous_);
}

namespace {

// Calls `call` on every listener of the object, stopping when the object or
// the other collider goes away meanwhile.
template <typename Call>
void ForEachListener(GameObject& object, const ColliderEntry* other, std::uint64_t otherSerial,
                     Call&& call) {
  const Handle<GameObject> alive(&object);
  for (int i = 0; alive && i < object.ComponentCount(); ++i) {
    if (other && !Alive(other, otherSerial)) return;
    if (auto* listener = dynamic_cast<PhysicsEvents*>(object.GetComponentAt(i))) call(*listener);
  }
}

}  // namespace

void PhysicsImpl::DeliverSide(const PendingEvent& event, bool toLo) {
  const ContactPair& p = event.pair;
  ColliderEntry* self = toLo ? p.lo : p.hi;
  ColliderEntry* other = toLo ? p.hi : p.lo;
  const std::uint64_t selfSerial = toLo ? p.loSerial : p.hiSerial;
  const std::uint64_t otherSerial = toLo ? p.hiSerial : p.loSerial;
  if (!Alive(self, selfSerial) || !Alive(other, otherSerial)) return;
  GameObject* objects[2] = {&self->collider->GetGameObject(), nullptr};
  if (self->body && &self->body->rb->GetGameObject() != objects[0])
    objects[1] = &self->body->rb->GetGameObject();
  const Handle<GameObject> second(objects[1]);
  Collision collision;
  if (event.kind == EventKind::CollisionEnter) {
    const float sign = toLo ? 1.0f : -1.0f;
    collision.collider = other->collider;
    collision.rigidbody = other->body ? other->body->rb : nullptr;
    collision.gameObject = &other->collider->GetGameObject();
    collision.relativeVelocity = p.relativeVelocity * sign;
    collision.impulse = p.impulse * sign;
    collision.contactCount = p.count;
    for (int k = 0; k < p.count; ++k) {
      collision.contacts[static_cast<size_t>(k)] = p.contacts[static_cast<size_t>(k)];
      collision.contacts[static_cast<size_t>(k)].normal *= sign;
    }
  }
  for (int o = 0; o < 2; ++o) {
    if (o == 1 && !second) break;
    if (!Alive(self, selfSerial) || !Alive(other, otherSerial)) return;
    ForEachListener(*objects[o], other, otherSerial, [&](PhysicsEvents& listener) {
      switch (event.kind) {
        case EventKind::TriggerEnter:
          listener.OnTriggerEnter(*other->collider);
          break;
        case EventKind::TriggerExit:
          listener.OnTriggerExit(*other->collider);
          break;
        case EventKind::CollisionEnter:
          listener.OnCollisionEnter(collision);
          break;
      }
    });
  }
}

void PhysicsImpl::Deliver() {
  for (size_t i = 0; i < events_.size(); ++i) {
    const PendingEvent event = events_[i];
    DeliverSide(event, true);
    DeliverSide(event, false);
  }
  events_.clear();
}

// ---- queries -------------------------------------------------------------------

bool PhysicsImpl::Accepts(const ColliderEntry& e, const QueryFilter& filter) const {
  if (!e.collider) return false;
  if (e.isTrigger && !filter.triggers) return false;
  return (Layers::MaskOf(e.collider->GetGameObject().GetLayer()) & filter.mask) != 0;
}

void PhysicsImpl::FillHit(RaycastHit& hit, const ColliderEntry& e, const Vec& point,
                          const Vec& normal, double distance) const {
  hit.point = glm::vec3(point);
  hit.normal = glm::vec3(normal);
  hit.distance = static_cast<float>(distance);
  hit.collider = e.collider;
  hit.rigidbody = e.body ? e.body->rb : nullptr;
}

template <typename Visit>
void PhysicsImpl::ForEachCollider(const btCollisionObject& object, Visit&& visit) {
  const auto* tag = static_cast<const ObjectTag*>(object.getUserPointer());
  if (!tag) return;
  if (tag->kind != ObjectKind::Body) {
    if (tag->collider) visit(*tag->collider, object.getWorldTransform());
    return;
  }
  if (const ColliderEntry* single = tag->body->single) {
    visit(*single, object.getWorldTransform());  // the body's frame is the shape's
    return;
  }
  const btCompoundShape* compound = tag->body->compound.get();
  if (!compound) return;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const auto* e = static_cast<const ColliderEntry*>(compound->getChildShape(i)->getUserPointer());
    if (e) visit(*e, object.getWorldTransform() * compound->getChildTransform(i));
  }
}

// Walks both trees of the broadphase (moving and resting proxies) along a
// ray whose bounds are grown by `inflate`; `visit` may shorten maxT, and
// returns false to stop.
template <typename Visit>
void PhysicsImpl::TraverseRay(const btVector3& from, const btVector3& dir, double& maxT,
                              float inflate, Visit&& visit) {
  btVector3 inv;
  for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0.0f ? 1e30f : 1.0f / dir[i];
  // Bounds are compared in single precision; a little slack keeps a ray that
  // just grazes a box from being culled by rounding.
  const btVector3 grow(inflate + 1e-3f, inflate + 1e-3f, inflate + 1e-3f);
  // Where the ray enters a node's bounds, or -1 when it misses them.
  auto enter = [&](const btDbvtNode* node) {
    const btVector3 lo = node->volume.Mins() - grow;
    const btVector3 hi = node->volume.Maxs() + grow;
    const float x1 = (lo.x() - from.x()) * inv.x(), x2 = (hi.x() - from.x()) * inv.x();
    const float y1 = (lo.y() - from.y()) * inv.y(), y2 = (hi.y() - from.y()) * inv.y();
    const float z1 = (lo.z() - from.z()) * inv.z(), z2 = (hi.z() - from.z()) * inv.z();
    const float tmin =
        std::max(std::max(0.0f, std::min(x1, x2)), std::max(std::min(y1, y2), std::min(z1, z2)));
    const float tmax = std::min(std::min(static_cast<float>(maxT), std::max(x1, x2)),
                                std::min(std::max(y1, y2), std::max(z1, z2)));
    return tmin <= tmax ? tmin : -1.0f;
  };
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = broadphase_->m_sets[set].m_root;
    if (!root) continue;
    const float rootEntry = enter(root);
    if (rootEntry < 0.0f) continue;
    stack_.clear();
    stack_.push_back({root, rootEntry});
    while (!stack_.empty()) {
      const RayNode top = stack_.back();
      stack_.pop_back();
      // A nearer hit found since this node was pushed may rule it out.
      if (top.entry > maxT) continue;
      const btDbvtNode* node = top.node;
      if (node->isinternal()) {
        // Nearer child on top, so that closest-hit queries shorten the ray
        // early and skip what lies behind.
        const float a = enter(node->childs[0]);
        const float b = enter(node->childs[1]);
        const bool aFirst = a >= 0.0f && (b < 0.0f || a <= b);
        if (aFirst) {
          if (b >= 0.0f) stack_.push_back({node->childs[1], b});
          stack_.push_back({node->childs[0], a});
        } else {
          if (a >= 0.0f) stack_.push_back({node->childs[0], a});
          if (b >= 0.0f) stack_.push_back({node->childs[1], b});
        }
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      if (!visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject))) return;
    }
  }
}

template <typename Visit>
void PhysicsImpl::TraverseBox(const btVector3& lo, const btVector3& hi, Visit&& visit) {
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = broadphase_->m_sets[set].m_root;
    if (!root) continue;
    stack_.clear();
    stack_.push_back({root, 0.0f});
    while (!stack_.empty()) {
      const btDbvtNode* node = stack_.back().node;
      stack_.pop_back();
      const btVector3& nlo = node->volume.Mins();
      const btVector3& nhi = node->volume.Maxs();
      if (nlo.x() > hi.x() || nhi.x() < lo.x() || nlo.y() > hi.y() || nhi.y() < lo.y() ||
          nlo.z() > hi.z() || nhi.z() < lo.z())
        continue;
      if (node->isinternal()) {
        stack_.push_back({node->childs[0], 0.0f});
        stack_.push_back({node->childs[1], 0.0f});
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      if (!visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject))) return;
    }
  }
}

namespace {

// The unit direction and the usable length of a query, or false when the
// query can hit nothing.
bool PrepareRay(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, Vec& o,
                Vec& d, double& length) {
  if (!(maxDistance > 0.0f)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  const Vec raw(direction);
  const double len = std::sqrt(glm::dot(raw, raw));
  if (!(len > 1e-12) || !std::isfinite(len)) return false;
  o = Vec(origin);
  d = raw / len;
  length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  return true;
}

}  // namespace

bool PhysicsImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          RaycastHit& hit, QueryFilter filter) {
  return SphereCast(origin, 0.0f, direction, maxDistance, hit, filter);
}

int PhysicsImpl::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                            std::span<RaycastHit> buffer, QueryFilter filter) {
  return SphereCastAll(origin, 0.0f, direction, maxDistance, buffer, filter);
}

bool PhysicsImpl::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float maxDistance, RaycastHit& hit, QueryFilter filter) {
  Flush();
  Vec o, d;
  double best;
  if (!PrepareRay(origin, direction, maxDistance, o, d, best)) return false;
  const double r = std::max(0.0f, radius);
  const ColliderEntry* found = nullptr;
  SurfaceHit nearest;
  TraverseRay(ToBt(o), ToBt(d), best, static_cast<float>(r), [&](const btCollisionObject& object) {
    ForEachCollider(object, [&](const ColliderEntry& e, const btTransform& pose) {
      if (!Accepts(e, filter)) return;
      SurfaceHit h;
      if (CastShape(e, pose, o, d, best, r, h) != CastResult::Hit || h.t > best) return;
      best = h.t;
      nearest = h;
      found = &e;
    });
    return true;
  });
  if (!found) return false;
  const Vec centre = o + d * nearest.t;
  FillHit(hit, *found, centre - nearest.normal * r, nearest.normal, nearest.t);
  return true;
}

int PhysicsImpl::SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                               float maxDistance, std::span<RaycastHit> buffer,
                               QueryFilter filter) {
  Flush();
  Vec o, d;
  double length;
  if (buffer.empty() || !PrepareRay(origin, direction, maxDistance, o, d, length)) return 0;
  const double r = std::max(0.0f, radius);
  int count = 0;
  const int room = static_cast<int>(buffer.size());
  TraverseRay(ToBt(o), ToBt(d), length, static_cast<float>(r),
              [&](const btCollisionObject& object) {
                ForEachCollider(object, [&](const ColliderEntry& e, const btTransform& pose) {
                  if (count >= room || !Accepts(e, filter)) return;
                  SurfaceHit h;
                  const CastResult result = CastShape(e, pose, o, d, length, r, h);
                  if (result == CastResult::Hit) {
                    FillHit(buffer[static_cast<size_t>(count++)], e, o + d * h.t - h.normal * r,
                            h.normal, h.t);
                  } else if (result == CastResult::StartsInside && r > 0.0) {
                    FillHit(buffer[static_cast<size_t>(count++)], e, Vec(0.0), -d, 0.0);
                  }
                });
                return count < room;
              });
  return count;
}

int PhysicsImpl::OverlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer,
                               QueryFilter filter) {
  Flush();
  if (buffer.empty() || !(radius >= 0.0f)) return 0;
  const Vec c(centre);
  const btVector3 grow(radius, radius, radius);
  int count = 0;
  const int room = static_cast<int>(buffer.size());
  TraverseBox(ToBt(centre) - grow, ToBt(centre) + grow, [&](const btCollisionObject& object) {
    ForEachCollider(object, [&](const ColliderEntry& e, const btTransform& pose) {
      if (count >= room || !Accepts(e, filter)) return;
      if (OverlapsShape(e, pose, c, radius)) buffer[static_cast<size_t>(count++)] = e.collider;
    });
    return count < room;
  });
  return count;
}

}  // namespace engine::physics_detail

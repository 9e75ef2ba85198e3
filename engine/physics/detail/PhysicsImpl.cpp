// The world itself: how it plugs into Bullet, its construction and
// teardown, its settings (gravity, the layer matrix) and the step.

#include "engine/physics/detail/PhysicsImpl.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletMemory.h"

namespace engine::physics_detail {
namespace {

// ---- Bullet hooks -----------------------------------------------------------

// The layer matrix for the colliders inside compound bodies: Bullet asks
// about each child pair before it looks for contacts.
bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  const auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  const auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  if (!ea || !eb) return true;
  return ea->impl->LayersTouch(ea->layer, eb->layer);
}

// Bullet's process-wide settings, made once for every world: the allocator,
// and the compound pair callbacks, which reach the layer matrix through each
// shape's own world and so serve any number of worlds on any threads. Bullet
// also bumps two counters of its own without a lock while it runs (the
// solver's split-impulse recoveries, a debug number for each new rigid body);
// nothing reads them, but worlds stepping on several threads do race on them.
void SetUpBulletOnce() {
  static const bool done = [] {
    InstallBulletMemory();
    gCompoundChildShapePairCallback = ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = ChildShapesMayTouch;
    return true;
  }();
  (void)done;
}

}  // namespace

// ---- construction -----------------------------------------------------------

PhysicsImpl::PhysicsImpl(World& world) : world_(world) {
  SetUpBulletOnce();
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), config_.get());
  dynamics_->setGravity(ToBt(gravity_));
  fixedBody_ = std::make_unique<btRigidBody>(0.0f, nullptr, nullptr);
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

// ---- settings ---------------------------------------------------------------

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

std::uint32_t PhysicsImpl::TouchMaskOf(std::uint32_t layerBits) const {
  std::uint32_t mask = 0;
  for (int layer = 0; layer < 32; ++layer)
    if (layerBits & (1u << layer)) mask |= touch_[layer];
  return mask;
}

// ---- the step ---------------------------------------------------------------

void PhysicsImpl::Step(float dt) {
  if (dt <= 0.0f) return;
  SetDampingStep(dt);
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

}  // namespace engine::physics_detail

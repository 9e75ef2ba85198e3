/*
 * Forwards the public physics interface to the implementation object it owns and ties that object
 * to the world's frame loop. The constructor creates the implementation and then hooks its Step
 * into the physics phase; the destructor unhooks it. Queries first reduce their layer mask and
 * trigger mode to one filter, then hand everything on. Other physics components reach the
 * implementation through ImplOf and FindImpl.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/detail/PhysicsImpl.h"

namespace engine {

namespace {
// Resolves the trigger mode to a plain yes or no, so the implementation's queries need not know
// about UseGlobal. The world's flag is read at each query and matters only for UseGlobal: with the
// flag false, Collide still gives true, and with it true, Ignore still gives false.
physics_detail::QueryFilter FilterFor(const physics_detail::PhysicsImpl& impl, std::uint32_t mask,
                                      QueryTriggers triggers) {
  const bool hitTriggers = triggers == QueryTriggers::UseGlobal
                               ? impl.queriesHitTriggers
                               : triggers == QueryTriggers::Collide;
  return {mask, hitTriggers};
}
}  // namespace

PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), impl_(std::make_unique<physics_detail::PhysicsImpl>(world)) {
  // The step length is read inside the lambda, so a changed fixed delta time applies from the next
  // step on.
  hook_ =
      world.AddHook(FramePhase::Physics, [this] { impl_->Step(world_.GetTime().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() {
  // The hook's lambda captures this, so it must be gone before impl_ is released, which happens
  // after this body has run.
  world_.RemoveHook(hook_);
}

// Has no null result, so it suits callers such as OnEnable that cannot go on without physics.
physics_detail::PhysicsImpl& PhysicsWorld::ImplOf(World& world) {
  return *world.Service<PhysicsWorld>().impl_;
}

// Returns null when the world has no physics service; callers must test the result.
physics_detail::PhysicsImpl* PhysicsWorld::FindImpl(World& world) {
  PhysicsWorld* physics = world.FindService<PhysicsWorld>();
  return physics ? physics->impl_.get() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
  return impl_->Gravity();
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  impl_->SetGravity(gravity);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  impl_->IgnoreLayerCollision(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return impl_->GetIgnoreLayerCollision(a, b);
}

bool PhysicsWorld::queriesHitTriggers() const {
  return impl_->queriesHitTriggers;
}

void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
  // Affects later queries that pass UseGlobal, which is their default; those with an explicit mode
  // ignore it.
  impl_->queriesHitTriggers = hit;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, std::uint32_t layerMask, QueryTriggers queryTriggers) {
  return impl_->Raycast(origin, direction, maxDistance, hit,
                        FilterFor(*impl_, layerMask, queryTriggers));
}

QueryCount PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance, std::span<RaycastHit> buffer,
                                    std::uint32_t layerMask, QueryTriggers queryTriggers) {
  return impl_->RaycastAll(origin, direction, maxDistance, buffer,
                           FilterFor(*impl_, layerMask, queryTriggers));
}

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                              QueryTriggers queryTriggers) {
  return impl_->SphereCast(origin, radius, direction, maxDistance, hit,
                           FilterFor(*impl_, layerMask, queryTriggers));
}

QueryCount PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                       const glm::vec3& direction, float maxDistance,
                                       std::span<RaycastHit> buffer, std::uint32_t layerMask,
                                       QueryTriggers queryTriggers) {
  return impl_->SphereCastAll(origin, radius, direction, maxDistance, buffer,
                              FilterFor(*impl_, layerMask, queryTriggers));
}

QueryCount PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius,
                                       std::span<Collider*> buffer, std::uint32_t layerMask,
                                       QueryTriggers queryTriggers) {
  // The buffer stays the caller's: the span is passed straight through, and its size is the limit
  // on how many colliders can be written.
  return impl_->OverlapSphere(centre, radius, buffer, FilterFor(*impl_, layerMask, queryTriggers));
}

void PhysicsWorld::SyncTransforms() {
  impl_->SyncTransforms();
}

}  // namespace engine

#pragma once
// The physics of one world: a Bullet dynamics world stepped once per fixed
// step (after the fixed updates), the layer collision matrix, and the
// queries.
//
// Each step:
//   1 static colliders, kinematic bodies and triggers take their objects'
//     current poses (so body parts driven by animation follow every step);
//     a dynamic body whose transform was moved since the last step is moved there
//   2 the simulation advances by the world's fixed delta time
//   3 dynamic bodies write their poses to their transforms, parents first
//   4 trigger and collision exits, trigger enters, trigger stays and
//     collision enters go to the listeners
//     (see PhysicsEvents)
//
// Queries see the colliders as of the last step (a collider enabled since
// then is where its object was at the first query or step after it was
// enabled); SyncTransforms brings every collider to its transform's current
// pose at once. Once warmed up, neither queries nor steps allocate: query
// results go into the caller's buffers, and Bullet's small blocks are pooled.
// A few steps after a scene's worth of static colliders has been added, the
// broadphase tree is rebuilt once (which allocates), for faster queries. Directions need not be
// unit length; a zero direction hits nothing. A ray or sweep that starts inside a collider does not
// hit that collider (a sweep-all reports it, see SphereCastAll). The -All queries write their hits
// nearest first; when there are more hits than room, the nearest fill the buffer and the total
// tells the caller how many there were. Distances beyond kMaxQueryDistance are cut to it.

#include <glm/vec3.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

namespace physics_detail {
class PhysicsImpl;
}

class PhysicsWorld final : public WorldService {
 public:
  static constexpr float kMaxQueryDistance = 100000.0f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Metres per second squared; (0, -9.81, 0) unless changed.
  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // The collision matrix: whether colliders on layers a and b pass through
  // each other (no contacts, no trigger events). Queries use masks instead.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // What QueryTriggers::UseGlobal means.
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // The nearest hit along the ray, if any.
  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, std::uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers queryTriggers = QueryTriggers::UseGlobal);
  // Every collider the ray meets (its nearest point on each), into `buffer`,
  // nearest first.
  QueryCount RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::span<RaycastHit> buffer,
                        std::uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggers queryTriggers = QueryTriggers::UseGlobal);
  // A sphere of `radius` moved from `origin` along `direction`: the first
  // collider it touches. Colliders it overlaps at the start are skipped.
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  float maxDistance, RaycastHit& hit,
                  std::uint32_t layerMask = kDefaultRaycastLayers,
                  QueryTriggers queryTriggers = QueryTriggers::UseGlobal);
  // Every collider the moving sphere touches. Colliders it overlaps at the
  // start are reported with distance 0, point zero and the normal opposite
  // to the direction. Nearest first, as RaycastAll.
  QueryCount SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, std::span<RaycastHit> buffer,
                           std::uint32_t layerMask = kDefaultRaycastLayers,
                           QueryTriggers queryTriggers = QueryTriggers::UseGlobal);
  // Colliders that touch or lie within the sphere. For a mesh, only its
  // triangles count: a sphere wholly inside a closed mesh does not find it.
  // In no particular order; the total counts those that found no room.
  QueryCount OverlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer,
                           std::uint32_t layerMask = Layers::kEverything,
                           QueryTriggers queryTriggers = QueryTriggers::UseGlobal);

  // Moves every static collider, kinematic body and trigger to its
  // transform's pose now, as the next step would.
  void SyncTransforms();

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class Joint;
  static physics_detail::PhysicsImpl& ImplOf(World& world);
  static physics_detail::PhysicsImpl* FindImpl(World& world);

  World& world_;
  std::unique_ptr<physics_detail::PhysicsImpl> impl_;
  int hook_ = 0;
};

}  // namespace engine

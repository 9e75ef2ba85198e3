#pragma once
// Inside the physics world: the Bullet objects behind colliders, bodies and
// joints, kept apart from the public headers so that nothing outside
// engine/physics sees a Bullet type.
//
// Every enabled collider, rigid body and joint has an entry here. Entries are
// pooled and never freed while the world lives, so a pointer to one stays
// valid; its serial number changes whenever it is reused, which is how a
// contact or a pending event notices that its collider went away.
//
// Structural changes (a collider or body enabled or disabled, a shape
// resized, a body's colliders changed) only mark entries; Flush builds the
// Bullet side before the next step or query.
//
// PhysicsImpl's members are defined by concept: PhysicsImpl.cpp (set-up,
// settings, the step), PhysicsColliders.cpp, PhysicsShapes.cpp,
// PhysicsBodies.cpp, PhysicsJoints.cpp, PhysicsSync.cpp (scene to Bullet and
// back), PhysicsContacts.cpp (contacts and their callbacks) and
// PhysicsQueries.cpp.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine {
class World;
class GameObject;
class Collider;
class Rigidbody;
class Joint;
struct PhysicsMesh;
}  // namespace engine

namespace engine::physics_detail {

class PhysicsImpl;
struct BodyEntry;
struct ColliderEntry;

// Friction of every collider (there are no materials yet).
inline constexpr float kFriction = 0.6f;

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule, Mesh };

// A collider's shape as its component describes it, before scaling.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 size{1.0f};  // box: full edge lengths
  float radius = 0.5f;
  float height = 2.0f;  // capsule: end to end
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  const PhysicsMesh* mesh = nullptr;
};

enum class JointKind : std::uint8_t { Character, Hinge, Fixed };

struct JointDesc {
  JointKind kind = JointKind::Fixed;
  glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};  // character: swing axis
  float lowTwist = 0.0f, highTwist = 0.0f;    // degrees
  float swing1 = 0.0f, swing2 = 0.0f;
  bool useLimits = false;  // hinge
  float minLimit = 0.0f, maxLimit = 0.0f;
};

// The shape in metres, in the collider's own frame (centred, unrotated).
struct ScaledShape {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 half{0.5f};      // box
  float radius = 0.5f;       // sphere, capsule
  float halfSegment = 0.5f;  // capsule: half the straight part
  int axis = 1;
  float volume = 0.0f;
};

enum class ObjectKind : std::uint8_t { Static, Trigger, Body };

// What a Bullet collision object's user pointer points at.
struct ObjectTag {
  ObjectKind kind = ObjectKind::Static;
  ColliderEntry* collider = nullptr;  // Static and Trigger: the one collider
  BodyEntry* body = nullptr;          // Body: itself; Trigger: the body it rides on, if any
  std::uint32_t layerBits = 0;        // layers of the colliders in the object
  std::uint32_t touchMask = 0;        // layers they may touch
};

struct ColliderEntry {
  PhysicsImpl* impl = nullptr;
  Collider* collider = nullptr;  // null while the entry is free
  std::uint64_t serial = 0;
  bool isTrigger = false;
  bool isMesh = false;
  int layer = 0;              // as of the last sync, for contact filtering
  BodyEntry* body = nullptr;  // the body it belongs to (compound child or riding trigger)
  int childIndex = -1;        // in the body's compound; -1 otherwise
  ScaledShape shape;
  std::unique_ptr<btCollisionShape> btShape;
  // Mesh colliders: the scaled vertices and indices Bullet reads from.
  std::vector<btVector3> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  btBvhTriangleMeshShape* meshShape = nullptr;  // = btShape for meshes
  // Static colliders and triggers are objects of their own.
  std::unique_ptr<btCollisionObject> object;
  ObjectTag tag;
  int ownIndex = -1;  // in PhysicsImpl::ownObjects_
  Pose lastPose;      // the object's pose as last applied
  // The world's transform stamp when lastPose was found current; 0 when the
  // pose must be read again.
  std::uint64_t poseStamp = 0;
  const GameObject* lastParent = nullptr;  // a new parent may mean a new body
  btTransform childLocal =
      btTransform::getIdentity();  // compound child: pose in the body object's frame
  bool ownerDirty = false;
  bool shapeDirty = false;
  bool queued = false;  // in the dirty list
};

struct BodyEntry {
  PhysicsImpl* impl = nullptr;
  Rigidbody* rb = nullptr;
  std::uint64_t serial = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
  btTransform invPrincipal = btTransform::getIdentity();
  btVector3 unitInertia{1, 1, 1};
  // A body whose one collider sits on its own object uses that collider's
  // shape directly (`single`); Bullet's compound contacts cost a heap
  // allocation for every new pair. Otherwise its colliders are the children
  // of `compound`.
  ColliderEntry* single = nullptr;
  std::vector<ColliderEntry*> solids;  // compound children, by child index
  std::vector<ColliderEntry*> triggers;
  bool inWorld = false;
  bool shapeDirty = false;
  bool queued = false;
  Pose lastPose;  // the pose last written to or read from the transform
  // Kinematic bodies: the world's transform stamp when the body and its
  // colliders were last found in place; 0 when they must be read again.
  std::uint64_t poseStamp = 0;
  GameObject* lastParent = nullptr;
  int depth = 0;
  btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0}, preCenter{0, 0, 0};
};

// In the world and moved by the simulation (not kinematic).
bool IsDynamic(const BodyEntry& b);

struct JointEntry {
  PhysicsImpl* impl = nullptr;
  Joint* joint = nullptr;
  std::uint64_t serial = 0;
  BodyEntry* a = nullptr;  // connected body (may be null: the world)
  BodyEntry* b = nullptr;  // the joint's own body
  std::unique_ptr<btTypedConstraint> constraint;
  bool dirty = false;
};

// A pair of colliders in contact after a step.
struct ContactPair {
  std::uint64_t loSerial = 0, hiSerial = 0;  // lo < hi
  ColliderEntry* lo = nullptr;
  ColliderEntry* hi = nullptr;
  bool trigger = false;
  int count = 0;
  std::array<ContactPoint, 4> contacts{};  // normals towards lo
  glm::vec3 impulse{0.0f};                 // applied to lo
  glm::vec3 relativeVelocity{0.0f};        // hi's minus lo's
};

enum class EventKind : std::uint8_t {
  TriggerExit,
  CollisionExit,
  TriggerEnter,
  TriggerStay,
  CollisionEnter
};

struct PendingEvent {
  EventKind kind = EventKind::TriggerEnter;
  ContactPair pair;
};

// An entry from one of the pools: a free one when there is one, else a new
// one that belongs to `impl`.
template <typename Entry>
Entry* TakeEntry(std::vector<std::unique_ptr<Entry>>& pool, std::vector<Entry*>& freeEntries,
                 PhysicsImpl* impl) {
  if (freeEntries.empty()) {
    pool.push_back(std::make_unique<Entry>());
    pool.back()->impl = impl;
    return pool.back().get();
  }
  Entry* e = freeEntries.back();
  freeEntries.pop_back();
  return e;
}

struct QueryFilter {
  std::uint32_t mask = 0;
  bool triggers = true;
};

class PhysicsImpl {
 public:
  explicit PhysicsImpl(World& world);
  ~PhysicsImpl();
  PhysicsImpl(const PhysicsImpl&) = delete;
  PhysicsImpl& operator=(const PhysicsImpl&) = delete;

  // Registration, from the components' OnEnable and OnDisable.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);
  void BodySettingsChanged(Rigidbody& rb);
  void BodyKinematicChanged(Rigidbody& rb);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointChanged(Joint& joint);

  // Builds whatever the marks ask for.
  void Flush();
  void Step(float dt);
  void SyncTransforms();

  btRigidBody* BulletBody(const Rigidbody& rb);
  Rigidbody* AttachedBody(const Collider& collider) const;

  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersTouch(int a, int b) const { return (touch_[a] >> b) & 1u; }
  bool queriesHitTriggers = true;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit& hit, QueryFilter filter);
  QueryCount RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        std::span<RaycastHit> buffer, QueryFilter filter);
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  float maxDistance, RaycastHit& hit, QueryFilter filter);
  QueryCount SphereCastAll(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           float maxDistance, std::span<RaycastHit> buffer, QueryFilter filter);
  QueryCount OverlapSphere(const glm::vec3& centre, float radius, std::span<Collider*> buffer,
                           QueryFilter filter);

 private:
  struct PairFilter : btOverlapFilterCallback {
    PhysicsImpl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
  };
  void FreeCollider(ColliderEntry* e);
  void QueueCollider(ColliderEntry* e);
  void QueueBody(BodyEntry* b);
  BodyEntry* FindOwner(const Collider& collider) const;
  void MarkSubtree(GameObject& object);

  void Detach(ColliderEntry* e);
  void Attach(ColliderEntry* e, BodyEntry* owner);
  void BuildShape(ColliderEntry* e, const glm::vec3& scale);
  void AddOwnObject(ColliderEntry* e);
  void RemoveOwnObject(ColliderEntry* e);
  void RemoveSolid(BodyEntry* b, ColliderEntry* e);
  void RebuildBody(BodyEntry* b);
  // A kinematic body whose object and colliders have not moved, changed
  // layer or parent since it was last placed: nothing to write to Bullet.
  bool KinematicInPlace(const BodyEntry& b) const;
  void PlaceBody(BodyEntry* b, btCollisionShape* shape, const Pose& pose);
  void ApplyBodySettings(BodyEntry* b);
  // Bullet's damping depends on the step; retuned when the step changes.
  void SetDampingStep(float dt);
  void UpdateBodyTag(BodyEntry* b);
  void UpdateOwnTag(ColliderEntry* e);
  void RemoveBodyFromWorld(BodyEntry* b);
  void AddBodyToWorld(BodyEntry* b);
  void BreakJointsOf(BodyEntry* b);
  void RebuildJoint(JointEntry* j);
  void ReleaseJoint(JointEntry* j);
  void SortBodies();
  void RefreshProxy(btCollisionObject* object);

  void Sync(bool forStep);
  void WriteBack();
  void CollectContacts();
  void Deliver();
  void DeliverSide(const PendingEvent& event, bool toLo);

  std::uint32_t TouchMaskOf(std::uint32_t layerBits) const;
  bool Accepts(const ColliderEntry& e, const QueryFilter& filter) const;
  void FillHit(RaycastHit& hit, const ColliderEntry& e, const glm::dvec3& point,
               const glm::dvec3& normal, double distance) const;
  template <typename Visit>
  void TraverseRay(const btVector3& from, const btVector3& dir, double& maxT, float inflate,
                   Visit&& visit);
  template <typename Visit>
  void TraverseBox(const btVector3& lo, const btVector3& hi, Visit&& visit);
  template <typename Visit>
  void ForEachCollider(const btCollisionObject& object, Visit&& visit);

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
  // What joints without a connected body hold on to. Bullet offers one
  // process-wide body for this, but every joint added or removed writes to
  // it, so two worlds on two threads would race on it.
  std::unique_ptr<btRigidBody> fixedBody_;
  PairFilter filter_;

  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::array<std::uint32_t, 32> touch_{};  // bit b of touch_[a]: layers a and b collide

  std::vector<std::unique_ptr<ColliderEntry>> colliderPool_;
  std::vector<ColliderEntry*> freeColliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodyPool_;
  std::vector<BodyEntry*> freeBodies_;
  std::vector<std::unique_ptr<JointEntry>> jointPool_;
  std::vector<JointEntry*> freeJoints_;
  std::vector<ColliderEntry*> ownObjects_;  // static colliders and triggers
  std::vector<BodyEntry*> bodies_;          // parents before children after SortBodies
  std::vector<JointEntry*> joints_;
  std::vector<ColliderEntry*> dirtyColliders_;
  std::vector<BodyEntry*> dirtyBodies_;
  std::vector<btScalar> scratchMasses_;
  bool structureDirty_ = false;
  bool orderDirty_ = false;
  bool allProxiesDirty_ = false;
  bool flushing_ = false;
  std::uint64_t nextSerial_ = 1;
  float dampingStep_ = -1.0f;             // the step the bodies' damping was set for
  static constexpr int kBulkAdd = 64;     // static colliders that count as a scene load
  static constexpr int kSettleSteps = 3;  // steps before the broadphase tree is rebuilt
  int addedSinceOptimize_ = 0;
  int optimizeCountdown_ = 0;

  std::vector<ContactPair> current_, previous_;
  std::vector<PendingEvent> events_;
  struct RayNode {
    const btDbvtNode* node;
    float entry;  // where the ray enters its bounds
  };
  std::vector<RayNode> stack_;
};

}  // namespace engine::physics_detail

// Queries: ray casts, sphere casts and sphere overlaps, walked through the
// broadphase trees and tested exactly against each candidate's shape.

#include "engine/physics/detail/PhysicsImpl.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/Geometry.h"

namespace engine::physics_detail {
namespace {

// StartsInside is kept apart from Hit because the callers differ: SphereCast ignores it, while
// SphereCastAll reports it for a sphere with a real radius.
enum class CastResult { Miss, Hit, StartsInside };

Vec AxisVector(int axis) {
  Vec v(0.0);
  v[axis] = 1.0;
  return v;
}

// Casts against the triangles of a mesh near the ray (local coordinates).
struct MeshCast : btTriangleCallback {
  Vec o, d;
  // Holds the distance to the nearest hit so far once a triangle has been hit.
  double maxT = 0.0;
  double radius = 0.0;
  bool hit = false;
  bool inside = false;
  SurfaceHit best;

  void processTriangle(btVector3* tri, int, int) override {
    // Touching one triangle at the start settles the result for the whole mesh, so the remaining
    // triangles are skipped.
    if (inside) return;
    const Vec a = ToVec(tri[0]), b = ToVec(tri[1]), c = ToVec(tri[2]);
    SurfaceHit h;
    // A plain ray has no start test here: a triangle encloses no volume, so a ray cast against a
    // mesh never yields StartsInside.
    if (radius <= 0.0) {
      if (!RayTriangle(o, d, maxT, a, b, c, h)) return;
    } else {
      if (DistanceSquared(o, ClosestPointOnTriangle(o, a, b, c)) < radius * radius) {
        inside = true;
        return;
      }
      if (!SweepSphereTriangle(o, d, maxT, radius, a, b, c, h)) return;
    }
    // The new hit replaces best without a comparison. This relies on the triangle tests accepting
    // only hits within maxT, which is lowered here for the next triangle.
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
    // Touching counts as overlap, and the first triangle found is enough.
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
  // Dot products with the basis columns apply the inverse rotation. This holds only for a pose
  // without scale; lengths are then preserved, so a local t is also the world distance.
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
      // Sweeping a sphere against a sphere equals casting a ray against one with the summed
      // radius. With radii 2 and 0.5, a start 3 units from the centre and heading for it hits at t
      // = 0.5.
      const double r = s.radius + sr;
      if (glm::dot(o, o) < r * r) return CastResult::StartsInside;
      found = RaySphere(o, d, maxT, Vec(0.0), r, local);
      break;
    }
    case ShapeKind::Capsule: {
      // The capsule is its core segment, centred on the shape's origin, with a radius around it;
      // the sweep radius adds to that as for a sphere.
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
        // The comparisons are strict, so a ray starting exactly on a face is not inside.
        if (std::abs(o.x) < h.x && std::abs(o.y) < h.y && std::abs(o.z) < h.z)
          return CastResult::StartsInside;
        found = RayBox(o, d, maxT, h, local);
      } else {
        // A swept sphere needs rounded edges; simply enlarging the box would hit too early at
        // corners. With half extents 1 and sweep radius 1, a start at (1.9, 1.9, 0) lies within
        // the enlarged box, yet is about 1.27 from the real one and so outside.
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
      // Bullet's mesh walk takes end points, not a direction and length, so maxT must be finite
      // here.
      const btVector3 from = ToBt(o), to = ToBt(o + d * maxT);
      if (sr <= 0.0) {
        e.meshShape->performRaycast(&cast, from, to);
      } else {
        const btScalar r = static_cast<btScalar>(sr);
        // The box extents widen the walk to triangles the sphere could reach; MeshCast then does
        // the exact test on each.
        e.meshShape->performConvexcast(&cast, from, to, btVector3(-r, -r, -r), btVector3(r, r, r));
      }
      // Tested before cast.hit, because a hit may already have been recorded when a later triangle
      // was found to touch the start.
      if (cast.inside) return CastResult::StartsInside;
      found = cast.hit;
      local = cast.best;
      break;
    }
  }
  if (!found) return CastResult::Miss;
  // The output is written only for Hit; on Miss or StartsInside the caller's hit is left as it
  // was.
  hit.t = local.t;
  hit.normal = axes[0] * local.normal.x + axes[1] * local.normal.y + axes[2] * local.normal.z;
  return CastResult::Hit;
}

// Moves the centre into the shape's frame and compares squared distances, which avoids square
// roots. The comparisons are inclusive, so touching counts, unlike the strict StartsInside tests
// in CastShape.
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
      // The box around the sphere only selects candidate triangles; MeshOverlap decides. A mesh is
      // treated as a surface, so a sphere that reaches no triangle does not overlap it.
      e.meshShape->processAllTriangles(&overlap, local - btVector3(r, r, r),
                                       local + btVector3(r, r, r));
      return overlap.found;
    }
  }
  return false;
}

}  // namespace

// An entry without a collider is refused first, since the layer is read through it. CastShape and
// OverlapsShape run only on entries that pass here.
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
  // A collider that belongs to no body reports a null rigidbody.
  hit.rigidbody = e.body ? e.body->rb : nullptr;
}

// Maps one Bullet object back to the colliders it stands for, each with its own world pose.
// Objects without a tag are skipped, so the queries never report them.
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
  // Each child of a compound carries its ColliderEntry as user pointer, and its pose is the body's
  // transform times the child's own.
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
  // A zero component gets a huge finite inverse, because infinity times a zero distance would be
  // NaN. For a slab from 1 to 3, a start at 2 gives -1e30 and 1e30, which restricts nothing, while
  // a start at 0 gives an entry of 1e30, a miss.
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
    // The ray is in the box from its latest entry to its earliest exit over the three axes.
    // Entering x at 2 and y at 1, and leaving them at 5 and 4, gives 2 to 4. Clamping to 0 makes a
    // start inside enter at 0, which keeps -1 free to mean a miss.
    const float tmin =
        std::max(std::max(0.0f, std::min(x1, x2)), std::max(std::min(y1, y2), std::min(z1, z2)));
    // maxT is read afresh on each call, so a distance shortened by visit also culls the nodes
    // tested afterwards.
    const float tmax = std::min(std::min(static_cast<float>(maxT), std::max(x1, x2)),
                                std::min(std::max(y1, y2), std::max(z1, z2)));
    return tmin <= tmax ? tmin : -1.0f;
  };
  for (int set = 0; set < 2; ++set) {
    const btDbvtNode* root = broadphase_->m_sets[set].m_root;
    if (!root) continue;
    const float rootEntry = enter(root);
    if (rootEntry < 0.0f) continue;
    // stack_ is a member used by both traversals, so visit must not start another query: that
    // would overwrite the nodes still waiting. Clearing also drops whatever an early return left
    // behind.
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
        // The stack is last in, first out, so the nearer child is pushed last. With entries a = 5
        // and b = 3, child 0 goes in first and child 1 is popped next. A missed child is not
        // pushed.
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
      // Returning here ends the whole walk, including the second tree if it has not been reached.
      if (!visit(*static_cast<const btCollisionObject*>(proxy->m_clientObject))) return;
    }
  }
}

// Visits every object whose broadphase bounds touch the box, in no useful order. Bounds can be
// looser than the shape, so the caller still needs an exact test.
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
        // Both children are pushed untested and checked when popped; the entry distance plays no
        // part in this walk.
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
  // Written as a negated comparison so that NaN is refused along with zero and negative distances.
  if (!(maxDistance > 0.0f)) return false;
  if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z))
    return false;
  // The length is computed in double, where squaring large float components does not overflow. A
  // zero, infinite or NaN direction is refused below.
  const Vec raw(direction);
  const double len = std::sqrt(glm::dot(raw, raw));
  if (!(len > 1e-12) || !std::isfinite(len)) return false;
  o = Vec(origin);
  d = raw / len;
  // The cap turns an infinite maxDistance into a finite length, which the end point computed for
  // meshes needs. Since d is a unit vector, distances are world units whatever the length of the
  // direction passed in.
  length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  return true;
}

}  // namespace

bool PhysicsImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          RaycastHit& hit, QueryFilter filter) {
  // Radius 0 selects the plain ray tests in CastShape and makes the contact point equal the point
  // reached along the ray.
  return SphereCast(origin, 0.0f, direction, maxDistance, hit, filter);
}

QueryCount PhysicsImpl::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                   float maxDistance, std::span<RaycastHit> buffer,
                                   QueryFilter filter) {
  // With radius 0, colliders that the ray starts inside are left out of both the buffer and the
  // total.
  return SphereCastAll(origin, 0.0f, direction, maxDistance, buffer, filter);
}

bool PhysicsImpl::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float maxDistance, RaycastHit& hit, QueryFilter filter) {
  // Has to come before the walk, which reads the broadphase trees as they stand at that moment.
  Flush();
  Vec o, d;
  double best;
  if (!PrepareRay(origin, direction, maxDistance, o, d, best)) return false;
  // A negative radius is treated as 0, making the query a plain ray.
  const double r = std::max(0.0f, radius);
  const ColliderEntry* found = nullptr;
  SurfaceHit nearest;
  TraverseRay(ToBt(o), ToBt(d), best, static_cast<float>(r), [&](const btCollisionObject& object) {
    ForEachCollider(object, [&](const ColliderEntry& e, const btTransform& pose) {
      if (!Accepts(e, filter)) return;
      SurfaceHit h;
      // StartsInside is dropped here, so the cast can pass out of a collider it begins in and hit
      // another. At equal distances the later find wins.
      if (CastShape(e, pose, o, d, best, r, h) != CastResult::Hit || h.t > best) return;
      // best is also the maxT that TraverseRay holds by reference, so this line shortens the rest
      // of the walk.
      best = h.t;
      nearest = h;
      found = &e;
    });
    // The walk continues after a hit, because node bounds give only a lower limit on distance and
    // a later object may still be nearer.
    return true;
  });
  if (!found) return false;
  const Vec centre = o + d * nearest.t;
  // The contact lies one radius from the sphere's centre, against the normal. A sphere of radius
  // 0.5 landing on a floor at y = 0 stops with its centre at 0.5, and the point comes out at y =
  // 0. The distance is how far the centre travelled.
  FillHit(hit, *found, centre - nearest.normal * r, nearest.normal, nearest.t);
  return true;
}

namespace {

// Puts `hit` into the first `count` entries of `buffer`, which are sorted
// nearest first, keeping the nearest when the buffer is full. Returns the
// new count. Ties keep the order they were found in.
int KeepNearest(std::span<RaycastHit> buffer, int count, const RaycastHit& hit) {
  const int room = static_cast<int>(buffer.size());
  // The buffer must not be empty, or a full one of size 0 would be read at index -1; SphereCastAll
  // checks this before calling.
  if (count == room && !(hit.distance < buffer[static_cast<size_t>(room - 1)].distance))
    return count;
  // Starts at the free slot, or at the last one when full, which drops the farthest hit. Inserting
  // 3 into a full 1, 4, 6 moves 4 over 6 and writes 3 in the middle, giving 1, 3, 4.
  int at = count < room ? count : room - 1;
  for (; at > 0 && hit.distance < buffer[static_cast<size_t>(at - 1)].distance; --at)
    buffer[static_cast<size_t>(at)] = buffer[static_cast<size_t>(at - 1)];
  buffer[static_cast<size_t>(at)] = hit;
  return std::min(count + 1, room);
}

}  // namespace

QueryCount PhysicsImpl::SphereCastAll(const glm::vec3& origin, float radius,
                                      const glm::vec3& direction, float maxDistance,
                                      std::span<RaycastHit> buffer, QueryFilter filter) {
  Flush();
  Vec o, d;
  double length;
  QueryCount count;
  if (!PrepareRay(origin, direction, maxDistance, o, d, length)) return count;
  const double r = std::max(0.0f, radius);
  // Every hit is counted, so the walk goes on after the buffer fills.
  TraverseRay(ToBt(o), ToBt(d), length, static_cast<float>(r),
              [&](const btCollisionObject& object) {
                ForEachCollider(object, [&](const ColliderEntry& e, const btTransform& pose) {
                  if (!Accepts(e, filter)) return;
                  SurfaceHit h;
                  // Unlike in SphereCast, length is never shortened, so hits behind the nearest
                  // one are found too.
                  const CastResult result = CastShape(e, pose, o, d, length, r, h);
                  RaycastHit hit;
                  if (result == CastResult::Hit) {
                    FillHit(hit, e, o + d * h.t - h.normal * r, h.normal, h.t);
                  } else if (result == CastResult::StartsInside && r > 0.0) {
                    // A sphere already touching at the start has no meaningful contact, so it
                    // reports a zero point, a normal facing back along the cast and distance 0,
                    // which sorts it to the front.
                    FillHit(hit, e, Vec(0.0), -d, 0.0);
                  } else {
                    return;
                  }
                  // The total rises even when the buffer is empty or full, so a total above
                  // written tells the caller that hits were left out.
                  ++count.total;
                  if (!buffer.empty()) count.written = KeepNearest(buffer, count.written, hit);
                });
                return true;
              });
  return count;
}

QueryCount PhysicsImpl::OverlapSphere(const glm::vec3& centre, float radius,
                                      std::span<Collider*> buffer, QueryFilter filter) {
  Flush();
  QueryCount count;
  // Radius 0 is allowed and tests a single point; negative and NaN radii return zero counts.
  if (!(radius >= 0.0f)) return count;
  const Vec c(centre);
  const btVector3 grow(radius, radius, radius);
  const int room = static_cast<int>(buffer.size());
  TraverseBox(ToBt(centre) - grow, ToBt(centre) + grow, [&](const btCollisionObject& object) {
    ForEachCollider(object, [&](const ColliderEntry& e, const btTransform& pose) {
      if (!Accepts(e, filter) || !OverlapsShape(e, pose, c, radius)) return;
      // Colliders are stored in the order the walk meets them, with no sorting, so a buffer that
      // is too small keeps an arbitrary subset while total still counts them all.
      if (count.written < room) buffer[static_cast<size_t>(count.written++)] = e.collider;
      ++count.total;
    });
    return true;
  });
  return count;
}

}  // namespace engine::physics_detail

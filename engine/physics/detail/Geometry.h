#pragma once
// Exact ray, swept-sphere and overlap tests against the primitive shapes the
// colliders are made of. Queries run these on the candidates the broadphase
// hands out; contacts between bodies are Bullet's business.
//
// Everything works in the shape's own frame, in double precision: query rays
// can be hundreds of metres long while a capsule is a few centimetres wide,
// and the quadratic forms below lose all their digits in single precision.
// Directions are unit length. A start point inside a shape never hits it
// (the caller reports that case, or skips it, as its query requires).

#include <glm/vec3.hpp>

namespace engine::physics_detail {

using Vec = glm::dvec3;

struct SurfaceHit {
  double t = 0.0;  // distance along the ray
  Vec normal{0.0};
};

// Solid sphere at `c`. False when `o` is inside or the sphere is missed.
bool RaySphere(const Vec& o, const Vec& d, double maxT, const Vec& c, double r, SurfaceHit& hit);
// Capsule around the segment a-b.
bool RayCapsule(const Vec& o, const Vec& d, double maxT, const Vec& a, const Vec& b, double r,
                SurfaceHit& hit);
// Box centred on the origin, axis aligned, with half extents `h`.
bool RayBox(const Vec& o, const Vec& d, double maxT, const Vec& h, SurfaceHit& hit);
// The box grown by `r` in every direction with rounded edges and corners: the
// volume a sphere of radius r sweeps against the box.
bool RayRoundedBox(const Vec& o, const Vec& d, double maxT, const Vec& h, double r,
                   SurfaceHit& hit);
// Front face of the triangle only; the front is the side that
// (b - a) x (c - a) points to.
bool RayTriangle(const Vec& o, const Vec& d, double maxT, const Vec& a, const Vec& b, const Vec& c,
                 SurfaceHit& hit);
// A sphere of radius r whose centre moves along the ray, against the front of
// the triangle. The caller rules out a start overlap first.
bool SweepSphereTriangle(const Vec& o, const Vec& d, double maxT, double r, const Vec& a,
                         const Vec& b, const Vec& c, SurfaceHit& hit);

Vec ClosestPointOnSegment(const Vec& p, const Vec& a, const Vec& b);
Vec ClosestPointOnBox(const Vec& p, const Vec& h);
Vec ClosestPointOnTriangle(const Vec& p, const Vec& a, const Vec& b, const Vec& c);

double DistanceSquared(const Vec& a, const Vec& b);

}  // namespace engine::physics_detail

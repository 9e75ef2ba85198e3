#include "engine/physics/detail/Geometry.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine::physics_detail {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Below this a direction component counts as parallel to a slab.
constexpr double kParallel = 1e-15;

// The part of the ray inside the box [-h, h]: [tmin, tmax], with the axis and
// side of the face it enters through.
bool Slabs(const Vec& o, const Vec& d, const Vec& h, double& tmin, double& tmax, int& axis,
           double& side) {
  tmin = -kInfinity;
  tmax = kInfinity;
  axis = -1;
  side = 0.0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < kParallel) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const double inv = 1.0 / d[i];
    double t1 = (-h[i] - o[i]) * inv;
    double t2 = (h[i] - o[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      side = d[i] > 0.0 ? -1.0 : 1.0;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return axis >= 0;
}

Vec Corner(const Vec& h, unsigned plusBits) {
  return {(plusBits & 1u) ? h.x : -h.x, (plusBits & 2u) ? h.y : -h.y, (plusBits & 4u) ? h.z : -h.z};
}

Vec SafeNormal(const Vec& v, const Vec& fallback) {
  const double len2 = glm::dot(v, v);
  return len2 > 1e-24 ? v / std::sqrt(len2) : fallback;
}

bool InsideTriangle(const Vec& q, const Vec& a, const Vec& b, const Vec& c, const Vec& n) {
  return glm::dot(glm::cross(b - a, q - a), n) >= 0.0 &&
         glm::dot(glm::cross(c - b, q - b), n) >= 0.0 &&
         glm::dot(glm::cross(a - c, q - c), n) >= 0.0;
}

}  // namespace

double DistanceSquared(const Vec& a, const Vec& b) {
  const Vec d = a - b;
  return glm::dot(d, d);
}

bool RaySphere(const Vec& o, const Vec& d, double maxT, const Vec& c, double r, SurfaceHit& hit) {
  const Vec oc = o - c;
  const double b = glm::dot(oc, d);
  const double cc = glm::dot(oc, oc) - r * r;
  if (cc < 0.0) return false;  // starts inside
  if (b > 0.0) return false;   // moving away
  const double disc = b * b - cc;
  if (disc < 0.0) return false;
  const double t = std::max(0.0, -b - std::sqrt(disc));
  if (t > maxT) return false;
  hit.t = t;
  hit.normal = SafeNormal(o + d * t - c, -d);
  return true;
}

bool RayCapsule(const Vec& o, const Vec& d, double maxT, const Vec& a, const Vec& b, double r,
                SurfaceHit& hit) {
  const Vec ba = b - a;
  const double baba = glm::dot(ba, ba);
  if (baba < 1e-18) return RaySphere(o, d, maxT, a, r, hit);
  if (DistanceSquared(o, ClosestPointOnSegment(o, a, b)) < r * r) return false;
  const Vec oa = o - a;
  const double bard = glm::dot(ba, d);
  const double baoa = glm::dot(ba, oa);
  const double rdoa = glm::dot(d, oa);
  const double oaoa = glm::dot(oa, oa);
  // The infinite cylinder first: an entry through its side between the end
  // planes is the first touch, since both end spheres lie inside the cylinder.
  const double qa = baba - bard * bard;
  if (qa > 1e-12 * baba) {
    const double qb = baba * rdoa - baoa * bard;
    const double qc = baba * oaoa - baoa * baoa - r * r * baba;
    const double h = qb * qb - qa * qc;
    if (h >= 0.0) {
      const double t = (-qb - std::sqrt(h)) / qa;
      const double y = baoa + t * bard;
      // An entry behind the start means the start lies inside the cylinder
      // beyond one end: only that end's sphere can still be met.
      if (y > 0.0 && y < baba && t >= 0.0) {
        if (t > maxT) return false;
        hit.t = t;
        const Vec p = o + d * t;
        hit.normal = SafeNormal(p - ClosestPointOnSegment(p, a, b), -d);
        return true;
      }
    } else {
      return false;  // misses the cylinder, so misses the caps too
    }
  }
  // Otherwise the ray can only come in through one of the end spheres.
  SurfaceHit ha, hb;
  const bool hitA = RaySphere(o, d, maxT, a, r, ha);
  const bool hitB = RaySphere(o, d, maxT, b, r, hb);
  if (!hitA && !hitB) return false;
  hit = (hitA && (!hitB || ha.t <= hb.t)) ? ha : hb;
  return true;
}

bool RayBox(const Vec& o, const Vec& d, double maxT, const Vec& h, SurfaceHit& hit) {
  double tmin, tmax, side;
  int axis;
  if (!Slabs(o, d, h, tmin, tmax, axis, side)) return false;
  if (tmin < 0.0 || tmin > maxT) return false;  // inside, behind, or too far
  hit.t = tmin;
  hit.normal = Vec(0.0);
  hit.normal[axis] = side;
  return true;
}

bool RayRoundedBox(const Vec& o, const Vec& d, double maxT, const Vec& h, double r,
                   SurfaceHit& hit) {
  if (DistanceSquared(o, ClosestPointOnBox(o, h)) < r * r) return false;
  double tmin, tmax, side;
  int axis;
  if (!Slabs(o, d, h + Vec(r), tmin, tmax, axis, side)) return false;
  if (tmax < 0.0) return false;
  const double t0 = std::max(tmin, 0.0);
  if (t0 > maxT) return false;
  // Which sides of the inner box the entry point lies beyond tells whether
  // it is on a flat face, an edge cylinder or a corner sphere.
  const Vec p = o + d * t0;
  unsigned minus = 0, plus = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -h[i]) minus |= 1u << i;
    if (p[i] > h[i]) plus |= 1u << i;
  }
  const unsigned outside = minus | plus;
  const int count = std::popcount(outside);
  double t = kInfinity;
  if (count <= 1) {
    t = t0;
  } else if (count == 2) {
    const unsigned free = 7u & ~outside;
    const Vec a = Corner(h, plus);
    const Vec b = Corner(h, plus | free);
    SurfaceHit e;
    if (RayCapsule(o, d, maxT, a, b, r, e)) t = e.t;
  } else {
    const Vec v = Corner(h, plus);
    for (unsigned bit = 1; bit <= 4; bit <<= 1) {
      SurfaceHit e;
      if (RayCapsule(o, d, maxT, v, Corner(h, plus ^ bit), r, e)) t = std::min(t, e.t);
    }
  }
  if (t > maxT) return false;
  hit.t = t;
  const Vec q = o + d * t;
  hit.normal = SafeNormal(q - ClosestPointOnBox(q, h), -d);
  return true;
}

bool RayTriangle(const Vec& o, const Vec& d, double maxT, const Vec& a, const Vec& b, const Vec& c,
                 SurfaceHit& hit) {
  const Vec e1 = b - a;
  const Vec e2 = c - a;
  const Vec p = glm::cross(d, e2);
  const double det = glm::dot(e1, p);
  // det is minus the cosine between the ray and the front normal, scaled: a
  // positive value means the ray comes at the front.
  if (det <= 1e-18) return false;
  const double inv = 1.0 / det;
  const Vec s = o - a;
  const double u = glm::dot(s, p) * inv;
  if (u < 0.0 || u > 1.0) return false;
  const Vec q = glm::cross(s, e1);
  const double v = glm::dot(d, q) * inv;
  if (v < 0.0 || u + v > 1.0) return false;
  const double t = glm::dot(e2, q) * inv;
  if (t < 0.0 || t > maxT) return false;
  hit.t = t;
  hit.normal = SafeNormal(glm::cross(e1, e2), -d);
  return true;
}

bool SweepSphereTriangle(const Vec& o, const Vec& d, double maxT, double r, const Vec& a,
                         const Vec& b, const Vec& c, SurfaceHit& hit) {
  Vec n = glm::cross(b - a, c - a);
  const double len = std::sqrt(glm::dot(n, n));
  if (len < 1e-18) return false;
  n /= len;
  const double dn = glm::dot(d, n);
  if (dn >= 0.0) return false;  // moving away from the front, or along it
  const double s0 = glm::dot(o - a, n);
  if (s0 < 0.0) return false;  // behind the front
  if (s0 >= r) {
    const double t = (s0 - r) / -dn;
    if (t > maxT) return false;
    if (InsideTriangle(o + d * t - n * r, a, b, c, n)) {
      hit.t = t;
      hit.normal = n;
      return true;
    }
  }
  // The sphere meets the triangle on an edge or a corner instead.
  double best = kInfinity;
  const Vec* corners[4] = {&a, &b, &c, &a};
  for (int i = 0; i < 3; ++i) {
    SurfaceHit e;
    if (RayCapsule(o, d, maxT, *corners[i], *corners[i + 1], r, e)) best = std::min(best, e.t);
  }
  if (best > maxT) return false;
  hit.t = best;
  const Vec q = o + d * best;
  hit.normal = SafeNormal(q - ClosestPointOnTriangle(q, a, b, c), n);
  return true;
}

Vec ClosestPointOnSegment(const Vec& p, const Vec& a, const Vec& b) {
  const Vec ab = b - a;
  const double len2 = glm::dot(ab, ab);
  if (len2 < 1e-24) return a;
  const double t = std::clamp(glm::dot(p - a, ab) / len2, 0.0, 1.0);
  return a + ab * t;
}

Vec ClosestPointOnBox(const Vec& p, const Vec& h) {
  return glm::clamp(p, -h, h);
}

Vec ClosestPointOnTriangle(const Vec& p, const Vec& a, const Vec& b, const Vec& c) {
  // Voronoi regions of the triangle, after Ericson, Real-Time Collision
  // Detection, 5.1.5.
  const Vec ab = b - a, ac = c - a, ap = p - a;
  const double d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0.0 && d2 <= 0.0) return a;
  const Vec bp = p - b;
  const double d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0.0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) return a + ab * (d1 / (d1 - d3));
  const Vec cp = p - c;
  const double d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0.0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) return a + ac * (d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double denom = 1.0 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace engine::physics_detail

#include "engine/backend/ShapeMeshes.h"

#include <cmath>

#include <glm/geometric.hpp>

namespace engine::render {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the vertical axis
constexpr int kRings = 12;     // from pole to pole

std::uint16_t Index(const MeshData& m) {
  return static_cast<std::uint16_t>(m.vertices.size());
}

// A point of the unit square in the XZ plane seen from above: u along +X,
// v from the far (+Z) edge towards the near one.
glm::vec2 PlanarUv(const glm::vec3& p) {
  return {p.x + 0.5f, 0.5f - p.z};
}

void AddQuad(MeshData& m, std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

MeshData Box() {
  MeshData m;
  const glm::vec3 normals[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
  for (const glm::vec3& n : normals) {
    // Two axes across the face, chosen so that u x v = n: on the sides u
    // runs to the right seen from outside and v down, as a picture's rows.
    const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(-n.z, 0, n.x);
    const glm::vec3 v = glm::cross(n, u);
    const std::uint16_t base = Index(m);
    const glm::vec3 c = n * 0.5f;
    for (const auto& [su, sv] :
         {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
      m.vertices.push_back(
          {c + u * (0.5f * su) + v * (0.5f * sv), n, 0.0f, {0.5f + 0.5f * su, 0.5f + 0.5f * sv}});
    AddQuad(m, base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
            static_cast<std::uint16_t>(base + 3));
  }
  return m;
}

// Rings from the top pole down; `radius` of the sphere, with rings at
// latitudes from `fromRing` to `toRing` of kRings, each vertex marked `cap`.
void AddSphereBand(MeshData& m, float radius, int fromRing, int toRing, float cap) {
  const std::uint16_t base = Index(m);
  for (int r = fromRing; r <= toRing; ++r) {
    const float phi = kPi * static_cast<float>(r) / kRings;  // 0 at the top
    for (int s = 0; s <= kSegments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const glm::vec3 n(std::sin(phi) * std::sin(theta), std::cos(phi),
                        std::sin(phi) * std::cos(theta));
      m.vertices.push_back({n * radius,
                            n,
                            cap,
                            {static_cast<float>(s) / kSegments, static_cast<float>(r) / kRings}});
    }
  }
  const int cols = kSegments + 1;
  for (int r = 0; r < toRing - fromRing; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<std::uint16_t>(base + r * cols + s);
      const auto b = static_cast<std::uint16_t>(a + cols);
      // Seen from outside, going down a ring then along it turns counter-clockwise.
      AddQuad(m, a, b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
    }
}

MeshData Sphere() {
  MeshData m;
  AddSphereBand(m, 0.5f, 0, kRings, 0.0f);
  return m;
}

MeshData Capsule() {
  MeshData m;
  AddSphereBand(m, 1.0f, 0, kRings / 2, 1.0f);
  const auto lowerStart = Index(m);
  AddSphereBand(m, 1.0f, kRings / 2, kRings, -1.0f);
  // The straight part joins the upper half's last ring to the lower half's first.
  const int cols = kSegments + 1;
  const auto upperLast = static_cast<std::uint16_t>(lowerStart - cols);
  for (int s = 0; s < kSegments; ++s) {
    const auto a = static_cast<std::uint16_t>(upperLast + s);
    const auto b = static_cast<std::uint16_t>(lowerStart + s);
    AddQuad(m, a, b, static_cast<std::uint16_t>(b + 1), static_cast<std::uint16_t>(a + 1));
  }
  return m;
}

MeshData Cylinder() {
  MeshData m;
  // Side.
  const std::uint16_t side = Index(m);
  for (int s = 0; s <= kSegments; ++s) {
    const float theta = 2.0f * kPi * static_cast<float>(s) / kSegments;
    const glm::vec3 n(std::sin(theta), 0.0f, std::cos(theta));
    const float u = static_cast<float>(s) / kSegments;
    m.vertices.push_back({n * 0.5f + glm::vec3(0, 0.5f, 0), n, 0.0f, {u, 0.0f}});
    m.vertices.push_back({n * 0.5f - glm::vec3(0, 0.5f, 0), n, 0.0f, {u, 1.0f}});
  }
  for (int s = 0; s < kSegments; ++s) {
    const auto top = static_cast<std::uint16_t>(side + 2 * s);
    AddQuad(m, top, static_cast<std::uint16_t>(top + 1), static_cast<std::uint16_t>(top + 3),
            static_cast<std::uint16_t>(top + 2));
  }
  // Caps: a fan about each centre.
  for (const float y : {0.5f, -0.5f}) {
    const glm::vec3 n(0, y > 0 ? 1.0f : -1.0f, 0);
    const std::uint16_t centre = Index(m);
    m.vertices.push_back({glm::vec3(0, y, 0), n, 0.0f, PlanarUv(glm::vec3(0.0f))});
    for (int s = 0; s <= kSegments; ++s) {
      const float theta = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const glm::vec3 p(std::sin(theta) * 0.5f, y, std::cos(theta) * 0.5f);
      m.vertices.push_back({p, n, 0.0f, PlanarUv(p)});
    }
    for (int s = 0; s < kSegments; ++s) {
      const auto a = static_cast<std::uint16_t>(centre + 1 + s);
      const auto b = static_cast<std::uint16_t>(a + 1);
      // Angles grow from +Z towards +X: clockwise seen from above.
      if (y > 0)
        m.indices.insert(m.indices.end(), {centre, a, b});
      else
        m.indices.insert(m.indices.end(), {centre, b, a});
    }
  }
  return m;
}

MeshData Plane() {
  MeshData m;
  const glm::vec3 n(0, 1, 0);
  for (const glm::vec3& p : {glm::vec3(-0.5f, 0, -0.5f), glm::vec3(-0.5f, 0, 0.5f),
                             glm::vec3(0.5f, 0, 0.5f), glm::vec3(0.5f, 0, -0.5f)})
    m.vertices.push_back({p, n, 0.0f, PlanarUv(p)});
  AddQuad(m, 0, 1, 2, 3);
  return m;
}

}  // namespace

MeshData MakeShapeMesh(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::Box:
      return Box();
    case ShapeKind::Sphere:
      return Sphere();
    case ShapeKind::Capsule:
      return Capsule();
    case ShapeKind::Cylinder:
      return Cylinder();
    case ShapeKind::Plane:
      return Plane();
  }
  return Box();
}

}  // namespace engine::render

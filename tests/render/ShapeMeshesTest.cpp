#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/backend/ShapeMeshes.h"

namespace engine::render {
namespace {

// Every shape's triangles face outwards (wound counter-clockwise seen from
// outside), and every normal points out of the shape.
TEST(RenderMeshes, TrianglesAndNormalsFaceOutwards) {
  for (const ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule,
                               ShapeKind::Cylinder, ShapeKind::Plane}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const MeshData m = MakeShapeMesh(kind);
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int faces = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      // Capsule halves sit one radius above and below the middle.
      auto at = [&](size_t k) {
        const MeshVertex& v = m.vertices[m.indices[k]];
        return v.position + glm::vec3(0.0f, v.cap, 0.0f);
      };
      const glm::vec3 a = at(i), b = at(i + 1), c = at(i + 2);
      const glm::vec3 n = glm::cross(b - a, c - a);
      if (glm::length(n) < 1e-8f) continue;  // the poles' slivers
      const glm::vec3 outward = kind == ShapeKind::Plane ? glm::vec3(0, 1, 0) : (a + b + c) / 3.0f;
      EXPECT_GT(glm::dot(n, outward), 0.0f) << "triangle " << i / 3;
      ++faces;
    }
    EXPECT_GT(faces, 0);
    for (const MeshVertex& v : m.vertices) {
      const glm::vec3 p = v.position + glm::vec3(0.0f, v.cap, 0.0f);
      if (kind != ShapeKind::Plane && glm::length(p) > 1e-4f) {
        EXPECT_GT(glm::dot(v.normal, p), 0.0f);
      }
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
  }
}

}  // namespace
}  // namespace engine::render

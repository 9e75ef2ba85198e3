#include <gtest/gtest.h>

#include <glm/common.hpp>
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

// Every shape spans its picture once: uv from 0 to 1 both ways, so that a
// tiling of 2 shows the picture twice across.
TEST(RenderMeshes, PictureCoordinatesSpanThePictureOnce) {
  for (const ShapeKind kind : {ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule,
                               ShapeKind::Cylinder, ShapeKind::Plane}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const MeshData m = MakeShapeMesh(kind);
    glm::vec2 low(1e9f), high(-1e9f);
    for (const MeshVertex& v : m.vertices) {
      low = glm::min(low, v.uv);
      high = glm::max(high, v.uv);
    }
    EXPECT_NEAR(low.x, 0.0f, 1e-5f);
    EXPECT_NEAR(low.y, 0.0f, 1e-5f);
    EXPECT_NEAR(high.x, 1.0f, 1e-5f);
    EXPECT_NEAR(high.y, 1.0f, 1e-5f);
  }
}

// A box's side reads as the picture does, seen from outside: its top row at
// the top and its left edge on the left (the face towards -Z, seen by a
// camera looking along +Z, has +X on its right).
TEST(RenderMeshes, ABoxSideShowsThePictureUprightAndUnmirrored) {
  const MeshData m = MakeShapeMesh(ShapeKind::Box);
  int corners = 0;
  for (const MeshVertex& v : m.vertices) {
    if (v.normal != glm::vec3(0, 0, -1)) continue;
    EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    EXPECT_FLOAT_EQ(v.uv.y, 0.5f - v.position.y);
    ++corners;
  }
  EXPECT_EQ(corners, 4);
}

}  // namespace
}  // namespace engine::render

#pragma once
// The unit meshes every shape is drawn from, made once on the CPU:
//   box       1 x 1 x 1 about the origin
//   sphere    1 across
//   cylinder  1 across, 1 high
//   plane     1 x 1 in the XZ plane, facing +Y
//   capsule   two half spheres of radius 1 about the origin, each vertex
//             marked +1 (upper) or -1 (lower): the vertex shader scales the
//             halves by the radius and pushes them apart by the straight
//             part's half length, so the caps stay round at any height.
// Triangles wind counter-clockwise seen from outside.
// Picture coordinates (uv) run 0 to 1 with v = 0 at the picture's top row:
// across each box face (upright on the sides, read unmirrored from
// outside), round a sphere, capsule or cylinder from +Z towards +X and down
// from the top, across a cylinder's caps and a plane (u along +X, v down
// along -Z).

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/MeshRenderer.h"

namespace engine::render {

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  float cap = 0.0f;  // capsule half: +1, -1, or 0 for every other shape
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
};

MeshData MakeShapeMesh(ShapeKind kind);

}  // namespace engine::render

/*
 * Turns oriented boxes and triangle lists into the geometry a navigation mesh is built from. A box
 * becomes eight world corners and twelve triangles, which go through the same append as any other
 * mesh, so many sources can share one vertex list.
 */
#include "engine/nav/NavMeshBuild.h"

#include <array>

namespace engine {
namespace {
// Two triangles a face, wound so that cross(b - a, c - a) points out of the
// box: the top faces up, the underside down.
constexpr std::array<int, 36> kBoxTriangles = {
    4, 7, 6, 4, 6, 5,  // top
    0, 1, 2, 0, 2, 3,  // bottom
    0, 4, 5, 0, 5, 1,  // -z
    3, 2, 6, 3, 6, 7,  // +z
    0, 3, 7, 0, 7, 4,  // -x
    1, 5, 6, 1, 6, 2,  // +x
};
}  // namespace

void BoxCorners(const NavMeshBox& box, std::span<glm::vec3, 8> out) {
  const glm::vec3 h = box.size * 0.5f;
  // kBoxTriangles indexes the corners in this order, so changing it here would turn or tear the
  // faces there.
  const glm::vec3 local[8] = {
      {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
      {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z},
  };
  for (int i = 0; i < 8; ++i) out[static_cast<size_t>(i)] = box.center + box.rotation * local[i];
}

void NavMeshGeometry::Append(std::span<const glm::vec3> newVertices,
                             std::span<const int> newIndices) {
  const int base = static_cast<int>(vertices.size());
  const int count = static_cast<int>(newVertices.size());
  vertices.insert(vertices.end(), newVertices.begin(), newVertices.end());
  // Stopping at i + 2 leaves out an incomplete triple at the end of the list.
  for (size_t i = 0; i + 2 < newIndices.size(); i += 3) {
    const int a = newIndices[i], b = newIndices[i + 1], c = newIndices[i + 2];
    // Checked against the new vertices alone, before the shift: with 8 vertices already stored,
    // index 3 becomes 11.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices.insert(indices.end(), {base + a, base + b, base + c});
  }
}

void NavMeshGeometry::AppendBox(const NavMeshBox& box) {
  std::array<glm::vec3, 8> corners;
  BoxCorners(box, corners);
  Append(corners, kBoxTriangles);
}

void NavMeshGeometry::Clear() {
  vertices.clear();
  indices.clear();
}

void NavMeshBuildDescription::ClearGeometry() {
  ground.Clear();
  obstacleBoxes.clear();
  obstacleMeshes.Clear();
}

}  // namespace engine

#pragma once
// The exact height of the walkable ground under a point. (Internal to the
// navigation module.)
//
// A navigation mesh follows the ground only to within a voxel or so (it
// floats up to one cell height above flat ground), which would leave agents
// hovering. Agents and sampled points take their height from the ground
// triangles themselves instead, found through a uniform grid over x and z.

#include <glm/vec3.hpp>

#include <optional>
#include <vector>

#include "engine/nav/NavMeshBuild.h"

namespace engine::nav_detail {

class GroundHeights {
 public:
  // Keeps the walkable faces of `ground` (upward, no steeper than maxSlope).
  void Build(const NavMeshGeometry& ground, float maxSlopeDegrees);
  void Clear();

  // The height of the ground face under (x, z) nearest to nearY, when one
  // lies within tolerance of it.
  std::optional<float> HeightAt(float x, float z, float nearY, float tolerance) const;

 private:
  struct Triangle {
    glm::vec3 a, b, c;
  };

  std::vector<Triangle> triangles_;
  // Cell c lists triangles cellItems_[cellStart_[c] .. cellStart_[c + 1]).
  std::vector<int> cellStart_;
  std::vector<int> cellItems_;
  float originX_ = 0.0f, originZ_ = 0.0f;
  float cellSize_ = 1.0f;
  int width_ = 0, depth_ = 0;
};

}  // namespace engine::nav_detail

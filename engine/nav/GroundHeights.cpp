/*
 * Answers height queries against the walkable triangles of a ground mesh. Build filters the
 * triangles, lays a uniform grid over their x and z extent and lists in each cell the triangles
 * whose bounding box touches it. HeightAt then reads a single cell, tests its triangles and picks
 * the height closest to the one asked about. Until a Build has kept at least one triangle, the
 * grid width is zero and every query comes back empty.
 */
#include "engine/nav/GroundHeights.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::nav_detail {
namespace {
// A grid of at most this many cells: a plain map is a few large triangles, a
// terrain many small ones, and either way a lookup reads a handful.
constexpr float kMaxCells = 16384.0f;
constexpr float kMinCellSize = 2.0f;
// Points on a shared edge belong to both neighbours; the slack keeps them
// from falling between the two.
constexpr float kEdgeSlack = 1e-4f;
}  // namespace

void GroundHeights::Clear() {
  triangles_.clear();
  cellStart_.clear();
  cellItems_.clear();
  width_ = depth_ = 0;
}

void GroundHeights::Build(const NavMeshGeometry& ground, float maxSlopeDegrees) {
  Clear();
  // The cosine of the slope limit is the least upward part a unit normal may have: 60 degrees
  // gives 0.5.
  const float minUp = std::cos(glm::radians(std::clamp(maxSlopeDegrees, 0.0f, 90.0f)));
  for (size_t i = 0; i + 2 < ground.indices.size(); i += 3) {
    const Triangle t{ground.vertices[static_cast<size_t>(ground.indices[i])],
                     ground.vertices[static_cast<size_t>(ground.indices[i + 1])],
                     ground.vertices[static_cast<size_t>(ground.indices[i + 2])]};
    const glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
    const float length = glm::length(n);
    // Scaling minUp by the length avoids normalising the normal. The last test still matters at a
    // limit of 90 degrees, where it drops vertical and downward faces.
    if (length <= 0.0f || n.y < minUp * length || n.y <= 0.0f) continue;
    triangles_.push_back(t);
  }
  if (triangles_.empty()) return;

  float minX = std::numeric_limits<float>::max(), minZ = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxZ = maxX;
  for (const Triangle& t : triangles_)
    for (const glm::vec3& p : {t.a, t.b, t.c}) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
  const float area = std::max(maxX - minX, 1.0f) * std::max(maxZ - minZ, 1.0f);
  // Cells grow with the map: 1024 by 1024 units gives sqrt(1048576 / 16384) = 8 units a cell,
  // while small maps stay at the minimum.
  cellSize_ = std::max(kMinCellSize, std::sqrt(area / kMaxCells));
  originX_ = minX;
  originZ_ = minZ;
  // The extra cell gives points exactly on the far edge a cell to fall in.
  width_ = static_cast<int>((maxX - minX) / cellSize_) + 1;
  depth_ = static_cast<int>((maxZ - minZ) / cellSize_) + 1;

  auto cellRange = [&](const Triangle& t, int& x0, int& x1, int& z0, int& z1) {
    const float lx = std::min({t.a.x, t.b.x, t.c.x}), hx = std::max({t.a.x, t.b.x, t.c.x});
    const float lz = std::min({t.a.z, t.b.z, t.c.z}), hz = std::max({t.a.z, t.b.z, t.c.z});
    x0 = std::clamp(static_cast<int>((lx - originX_) / cellSize_), 0, width_ - 1);
    x1 = std::clamp(static_cast<int>((hx - originX_) / cellSize_), 0, width_ - 1);
    z0 = std::clamp(static_cast<int>((lz - originZ_) / cellSize_), 0, depth_ - 1);
    z1 = std::clamp(static_cast<int>((hz - originZ_) / cellSize_), 0, depth_ - 1);
  };
  // Counts go in one slot late, so the running sum below turns them into start offsets: counts 2,
  // 0, 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
  cellStart_.assign(static_cast<size_t>(width_ * depth_ + 1), 0);
  for (const Triangle& t : triangles_) {
    int x0, x1, z0, z1;
    cellRange(t, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++cellStart_[static_cast<size_t>(z * width_ + x + 1)];
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellItems_.assign(static_cast<size_t>(cellStart_.back()), 0);
  // A separate write cursor for each cell leaves cellStart_ intact. This pass must visit the same
  // cells as the counting pass, or entries would spill into a neighbour's range.
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < triangles_.size(); ++i) {
    int x0, x1, z0, z1;
    cellRange(triangles_[i], x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x)
        cellItems_[static_cast<size_t>(fill[static_cast<size_t>(z * width_ + x)]++)] =
            static_cast<int>(i);
  }
}

std::optional<float> GroundHeights::HeightAt(float x, float z, float nearY, float tolerance) const {
  if (width_ == 0) return std::nullopt;
  // Rounding down matters just outside the grid: -0.5 becomes -1 and is rejected, where a plain
  // cast would give cell 0.
  const int cx = static_cast<int>(std::floor((x - originX_) / cellSize_));
  const int cz = static_cast<int>(std::floor((z - originZ_) / cellSize_));
  if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return std::nullopt;
  const int cell = cz * width_ + cx;

  std::optional<float> best;
  float bestGap = tolerance;
  for (int i = cellStart_[static_cast<size_t>(cell)]; i < cellStart_[static_cast<size_t>(cell + 1)];
       ++i) {
    const Triangle& t = triangles_[static_cast<size_t>(cellItems_[static_cast<size_t>(i)])];
    // Barycentric coordinates of (x, z) in the triangle's shadow on the ground.
    const float e1x = t.b.x - t.a.x, e1z = t.b.z - t.a.z;
    const float e2x = t.c.x - t.a.x, e2z = t.c.z - t.a.z;
    // This is the negated y of the normal Build computed, so it is negative for kept faces;
    // dividing by it puts the signs of u and v right.
    const float det = e1x * e2z - e2x * e1z;
    if (det == 0.0f) continue;
    const float px = x - t.a.x, pz = z - t.a.z;
    const float u = (px * e2z - e2x * pz) / det;
    const float v = (e1x * pz - px * e1z) / det;
    if (u < -kEdgeSlack || v < -kEdgeSlack || u + v > 1.0f + kEdgeSlack) continue;
    const float y = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
    const float gap = std::abs(y - nearY);
    // Starting from the tolerance makes one comparison do both jobs. With floors at 0 and 3, nearY
    // 2.8 and tolerance 1, the gap of 2.8 fails and 0.2 wins, giving 3.
    if (gap <= bestGap) {
      bestGap = gap;
      best = y;
    }
  }
  return best;
}

}  // namespace engine::nav_detail

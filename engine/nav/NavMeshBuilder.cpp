/*
 * Builds a single-tile Detour navigation mesh from a description with Recast. The ground is
 * voxelised and filtered, obstacles are cut out of the resulting columns, and what is left is
 * shrunk by the agent's radius, split into regions, traced, and turned into polygons with height
 * detail. Boxes are cut by testing their footprint against each cell, obstacle meshes by
 * voxelising them on the same grid; both end in the same blocking of a column's surfaces. The
 * steps depend on their order, since each consumes the result of the one before, and the first
 * that fails ends the build with a reason.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace engine::nav_detail {
namespace {

// Polygons that agents may walk; the query filter includes only these.
constexpr unsigned short kWalkableFlag = 1;
// A single tile is a plain grid in memory; past this many voxels (a square
// of some 1.6 km at the default cell size) the map wants coarser cells.
constexpr long long kMaxGridCells = 64LL * 1024 * 1024;

// Recast objects have to go back through Recast's own free functions. Held in a unique_ptr with
// one of these deleters, they are released on every early return of the build.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

struct Point2 {
  float x, z;
};

// Positive when b lies to the counter-clockwise side of the line from o to a in (x, z), zero when
// the three are in line: o (0, 0), a (1, 0), b (0, 1) gives 1.
float Cross(const Point2& o, const Point2& a, const Point2& b) {
  return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

// Convex hull, counter-clockwise in (x, z) (Andrew's monotone chain).
int ConvexHull(std::array<Point2, 8> points, std::array<Point2, 16>& hull) {
  // The chain relies on the points coming in order of x, with ties settled by z.
  std::sort(points.begin(), points.end(), [](const Point2& a, const Point2& b) {
    return a.x < b.x || (a.x == b.x && a.z < b.z);
  });
  int k = 0;
  // Popping on zero as well drops repeated and in-line points. An upright box projects its eight
  // corners onto four spots, each twice, and comes out as a hull of four.
  for (const Point2& p : points) {
    while (k >= 2 &&
           Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)], p) <= 0)
      --k;
    hull[static_cast<size_t>(k++)] = p;
  }
  // The way back starts at the second last point, as the last already ends the first chain. The
  // lower bound keeps this pass from popping points of that chain.
  for (int i = 6, lower = k + 1; i >= 0; --i) {
    const Point2& p = points[static_cast<size_t>(i)];
    while (k >= lower &&
           Cross(hull[static_cast<size_t>(k - 2)], hull[static_cast<size_t>(k - 1)], p) <= 0)
      --k;
    hull[static_cast<size_t>(k++)] = p;
  }
  return k - 1;  // the last point repeats the first
}

// Whether a cell square and a counter-clockwise convex polygon share any area
// (separating axes: the square's own axes are settled by the caller's bounds
// test, which leaves the polygon's edge normals).
bool SquareOverlapsHull(float x0, float z0, float size, const std::array<Point2, 16>& hull,
                        int count) {
  const Point2 corners[4] = {{x0, z0}, {x0 + size, z0}, {x0 + size, z0 + size}, {x0, z0 + size}};
  // An edge with no corner of the square strictly inside it separates the two shapes. A cell that
  // only touches the polygon is therefore left alone: with cells of 1 from the origin, a box from
  // 0 to 2 blocks cells 0 and 1, not 2.
  for (int i = 0; i < count; ++i) {
    const Point2& a = hull[static_cast<size_t>(i)];
    const Point2& b = hull[static_cast<size_t>((i + 1) % count)];
    bool anyInside = false;
    for (const Point2& c : corners)
      if (Cross(a, b, c) > 0.0f) {
        anyInside = true;
        break;
      }
    if (!anyInside) return false;
  }
  return true;
}

// Marks every walkable surface in column (x, z) between lowest and highest
// (world heights) as blocked.
void BlockColumn(rcCompactHeightfield& chf, int x, int z, float lowest, float highest) {
  const rcCompactCell& cell = chf.cells[x + z * chf.width];
  // A column may hold several surfaces, such as a floor and a bridge over it. Each is tested on
  // its own, so blocking one level leaves the others walkable.
  for (unsigned i = cell.index, end = cell.index + cell.count; i < end; ++i) {
    const float surface = chf.bmin[1] + static_cast<float>(chf.spans[i].y) * chf.ch;
    if (surface >= lowest && surface <= highest) chf.areas[i] = RC_NULL_AREA;
  }
}

// Span tops sit up to one cell above the true ground, so a surface counts as
// under an obstacle when it is within one cell height of the obstacle's top;
// and ground with less than an agent's height below the obstacle's bottom is
// no room to stand in.
void CarveBox(rcCompactHeightfield& chf, const NavMeshBox& box, float agentHeight) {
  std::array<glm::vec3, 8> corners;
  // The absolute value comes first so that an extent of -2 counts as 2; the minimum alone would
  // shrink it to a millimetre.
  NavMeshBox solid = box;
  // A box of no thickness is still a wall.
  solid.size = glm::max(glm::abs(box.size), glm::vec3(1e-3f));
  BoxCorners(solid, corners);
  std::array<Point2, 8> points;
  float lowY = std::numeric_limits<float>::max(), highY = std::numeric_limits<float>::lowest();
  float minX = lowY, minZ = lowY, maxX = highY, maxZ = highY;
  for (size_t i = 0; i < 8; ++i) {
    points[i] = {corners[i].x, corners[i].z};
    lowY = std::min(lowY, corners[i].y), highY = std::max(highY, corners[i].y);
    minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
    minZ = std::min(minZ, corners[i].z), maxZ = std::max(maxZ, corners[i].z);
  }
  std::array<Point2, 16> hull;
  const int count = ConvexHull(points, hull);
  if (count < 3) return;

  const float cs = chf.cs;
  // The cell range is clamped to the grid. With the grid's origin at 0 and cells of 0.2, a box
  // from 0.5 to 1.1 covers cells 2 to 5. A box wholly outside gives a first cell past the last,
  // and the loops do nothing.
  const int x0 = std::max(0, static_cast<int>(std::floor((minX - chf.bmin[0]) / cs)));
  const int x1 = std::min(chf.width - 1, static_cast<int>(std::floor((maxX - chf.bmin[0]) / cs)));
  const int z0 = std::max(0, static_cast<int>(std::floor((minZ - chf.bmin[2]) / cs)));
  const int z1 = std::min(chf.height - 1, static_cast<int>(std::floor((maxZ - chf.bmin[2]) / cs)));
  // For a slab from 3.0 to 3.2 with an agent of 1.8 and cells 0.1 high, surfaces from 1.2 to 3.3
  // are blocked, and ground at 0 stays walkable beneath it.
  const float lowest = lowY - agentHeight, highest = highY + chf.ch;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const float cellX = chf.bmin[0] + static_cast<float>(x) * cs;
      const float cellZ = chf.bmin[2] + static_cast<float>(z) * cs;
      if (SquareOverlapsHull(cellX, cellZ, cs, hull, count))
        BlockColumn(chf, x, z, lowest, highest);
    }
}

// Obstacle meshes are voxelised on their own; every column they touch is
// blocked from their lowest to their highest voxel there.
bool CarveMeshes(rcContext& ctx, rcCompactHeightfield& chf, const NavMeshGeometry& meshes,
                 const float* bmin, const float* bmax, float agentHeight) {
  // Having nothing to cut is a success; false is kept for Recast failing.
  if (meshes.indices.empty()) return true;
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  // The grid has the ground's origin, size and cells, so column (x, z) here is the same column in
  // chf. Geometry outside the bounds is clipped away; their top already lies an agent's height
  // above the highest ground.
  if (!solid ||
      !rcCreateHeightfield(&ctx, *solid, chf.width, chf.height, bmin, bmax, chf.cs, chf.ch))
    return false;
  std::vector<float> verts;
  verts.reserve(meshes.vertices.size() * 3);
  for (const glm::vec3& v : meshes.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  // Only the heights of the spans are read below, so the area given to these triangles has no
  // effect on the cut, however steep they are.
  const std::vector<unsigned char> areas(static_cast<size_t>(meshes.TriangleCount()),
                                         RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(meshes.vertices.size()),
                            meshes.indices.data(), areas.data(), meshes.TriangleCount(), *solid))
    return false;
  for (int z = 0; z < chf.height; ++z)
    for (int x = 0; x < chf.width; ++x) {
      const rcSpan* span = solid->spans[x + z * solid->width];
      if (!span) continue;
      unsigned lo = span->smin, hi = span->smax;
      for (; span; span = span->next) lo = std::min(lo, span->smin), hi = std::max(hi, span->smax);
      // Voxel numbers become world heights, with the same extra cell on top as for boxes. With the
      // grid's floor at 0, cells 0.1 high and an agent of 1.8, voxels 10 to 24 block from -0.8 to
      // 2.5.
      BlockColumn(chf, x, z, chf.bmin[1] + static_cast<float>(lo) * chf.ch - agentHeight,
                  chf.bmin[1] + static_cast<float>(hi + 1) * chf.ch);
    }
  return true;
}

}  // namespace

// This also releases the tile data, which the mesh owns since BuildNavMesh hands it over with
// DT_TILE_FREE_DATA.
void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}

NavMeshBuildSettings Sanitized(const NavMeshBuildSettings& s) {
  NavMeshBuildSettings out = s;
  // The cell sizes are divisors in BuildNavMesh, so they must stay above zero. The cell height has
  // to be settled before the agent's height, whose minimum is taken from it: if both are 0 they
  // become 0.01 and 0.03.
  out.cellSize = std::max(s.cellSize, 0.01f);
  out.cellHeight = std::max(s.cellHeight, 0.01f);
  out.agentRadius = std::max(s.agentRadius, 0.0f);
  // Recast needs at least three voxels of head room.
  out.agentHeight = std::max(s.agentHeight, 3.0f * out.cellHeight);
  out.maxClimb = std::max(s.maxClimb, 0.0f);
  out.maxSlope = std::clamp(s.maxSlope, 0.0f, 90.0f);
  out.minIslandArea = std::max(s.minIslandArea, 0.0f);
  return out;
}

// Returns null and sets failure when a step fails. On success failure is left untouched, so
// callers must test the pointer. The grid size in stats is filled in before the size checks and is
// still there when one of them refuses the ground.
NavMeshPtr BuildNavMesh(const NavMeshBuildDescription& description, NavMeshBuildStats& stats,
                        const char*& failure) {
  const auto started = std::chrono::steady_clock::now();
  const NavMeshBuildSettings s = Sanitized(description.settings);
  const NavMeshGeometry& ground = description.ground;
  stats = {};
  if (ground.indices.empty()) {
    failure = "no ground";
    return nullptr;
  }

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  // Height and radius round up and climb rounds down, so whole voxels never promise an agent more
  // than was asked for. The defaults give 18, 4 and 2 voxels; a radius of 0.5 with cells of 0.2
  // becomes 3, which is 0.6 metres.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are counted in voxels: with cells of 0.5, an island limit of 2 square metres is
  // 8. The merge size below is a fixed count, so the area it covers changes with the cell size.
  cfg.minRegionArea = static_cast<int>(s.minIslandArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  // Detour accepts no more than six vertices a polygon, so a higher value would make
  // dtCreateNavMeshData fail.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = 6.0f * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;

  std::vector<float> verts;
  verts.reserve(ground.vertices.size() * 3);
  for (const glm::vec3& v : ground.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int vertCount = static_cast<int>(ground.vertices.size());
  const int triCount = ground.TriangleCount();
  // The bounds come from the ground's vertices alone, including ones no triangle uses, so a stray
  // vertex enlarges the grid. Obstacles do not extend it.
  rcCalcBounds(verts.data(), vertCount, cfg.bmin, cfg.bmax);
  // Head room above the highest ground, and a cell below the lowest so that
  // flat ground does not sit on the grid's floor.
  cfg.bmin[1] -= cfg.ch;
  cfg.bmax[1] += s.agentHeight + cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  stats.gridWidth = cfg.width;
  stats.gridDepth = cfg.height;
  // Multiplied as 64 bits because the product can pass the range of an int: 50000 by 50000 is 2.5
  // billion.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxGridCells) {
    failure = "ground too large for the cell size";
    return nullptr;
  }
  // Recast clamps span heights at RC_SPAN_MAX_HEIGHT, so taller ground would be flattened there
  // rather than reported.
  if ((cfg.bmax[1] - cfg.bmin[1]) / cfg.ch > static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
    failure = "ground too tall for the cell height";
    return nullptr;
  }

  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                     cfg.cs, cfg.ch)) {
    failure = "out of memory";
    return nullptr;
  }
  // Areas start as not walkable, and marking sets only the triangles that are flat enough and face
  // up. The others are still voxelised, so they take up head room and form walls.
  std::vector<unsigned char> areas(static_cast<size_t>(triCount), 0);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), vertCount,
                          ground.indices.data(), triCount, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertCount, ground.indices.data(), areas.data(),
                            triCount, *solid, cfg.walkableClimb)) {
    failure = "voxelising the ground failed";
    return nullptr;
  }
  // This filter makes spans walkable when they are within a climb of a walkable one below, such as
  // kerbs and steps. It must run before the other two, as it could bring back spans they have
  // removed.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
  if (!chf ||
      !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    failure = "out of memory";
    return nullptr;
  }
  solid.reset();

  // Obstacles are cut out before the erosion, so that the erosion keeps
  // agents a radius away from them as it does from ledges.
  for (const NavMeshBox& box : description.obstacleBoxes) CarveBox(*chf, box, s.agentHeight);
  if (!CarveMeshes(ctx, *chf, description.obstacleMeshes, cfg.bmin, cfg.bmax, s.agentHeight)) {
    failure = "voxelising the obstacles failed";
    return nullptr;
  }
  // The regions are grown from the distance field, which must in turn be computed from the eroded
  // area. The border size is 0 because a single tile has no neighbours to match.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    failure = "partitioning the ground failed";
    return nullptr;
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  if (!contours ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    failure = "tracing the outlines failed";
    return nullptr;
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
    failure = "too many polygons";
    return nullptr;
  }
  // Recast does not treat an empty result as an error, for instance when obstacles cover all the
  // ground. Unchecked, it would fail later in dtCreateNavMeshData and be reported as too many
  // polygons.
  if (polys->npolys == 0) {
    failure = "nothing walkable";
    return nullptr;
  }
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist,
                                        cfg.detailSampleMaxError, *detail)) {
    failure = "building the height detail failed";
    return nullptr;
  }
  // The polygon mesh arrives with no flags set, and without this step the query filter would
  // accept none of its polygons.
  for (int i = 0; i < polys->npolys; ++i)
    polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  // The parameters only point into polys and detail, so both must live until dtCreateNavMeshData
  // has copied them into its own block.
  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // These three are in metres, unlike the voxel counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    failure = "too many polygons";
    return nullptr;
  }
  NavMeshPtr mesh(dtAllocNavMesh());
  // The mesh takes over data only when init succeeds. Until then the block belongs to this
  // function, which has to free it on failure.
  if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    failure = "out of memory";
    return nullptr;
  }
  stats.polygonCount = polys->npolys;
  stats.vertexCount = polys->nverts;
  stats.buildMilliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return mesh;
}

}  // namespace engine::nav_detail

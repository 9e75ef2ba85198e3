#pragma once
// What Navigation keeps behind its interface, shared with the agents.
// (Internal to the navigation module.)

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "engine/nav/GroundHeights.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/Navigation.h"

namespace engine {

namespace nav_detail {
struct QueryDeleter {
  void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
// A* search nodes: enough for a path across every polygon of a large map.
constexpr int kSearchNodes = 8192;
// Corners of a straight path: at most one per polygon, and the start.
constexpr int kMaxStraightCorners = Navigation::kMaxPathPolygons + 1;

// An agent as the others see it while they step: where it stands, how it
// goes, and whether it makes way for others.
struct AgentBody {
  const NavMeshAgent* agent = nullptr;
  glm::vec3 position{0.0f};
  glm::vec2 velocity{0.0f};
  float radius = 0.0f;
  int priority = 0;
  bool linked = false;
  bool standing = false;  // not walking: arrived, stopped or without a path
  bool makesWay = false;  // walking, and steering round others
};
}  // namespace nav_detail

struct Navigation::Impl {
  NavMeshBuildSettings settings;
  NavMeshBuildStats stats;
  nav_detail::NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, nav_detail::QueryDeleter> query;
  dtQueryFilter filter;
  nav_detail::GroundHeights ground;
  std::vector<NavMeshAgent*> agents;
  // The agents' bodies, in the same order, while they step: each is brought up
  // to date as soon as its agent has stepped, for the ones after it. Kept side
  // by side so that looking round for others reads one array.
  std::vector<nav_detail::AgentBody> bodies;

  // Scratch for the queries: everything runs on the main thread, one query at
  // a time, so one set serves every agent and nothing is allocated per call.
  mutable std::vector<dtPolyRef> polys;
  mutable std::vector<float> straight;
  mutable std::vector<unsigned char> straightFlags;
  mutable std::vector<dtPolyRef> straightRefs;

  Impl();

  // The polygon nearest to p within halfExtents, and the nearest point on it
  // (on the mesh's own surface).
  bool FindNearest(const glm::vec3& p, const glm::vec3& halfExtents, dtPolyRef& ref,
                   glm::vec3& meshPoint) const;
  // A mesh point brought down (or up) onto the walkable ground under it.
  glm::vec3 OnGround(const glm::vec3& meshPoint) const;
  // Whether `requested` lies on the mesh at groundPoint (its nearest point):
  // straight above or below it, within a step.
  bool IsOnMesh(const glm::vec3& requested, const glm::vec3& groundPoint) const;
  // The straight path along a corridor of polygons into the scratch buffers.
  int StraightPath(const glm::vec3& from, const glm::vec3& to, const dtPolyRef* path,
                   int pathCount) const;
};

}  // namespace engine

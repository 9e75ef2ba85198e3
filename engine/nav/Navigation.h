#pragma once
// The world's navigation: one navigation mesh, the queries on it, and the
// stepping of every navigation agent.
//
// A map builds the mesh when it loads, from a description of its ground and
// obstacles (see NavMeshBuild.h, or CollectNavMeshSources to gather one from
// scene objects), and builds it again whenever its obstacles change. A build
// replaces the mesh at once: agents are put back on the new mesh where they
// stand, and agents that were walking find their way again to where they
// were going.
//
// Agents move once a frame, in game time, after the updates, routines and
// tweens and before the late updates (the animation phase), so that game code
// sets destinations in Update and cameras see the moved agents in LateUpdate.
//
// Points handed out (sampled positions, path corners, agent positions) lie on
// the walkable ground itself, not on the mesh's voxel approximation of it.

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <span>

#include "engine/core/World.h"
#include "engine/nav/NavMeshBuild.h"

namespace engine {

class NavMeshAgent;
class Scene;

enum class NavPathStatus : int {
  Complete,  // the path ends at the destination
  Partial,   // the destination cannot be reached; the path ends as near it as it can
  Invalid,   // no path: no mesh, or an end too far from it
};

struct NavPathResult {
  NavPathStatus status = NavPathStatus::Invalid;
  // Corners of the path, start and end included. May exceed the buffer given:
  // only the first corners.size() are written.
  int cornerCount = 0;
};

class Navigation final : public WorldService {
 public:
  // A point this close to the mesh (in each axis) counts as on it: agents
  // standing there are walked onto it, destinations there are moved to the
  // nearest mesh point. It covers the strip the mesh leaves clear along walls,
  // where characters stand to take cover.
  static constexpr float kSearchDistance = 2.0f;
  // Longest path a query or agent follows, in polygons of the mesh.
  static constexpr int kMaxPathPolygons = 1024;

  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;

  // Builds the mesh and replaces the current one. On failure (no walkable
  // ground, a map too large for its cell size) the world is left without a
  // mesh, one warning is logged, and false is returned.
  bool Build(const NavMeshBuildDescription& description);
  // Gathers the scene's NavMeshSurfaceSource objects and builds from them.
  bool BuildFromScene(const Scene& scene, const NavMeshBuildSettings& settings = {});
  // Removes the mesh; agents are left off it.
  void Clear();

  bool HasNavMesh() const;
  // The settings of the current mesh (the defaults when there is none).
  const NavMeshBuildSettings& Settings() const;
  const NavMeshBuildStats& Stats() const;

  // The nearest point of the mesh within maxDistance of point.
  std::optional<glm::vec3> SamplePosition(const glm::vec3& point, float maxDistance) const;
  // The shortest path from `from` to `to`; both ends are moved onto the mesh
  // when within kSearchDistance of it.
  NavPathResult CalculatePath(const glm::vec3& from, const glm::vec3& to,
                              std::span<glm::vec3> corners) const;

  // Agents that are enabled on active objects.
  int AgentCount() const;

 private:
  friend class NavMeshAgent;
  struct Impl;
  void StepAgents();

  World& world_;
  int hookId_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

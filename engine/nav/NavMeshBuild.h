#pragma once
// What a navigation mesh is built from: the walkable ground, the obstacles
// whose footprint is cut out of it, and the size of the agents that walk it.
//
// Everything here is in world space. A map fills a description when it loads
// (by hand, or from its scene objects with CollectNavMeshSources) and hands it
// to the world's Navigation.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

struct NavMeshBuildSettings {
  // The agents the mesh is made for: the mesh keeps agentRadius clear of
  // obstacles and ledges, and leaves out ground with less than agentHeight of
  // head room. The defaults fit a soldier.
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  // The highest step an agent walks up or down without a ramp.
  float maxClimb = 0.4f;
  // Steeper ground (degrees from horizontal) is not walkable.
  float maxSlope = 45.0f;
  // The voxel size the ground is sampled at. Half the radius across keeps the
  // clearance round obstacles within a few centimetres of agentRadius; a
  // tenth of a metre up is finer than any step that matters.
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  // Islands of walkable ground smaller than this (square metres) are dropped:
  // the gaps between crowded props that no agent could reach anyway.
  float minIslandArea = 2.0f;
};

// An oriented box: cover, walls, props, or a slab of ground.
struct NavMeshBox {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // full extents along the box's own axes
  glm::quat rotation = glm::identity<glm::quat>();
};

// Triangles as three indices into vertices each.
struct NavMeshGeometry {
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;

  int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
  // Appends triangles; indices refer to `vertices` as given. Triangles with an
  // index out of range are skipped.
  void Append(std::span<const glm::vec3> vertices, std::span<const int> indices);
  void AppendBox(const NavMeshBox& box);
  void Clear();
};

struct NavMeshBuildDescription {
  NavMeshBuildSettings settings;
  // Walkable candidates. A face is walkable when it is no steeper than
  // maxSlope and its normal, cross(b - a, c - a), points up; downward faces
  // (the underside of a slab) never are.
  NavMeshGeometry ground;
  // Solids whose footprint is cut out of the ground, together with any ground
  // less than agentHeight below them; agents walk around them.
  std::vector<NavMeshBox> obstacleBoxes;
  // Obstacles of any shape. Each is taken as solid from its lowest to its
  // highest point above every spot it covers.
  NavMeshGeometry obstacleMeshes;

  void AddGround(std::span<const glm::vec3> vertices, std::span<const int> indices) {
    ground.Append(vertices, indices);
  }
  void AddGroundBox(const NavMeshBox& box) { ground.AppendBox(box); }
  void AddObstacleBox(const NavMeshBox& box) { obstacleBoxes.push_back(box); }
  void AddObstacleMesh(std::span<const glm::vec3> vertices, std::span<const int> indices) {
    obstacleMeshes.Append(vertices, indices);
  }
  // Forgets the geometry, keeps the settings.
  void ClearGeometry();
};

// The eight corners of a box, bottom face first.
void BoxCorners(const NavMeshBox& box, std::span<glm::vec3, 8> out);

struct NavMeshBuildStats {
  int polygonCount = 0;
  int vertexCount = 0;
  int gridWidth = 0;  // voxels along x
  int gridDepth = 0;  // voxels along z
  double buildMilliseconds = 0.0;
};

}  // namespace engine

#pragma once
// Marks a scene object's geometry for the navigation mesh, so that a map
// template says what is ground and what is in the way without any physics.
//
// A box source is `size` across (in the object's own axes and scale) around
// `center`; a mesh source lists its triangles in the object's local space.
// Ground sources are walked on (their upward faces no steeper than the mesh's
// slope limit); obstacle sources are cut out of the ground and walked round.
// Only enabled sources on active objects count.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuild.h"

namespace engine {

class GameObject;
class Scene;

enum class NavMeshSourceKind : std::int32_t { Ground = 0, Obstacle = 1 };
enum class NavMeshSourceShape : std::int32_t { Box = 0, Mesh = 1 };

class NavMeshSurfaceSource final : public Component {
  ENGINE_COMPONENT(NavMeshSurfaceSource)

  NavMeshSourceKind kind = NavMeshSourceKind::Obstacle;
  NavMeshSourceShape shape = NavMeshSourceShape::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  // Mesh sources: three indices a triangle. Walkable faces of a ground mesh
  // have their normal, cross(b - a, c - a), pointing up.
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;

  template <typename F>
  static void Describe(F& f) {
    f.Add("kind", &NavMeshSurfaceSource::kind);
    f.Add("shape", &NavMeshSurfaceSource::shape);
    f.Add("center", &NavMeshSurfaceSource::center);
    f.Add("size", &NavMeshSurfaceSource::size);
    f.Add("vertices", &NavMeshSurfaceSource::vertices);
    f.Add("indices", &NavMeshSurfaceSource::indices);
  }

  // Adds this source, placed in the world, to a description.
  void AppendTo(NavMeshBuildDescription& description) const;
};

// Adds every source under root (root included) to the description.
void CollectNavMeshSources(const GameObject& root, NavMeshBuildDescription& description);
// Adds every source in the scene to the description.
void CollectNavMeshSources(const Scene& scene, NavMeshBuildDescription& description);

}  // namespace engine

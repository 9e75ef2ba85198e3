/*
 * Places marked geometry in the world and gathers it for a mesh build. The scene collector goes
 * root by root and hands each to the object collector, where every enabled source appends itself
 * to the same description.
 */
#include "engine/nav/NavMeshSurfaceSource.h"

#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

void NavMeshSurfaceSource::AppendTo(NavMeshBuildDescription& description) const {
  const Transform& t = GetTransform();
  if (shape == NavMeshSourceShape::Box) {
    // Taking the absolute value keeps the extent positive under a mirroring scale: size 2 with
    // scale -3 gives 6.
    const NavMeshBox box{t.TransformPoint(center), glm::abs(size * t.lossyScale()), t.rotation()};
    if (kind == NavMeshSourceKind::Ground)
      description.AddGroundBox(box);
    else
      description.AddObstacleBox(box);
    return;
  }
  const glm::mat4 toWorld = t.LocalToWorldMatrix();
  std::vector<glm::vec3> world;
  world.reserve(vertices.size());
  for (const glm::vec3& v : vertices) world.emplace_back(toWorld * glm::vec4(v, 1.0f));
  // A mirroring scale turns the faces over; put them back up.
  std::vector<int> faces = indices;
  // A negative determinant means the transform flips cross(b - a, c - a), and reordering a face
  // from (0, 1, 2) to (0, 2, 1) flips it back. Leftover indices short of a full triple stay
  // untouched.
  if (glm::determinant(glm::mat3(toWorld)) < 0.0f)
    for (size_t i = 0; i + 2 < faces.size(); i += 3) std::swap(faces[i + 1], faces[i + 2]);
  if (kind == NavMeshSourceKind::Ground)
    description.AddGround(world, faces);
  else
    description.AddObstacleMesh(world, faces);
}

void CollectNavMeshSources(const GameObject& root, NavMeshBuildDescription& description) {
  std::vector<NavMeshSurfaceSource*> sources;
  root.GetComponentsInChildren(sources);
  for (const NavMeshSurfaceSource* source : sources)
    if (source->enabled()) source->AppendTo(description);
}

void CollectNavMeshSources(const Scene& scene, NavMeshBuildDescription& description) {
  for (int i = 0; i < scene.RootCount(); ++i)
    if (const GameObject* root = scene.GetRoot(i)) CollectNavMeshSources(*root, description);
}

}  // namespace engine

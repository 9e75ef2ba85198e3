// The Bullet shape of a collider, scaled by its object's scale.

#include "engine/physics/detail/PhysicsImpl.h"

#include <glm/common.hpp>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {
namespace {

// The least half extent or radius of a shape: an object scaled to zero still
// gives Bullet a shape it can work with.
constexpr float kMinExtent = 1e-4f;

}  // namespace

// Flush calls Detach before this, so the old shape can be destroyed here. Dimensions go into
// e->shape and the Bullet object into e->btShape, which stays null for a mesh without a whole
// triangle.
void PhysicsImpl::BuildShape(ColliderEntry* e, const glm::vec3& rawScale) {
  ShapeDesc desc;
  e->collider->Describe(desc);
  e->isTrigger = e->collider->isTrigger();
  e->isMesh = desc.kind == ShapeKind::Mesh;
  e->meshShape = nullptr;
  // The shape goes before meshArray because a triangle mesh shape keeps a plain pointer to that
  // array.
  e->btShape.reset();
  e->meshArray.reset();
  // Extents and radii must stay positive under a mirroring scale. Mesh vertices use rawScale
  // instead, so a mirrored mesh stays mirrored.
  const glm::vec3 scale = glm::abs(rawScale);
  ScaledShape& s = e->shape;
  s.kind = desc.kind;
  constexpr float kPi = 3.14159265358979f;
  switch (desc.kind) {
    case ShapeKind::Box: {
      s.half = glm::max(glm::abs(desc.size * scale) * 0.5f, glm::vec3(kMinExtent));
      auto box = std::make_unique<btBoxShape>(ToBt(s.half));
      // The margin lies inside a box's extents; keep it small for thin boxes.
      box->setMargin(std::min(0.04f, 0.2f * std::min({s.half.x, s.half.y, s.half.z})));
      s.volume = 8.0f * s.half.x * s.half.y * s.half.z;
      e->btShape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      // A sphere cannot stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 3) gives
      // 1.5.
      s.radius =
          std::max(std::abs(desc.radius) * std::max({scale.x, scale.y, scale.z}), kMinExtent);
      s.volume = 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
      e->btShape = std::make_unique<btSphereShape>(s.radius);
      break;
    }
    case ShapeKind::Capsule: {
      s.axis = std::clamp(desc.axis, 0, 2);
      // The remainder picks the two axes across the capsule: for axis 1 they are 2 and 0.
      const float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
      s.radius = std::max(std::abs(desc.radius) * across, kMinExtent);
      const float height = std::abs(desc.height) * scale[s.axis];
      // The height includes both caps, while Bullet wants the distance between their centres.
      // Height 2 with radius 0.5 leaves 1; height 0.8 would give -0.2 and is held at 0, which
      // leaves a sphere.
      const float straight = std::max(0.0f, height - 2.0f * s.radius);
      s.halfSegment = straight * 0.5f;
      s.volume =
          kPi * s.radius * s.radius * straight + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
      if (s.axis == 0)
        e->btShape = std::make_unique<btCapsuleShapeX>(s.radius, straight);
      else if (s.axis == 2)
        e->btShape = std::make_unique<btCapsuleShapeZ>(s.radius, straight);
      else
        e->btShape = std::make_unique<btCapsuleShape>(s.radius, straight);
      break;
    }
    case ShapeKind::Mesh: {
      s.volume = 0.0f;
      e->meshVertices.clear();
      e->meshIndices.clear();
      if (desc.mesh) {
        for (const glm::vec3& v : desc.mesh->vertices)
          e->meshVertices.push_back(ToBt(v * rawScale));
        for (const std::uint32_t i : desc.mesh->indices)
          e->meshIndices.push_back(static_cast<int>(i));
      }
      const int triangles = static_cast<int>(e->meshIndices.size() / 3);
      if (triangles == 0 || e->meshVertices.empty()) break;
      // Bullet reads both vectors in place, so they must not change while this array lives. The
      // vertex stride is a whole btVector3, which is wider than three floats.
      e->meshArray = std::make_unique<btTriangleIndexVertexArray>(
          triangles, e->meshIndices.data(), 3 * static_cast<int>(sizeof(int)),
          static_cast<int>(e->meshVertices.size()), &e->meshVertices[0][0],
          static_cast<int>(sizeof(btVector3)));
      auto mesh = std::make_unique<btBvhTriangleMeshShape>(e->meshArray.get(), true);
      e->meshShape = mesh.get();
      e->btShape = std::move(mesh);
      break;
    }
  }
  if (e->btShape) e->btShape->setUserPointer(e);
}

}  // namespace engine::physics_detail

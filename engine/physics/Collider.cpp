/*
 * Connects collider components to the physics world and holds the shape data for box, sphere,
 * capsule and mesh. Enabling a collider adds it to its world's physics; from then on entry_ is the
 * way back to that implementation, and without an entry the calls that need it do nothing or
 * return null. Setters store a changed value and call ShapeChanged, which passes the news on. Each
 * shape's Describe fills in the kind and the dimensions that belong to it.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/PhysicsImpl.h"

namespace engine {

// entry_ is deliberately not copied: it stands for the original's place in physics, and the copy
// gets its own through OnEnable.
Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_) {}

Collider::~Collider() {
  // OnDisable has always run by now; this only guards against a collider
  // torn down some other way.
  if (entry_) entry_->impl->RemoveCollider(*this);
}

void Collider::OnEnable() {
  PhysicsWorld::ImplOf(GetWorld()).AddCollider(*this);
}

void Collider::OnDisable() {
  if (entry_) entry_->impl->RemoveCollider(*this);
}

// Without an entry there is nothing to notify; the new values simply wait in the fields.
void Collider::ShapeChanged() {
  if (entry_) entry_->impl->ColliderChanged(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again returns early and spares physics a needless update.
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

int Collider::GetLayer() const {
  return GetGameObject().GetLayer();
}

const std::string& Collider::GetTag() const {
  return GetGameObject().GetTag();
}

bool Collider::CompareTag(std::string_view tag) const {
  return GetGameObject().CompareTag(tag);
}

// Flushes pending physics work first, so the answer reflects it. entry_ is tested again afterwards
// instead of being assumed unchanged by the flush.
Rigidbody* Collider::attachedRigidbody() const {
  if (!entry_) return nullptr;
  entry_->impl->Flush();
  return entry_ ? entry_->impl->AttachedBody(*this) : nullptr;
}

// ---- box ---------------------------------------------------------------------

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : size_(size) {
  // center_ belongs to the base class, so it cannot go in the initialiser list and is set through
  // its setter.
  SetCenter(center);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider::Describe(physics_detail::ShapeDesc& out) const {
  out.kind = physics_detail::ShapeKind::Box;
  out.size = size_;
}

// ---- sphere --------------------------------------------------------------------

SphereCollider::SphereCollider(float radius, const glm::vec3& center) : radius_(radius) {
  SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void SphereCollider::Describe(physics_detail::ShapeDesc& out) const {
  out.kind = physics_detail::ShapeKind::Sphere;
  out.radius = radius_;
}

// ---- capsule -------------------------------------------------------------------

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center)
    : radius_(radius), height_(height), direction_(direction) {
  SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction_ == direction) return;
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider::Describe(physics_detail::ShapeDesc& out) const {
  out.kind = physics_detail::ShapeKind::Capsule;
  out.radius = radius_;
  out.height = height_;
  out.axis = direction_;
}

// ---- mesh ----------------------------------------------------------------------

void MeshCollider::SetMesh(std::span<const glm::vec3> vertices,
                           std::span<const std::uint32_t> indices) {
  // Builds a new mesh instead of editing the current one, so anything sharing the old one sees no
  // change.
  auto mesh = std::make_shared<PhysicsMesh>();
  mesh->vertices.assign(vertices.begin(), vertices.end());
  mesh->indices.reserve(indices.size());
  size_t dropped = 0;
  // Integer division rounds down to whole triangles: 8 indices give 6, and the 2 left over count
  // as one dropped triangle below.
  const size_t whole = indices.size() / 3 * 3;
  for (size_t i = 0; i < whole; i += 3) {
    // An index beyond the vertices would make physics read outside the array, so the whole
    // triangle is left out and the others are kept.
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
        indices[i + 2] >= vertices.size()) {
      ++dropped;
      continue;
    }
    mesh->indices.insert(mesh->indices.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                         indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
  }
  if (whole != indices.size()) ++dropped;
  if (dropped > 0) Log::Warning("Physics: mesh collider dropped {} malformed triangles", dropped);
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::Describe(physics_detail::ShapeDesc& out) const {
  out.kind = physics_detail::ShapeKind::Mesh;
  // Lends a plain pointer; mesh_ keeps the ownership, so it must not be used after SetMesh has
  // replaced the mesh.
  out.mesh = mesh_.get();
}

}  // namespace engine

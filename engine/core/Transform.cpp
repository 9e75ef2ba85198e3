/*
 * Keeps local position, rotation and scale as the source of truth and works out the world pose
 * from them on demand. Setters store a local value and take a fresh stamp from the world;
 * world-space setters first convert through the parent and then use the local ones. Reads compare
 * the newest stamp in the parent chain with the one noted at the last calculation and rebuild the
 * cached matrix and rotation only when needed. The hierarchy itself lives in the game objects, to
 * which parent and child calls are handed on.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Brings an angle into [0, 360): fmod keeps the sign, so -90 stays -90 and then becomes 270, while
// 450 becomes 90.
float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a tiny negative can round up to exactly 360.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Transform* Transform::GetParent() const {
  GameObject* p = owner_->GetParent();
  return p ? &p->GetTransform() : nullptr;
}

int Transform::ChildCount() const {
  return owner_->ChildCount();
}

Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->GetChild(index);
  return c ? &c->GetTransform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* c = owner_->FindChild(path);
  return c ? &c->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  owner_->SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

// Searches the list that owns this object, the parent's children or else the scene's roots, so the
// cost grows with the number of siblings. An object in neither list also reads as 0.
int Transform::GetSiblingIndex() const {
  const GameObject* p = owner_->parent_;
  if (p) {
    for (size_t i = 0; i < p->children_.size(); ++i)
      if (p->children_[i].get() == owner_) return static_cast<int>(i);
  } else if (Scene* s = owner_->scene_) {
    for (size_t i = 0; i < s->roots_.size(); ++i)
      if (s->roots_[i].get() == owner_) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* list = owner_->parent_ ? &owner_->parent_->children_
                               : (owner_->scene_ ? &owner_->scene_->roots_ : nullptr);
  if (!list || list->empty()) return;
  const int from = GetSiblingIndex();
  const int last = static_cast<int>(list->size()) - 1;
  // The index is the place in the finished list, clamped to its ends. Moving A from 0 to 2 in A B
  // C D leaves B C D after the erase, and the insert at 2 gives B C A D.
  const int to = index < 0 ? 0 : (index > last ? last : index);
  if (from == to) return;
  // Ownership is taken out first; erasing the entry while it still held the object would destroy
  // it.
  auto moving = std::move((*list)[static_cast<size_t>(from)]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(moving));
}

void Transform::SetAsLastSibling() {
  // Any index past the end is clamped to the last place, so a huge one will do.
  SetSiblingIndex(1 << 30);
}

bool Transform::WorldPoseCurrent() const {
  // The parent is compared as well as the stamps, since a new parent may carry only old stamps.
  // The check climbs the whole chain, so its cost grows with depth.
  return worldKnown_ && worldParent_ == GetParent() && ChainStamp() <= worldStamp_;
}

void Transform::RememberWorldPose() const {
  const Transform* p = GetParent();
  // Read from right to left: a point is scaled, then rotated, then moved.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::toMat4(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  worldMatrix_ = p ? p->LocalToWorldMatrix() * local : local;
  // Built from the rotations alone, not taken from the matrix, so that scale cannot distort it.
  // Normalizing stops rounding errors from piling up down the chain.
  worldRotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
  worldParent_ = p;
  worldStamp_ = owner_->GetWorld().TransformStamp();
  worldKnown_ = true;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  if (!WorldPoseCurrent()) RememberWorldPose();
  return worldMatrix_;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
  // Inverted anew on each call, and meaningful only while no scale in the chain has a zero
  // component.
  return glm::inverse(LocalToWorldMatrix());
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  MarkChanged();
}

void Transform::SetLocalRotation(const glm::quat& r) {
  // Normalized before the comparison, so a scaled copy of the present rotation does not normally
  // count as a change.
  const glm::quat unit = glm::normalize(r);
  if (unit == localRotation_) return;
  localRotation_ = unit;
  MarkChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == localScale_) return;
  localScale_ = s;
  MarkChanged();
}

void Transform::MarkChanged() {
  // Only this transform is stamped. Descendants notice by climbing to it in ChainStamp, so a
  // change need not walk down the tree.
  changeStamp_ = owner_->GetWorld().NextTransformStamp();
}

std::uint64_t Transform::ChainStamp() const {
  std::uint64_t latest = changeStamp_;
  for (const Transform* p = GetParent(); p; p = p->GetParent())
    latest = std::max(latest, p->changeStamp_);
  return latest;
}

glm::vec3 Transform::position() const {
  const Transform* p = GetParent();
  // Goes through the parent's matrix, so reading the position after a move does not rebuild this
  // transform's own.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::rotation() const {
  if (!WorldPoseCurrent()) RememberWorldPose();
  return worldRotation_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = GetParent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = GetParent();
  // World rotation is parent times local, so the parent's inverse on the left leaves the local
  // part.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = GetParent();
  // Multiplied component by component up the chain.
  return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
  return rotation() * glm::vec3(0, 1, 0);
}

void Transform::SetForward(const glm::vec3& direction) {
  SetRotation(LookRotation(direction));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta is rotated but not scaled: one unit forward is one world unit, whatever the
  // object's scale.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  // A turn multiplied on the left is about the world axes, one on the right about the object's
  // own.
  const glm::quat r = FromEuler(eulerDegrees);
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 d = worldTarget - position();
  // A target within about a millionth of a unit gives no usable direction; the rotation stays as
  // it is.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, worldUp));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
  return rotation() * local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::TransformVector(const glm::vec3& local) const {
  // The zero as fourth component leaves out the translation; rotation and scale still apply.
  return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& world) const {
  return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 0.0f));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Roll first, then pitch, then yaw.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& rotation) {
  // For R = Ry * Rx * Rz: m[2][1] = -sin(x), m[2][0] = sin(y)cos(x),
  // m[2][2] = cos(y)cos(x), m[0][1] = cos(x)sin(z), m[1][1] = cos(x)cos(z)
  // (glm is column-major: m[column][row]).
  const glm::mat3 m = glm::toMat3(glm::normalize(rotation));
  // Rounding can push the value just past 1, where asin would return NaN.
  const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // The limit is reached at a pitch of about 89.74 degrees; beyond it cos(x) is too small for the
  // atan2 arguments to be reliable.
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: roll and yaw turn about the same axis, so
    // the whole turn goes to yaw.
    z = 0.0f;
    // With roll at zero the first column is (cos(y), 0, -sin(y)). At pitch 90, yaw 30 and roll 10
    // read back as yaw 20 and roll 0, the same rotation.
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat Transform::LookRotation(const glm::vec3& direction, const glm::vec3& up) {
  const float len2 = glm::dot(direction, direction);
  if (len2 < 1e-12f) return glm::identity<glm::quat>();
  const glm::vec3 f = direction / std::sqrt(len2);
  glm::vec3 u = up;
  // An up that is zero or parallel to the direction spans no plane with it. World Y replaces it,
  // or Z when the direction itself is nearly vertical.
  if (glm::length(glm::cross(u, f)) < 1e-6f)
    u = std::abs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
  // Up cross forward gives right, as Y cross Z gives X. This order keeps the matrix a pure
  // rotation, which quat_cast needs; the other would mirror it.
  const glm::vec3 r = glm::normalize(glm::cross(u, f));
  const glm::vec3 realUp = glm::cross(f, r);
  glm::mat3 m(1.0f);
  m[0] = r;
  m[1] = realUp;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine

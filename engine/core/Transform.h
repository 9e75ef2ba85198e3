#pragma once
// Position, rotation and scale of a game object, relative to its parent.
//
// Convention everywhere: +X right, +Y up, +Z forward, angles in degrees.
// Euler angles are applied roll (Z), then pitch (X), then yaw (Y), and read
// back in [0, 360).

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return *owner_; }
  Transform* GetParent() const;
  int ChildCount() const;
  Transform* GetChild(int index) const;
  // A child by name, or by a path of names separated by "/" ("Arm/Hand").
  Transform* Find(std::string_view path) const;
  // Keeps the world pose when worldPositionStays, else keeps the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  void SetAsLastSibling();
  void SetSiblingIndex(int index);
  int GetSiblingIndex() const;

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  // Setting the value a transform already has changes nothing, its stamp
  // included.
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& r);
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 position() const;
  glm::quat rotation() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& r);
  // The scale of the whole chain, ignoring rotation skew.
  glm::vec3 lossyScale() const;

  glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
  glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void SetForward(const glm::vec3& direction);

  void Translate(const glm::vec3& delta, bool worldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  // Directions are rotated only; vectors are scaled as well.
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
  glm::vec3 TransformVector(const glm::vec3& local) const;
  glm::vec3 InverseTransformVector(const glm::vec3& world) const;

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;

  // The world's transform stamp at this transform's last change.
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  // The latest change stamp of this transform and its parents: no larger
  // than a stamp noted earlier while the world pose has stayed as it was.
  std::uint64_t ChainStamp() const;
  // Takes a fresh stamp: for changes the setters do not see (a new parent).
  void MarkChanged();

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& rotation);
  // A rotation whose forward is `direction` and whose up leans to `up`.
  static glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = {0, 1, 0});

 private:
  GameObject* owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_ = glm::identity<glm::quat>();
  glm::vec3 localScale_{1.0f};
  std::uint64_t changeStamp_ = 0;

  // The world pose as last worked out, kept while nothing in the chain has
  // changed since (no stamp in it is newer than worldStamp_) and the parent
  // is the same: animated bodies ask for it many times a frame.
  bool WorldPoseCurrent() const;
  void RememberWorldPose() const;
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::quat worldRotation_ = glm::identity<glm::quat>();
  mutable std::uint64_t worldStamp_ = 0;
  mutable const Transform* worldParent_ = nullptr;
  mutable bool worldKnown_ = false;
};

}  // namespace engine

#pragma once
// A node of a scene: a name, a tag, a layer, an active flag, a transform,
// ordered children and components. Objects are made by their scene or world
// and owned by their parent (or by the scene when they are roots).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;
class RoutineScheduler;

class GameObject final : public Object {
 public:
  GameObject(World& world, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& GetTag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int GetLayer() const { return layer_; }
  // Layers run from 0 to 31; other values are clamped.
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  GameObject* GetParent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // A direct child by name, or by a path of names separated by "/".
  GameObject* FindChild(std::string_view path) const;
  // The first object of this name anywhere below, depth first.
  GameObject* FindDescendant(std::string_view name) const;
  void SetParent(GameObject* parent, bool worldPositionStays = true);

  // A new child object, active, at the local origin.
  GameObject& CreateChild(std::string name);

  Scene* GetScene() const { return scene_; }
  World& GetWorld() const { return *world_; }
  bool IsDestroyRequested() const { return destroyRequested_; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Adopt(std::move(component));
    return ref;
  }
  // Takes ownership of a component made elsewhere (a copy, a template).
  Component& AddComponent(std::unique_ptr<Component> component) {
    return Adopt(std::move(component));
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  }
  // Searches this object, then its children depth first. Inactive objects
  // are skipped unless includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (const auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  Component* GetComponentAt(int index) const {
    return components_[static_cast<size_t>(index)].get();
  }

 private:
  friend class Scene;
  friend class World;
  friend class Transform;
  friend class Component;
  friend class RoutineScheduler;

  Component& Adopt(std::unique_ptr<Component> component);
  // Recomputes activeInHierarchy for this subtree and runs the life-cycle
  // steps that follow from it.
  void RefreshHierarchy();
  void SetSceneRecursive(Scene* scene);
  // Detaches from the parent or the scene; the caller takes ownership.
  std::unique_ptr<GameObject> Detach();
  void AttachTo(GameObject* parent, std::unique_ptr<GameObject> self);

  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;  // Destroy was called; it happens at the end of the frame
  bool dying_ = false;             // being torn down right now
  int routineCount_ = 0;
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

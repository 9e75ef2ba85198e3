/*
 * Keeps the tree of scene objects and drives the life cycle of their components. Each object is
 * owned through a unique_ptr by its parent or, for a root, by its scene; Detach and AttachTo move
 * that ownership. Any change of active flag or parent ends in RefreshHierarchy, which compares the
 * stored state with the wanted one and carries a difference down the subtree. Life-cycle steps may
 * change the tree while it runs, so the loops recheck their state.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children go first so that nothing below ever sees a dead parent.
  children_.clear();
  // Left to the members' own destruction, components_ would go before children_, as it is declared
  // after it.
  components_.clear();
}

void GameObject::SetLayer(int layer) {
  layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchy();
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Empty parts are skipped, so "a//b" finds the same object as "a/b".
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    at = next;
  }
  // A path without any names never leaves this object and counts as not found.
  return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (const auto& c : children_) {
    if (c->name_ == name) return c.get();
    if (GameObject* found = c->FindDescendant(name)) return found;
  }
  return nullptr;
}

GameObject& GameObject::CreateChild(std::string name) {
  auto child = std::make_unique<GameObject>(*world_, std::move(name));
  GameObject& ref = *child;
  ref.AttachTo(this, std::move(child));
  // A new object starts inactive in the hierarchy; this switches it on if the parent is active,
  // once its scene is set.
  ref.RefreshHierarchy();
  return ref;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // The walk starts at the new parent itself, so making an object its own parent is refused too.
  for (const GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent refused: \"{}\" cannot become a child of its own descendant", name_);
      return;
    }
  // The world pose is read before Detach clears the parent link.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  auto self = Detach();
  if (!parent) {
    // A root lands in the scene it was in (or the active one).
    Scene* scene = scene_ ? scene_ : &world_->GetActiveScene();
    scene->roots_.push_back(std::move(self));
    SetSceneRecursive(scene);
  } else {
    AttachTo(parent, std::move(self));
  }
  // The chain above changed: everything below may stand elsewhere now.
  transform_.MarkChanged();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.0f);
    // The local scale is what the new parent's scale must be multiplied by: world 6 under a parent
    // of 2 gives 3. A parent scale of 0 gives 0 instead of a division by zero.
    transform_.SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                       parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                       parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
  }
  // Runs last, so that components switched on or off here find the new parent and the final pose.
  RefreshHierarchy();
}

std::unique_ptr<GameObject> GameObject::Detach() {
  // The object must be in this list, and a root must have a scene. scene_ is left as it was, which
  // lets SetParent put a new root into the same scene.
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it =
      std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

void GameObject::AttachTo(GameObject* parent, std::unique_ptr<GameObject> self) {
  parent_ = parent;
  parent->children_.push_back(std::move(self));
  SetSceneRecursive(parent->scene_);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetSceneRecursive(scene);
}

Component& GameObject::Adopt(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner is set before OnCreate can run. On an inactive object OnCreate waits until
  // RefreshHierarchy first switches the object on.
  ref.owner_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy_) {
    // Set before the call, so that a RefreshHierarchy started from within OnCreate does not create
    // the component twice.
    ref.created_ = true;
    ref.OnCreate();
    // OnCreate may have destroyed or deactivated things; RefreshEnabled checks.
    ref.RefreshEnabled();
  }
  return ref;
}

void GameObject::RefreshHierarchy() {
  // A root counts as having an active parent while its scene exists and is not unloading.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && !scene_->unloading_);
  const bool want = activeSelf_ && parentActive && !dying_;
  // An unchanged state ends the walk here, so switching an object under an inactive parent runs no
  // steps below it.
  if (want == activeInHierarchy_) return;
  // Stored before any step runs, so that a nested call compares against the new state.
  activeInHierarchy_ = want;
  if (want) {
    // Creation and enabling run object by object, parent before children.
    // Indices are re-read at every step: a step may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
      // This refers to the component, not to its slot in the vector, so it stays valid when a step
      // adds components and the vector grows.
      Component& c = *components_[i];
      if (!activeInHierarchy_) return;  // a step switched us off again
      if (!c.created_ && !c.destroying_) {
        c.created_ = true;
        c.OnCreate();
      }
      c.RefreshEnabled();
    }
  } else {
    world_->OnObjectDeactivated(*this);
    for (size_t i = 0; i < components_.size(); ++i) {
      if (activeInHierarchy_) return;
      components_[i]->RefreshEnabled();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // If a step flipped the state, the nested call has already walked the children for the newer
    // state, and this older pass must stop.
    if (activeInHierarchy_ != want) return;
    children_[i]->RefreshHierarchy();
  }
}

}  // namespace engine

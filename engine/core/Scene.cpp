/*
 * Creates root objects, finds objects by name path and counts them by walking the tree under each
 * root in the scene's own list.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string name) {
  auto object = std::make_unique<GameObject>(*world_, std::move(name));
  // Taken before the move: the object keeps its heap address, so the reference holds even when the
  // list grows.
  GameObject& ref = *object;
  ref.scene_ = this;
  roots_.push_back(std::move(object));
  ref.RefreshHierarchy();
  return ref;
}

GameObject* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->GetName() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    // Root names may repeat, so a root lacking the rest of the path only passes the search on to
    // the next.
    if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

namespace {
int CountTree(const GameObject& o) {
  int n = 1;
  for (int i = 0; i < o.ChildCount(); ++i) n += CountTree(*o.GetChild(i));
  return n;
}
}  // namespace

int Scene::ObjectCount() const {
  int n = 0;
  for (const auto& r : roots_) n += CountTree(*r);
  return n;
}

}  // namespace engine

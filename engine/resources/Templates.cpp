#include "engine/resources/Templates.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetCache.h"
#include "engine/resources/TextAssets.h"

namespace engine {

// Builds one file's nodes. Object references wait until every node of the
// file exists; each remembers the root it is relative to.
class Templates::Builder final : public FieldReadContext {
 public:
  Builder(Templates& templates, std::string source)
      : templates_(templates), source_(std::move(source)) {}

  GameObject* BuildNode(const Json& node, GameObject& parent, std::string_view where) {
    if (!node.is_object()) {
      Problem(fmt::format("{}: a node must be an object", where));
      return nullptr;
    }
    GameObject* object = nullptr;
    if (auto t = node.find("template"); t != node.end()) {
      if (!t->is_string()) {
        Problem(fmt::format("{}: \"template\" must be a path", where));
        return nullptr;
      }
      const GameObject* proto = templates_.Load(t->get<std::string>());
      if (!proto) {
        Problem(fmt::format("{}: template \"{}\" cannot be loaded", where, t->get<std::string>()));
        return nullptr;
      }
      object = &templates_.world_->Instantiate(*proto, &parent);
    } else {
      object = &parent.CreateChild(node.value("name", std::string("GameObject")));
    }
    if (!root_) root_ = object;
    GameObject* previousRoot = root_;
    ApplyNode(node, *object, where);
    root_ = previousRoot;
    return object;
  }

  // Runs the deferred references, each from the root it was read under.
  void Finish() {
    for (size_t i = 0; i < deferred_.size(); ++i) {
      root_ = deferred_[i].first.Get();
      field_ = deferred_[i].second.first;
      if (root_) deferred_[i].second.second();
    }
    deferred_.clear();
  }

  void StartRoot() { root_ = nullptr; }
  void SetSceneRoots(std::vector<GameObject*> roots) { sceneRoots_ = std::move(roots); }

  // FieldReadContext
  GameObject* ResolveObject(std::string_view path) override {
    if (!path.empty() && path.front() == '/') {
      path.remove_prefix(1);
      const size_t slash = path.find('/');
      const std::string_view first = path.substr(0, slash);
      for (GameObject* r : sceneRoots_)
        if (r && r->GetName() == first)
          return slash == std::string_view::npos ? r : r->FindChild(path.substr(slash + 1));
      return nullptr;
    }
    if (!root_) return nullptr;
    return path.empty() ? root_ : root_->FindChild(path);
  }
  void Defer(std::function<void()> fixup) override {
    deferred_.push_back({Handle<GameObject>(root_), {field_, std::move(fixup)}});
  }
  void Error(std::string message) override { Problem(fmt::format("{}: {}", field_, message)); }

 private:
  void Problem(std::string text) {
    const std::string line = fmt::format("Template {}: {}", source_, text);
    Log::Warning("{}", line);
    templates_.problems_.push_back(line);
  }

  void ApplyNode(const Json& node, GameObject& object, std::string_view where) {
    for (const auto& [key, value] : node.items()) {
      const std::string here = fmt::format("{}.{}", where, key);
      field_ = here;
      if (key == "name") {
        if (value.is_string())
          object.SetName(value.get<std::string>());
        else
          Problem(here + ": expects text");
      } else if (key == "tag") {
        if (value.is_string())
          object.SetTag(value.get<std::string>());
        else
          Problem(here + ": expects text");
      } else if (key == "layer") {
        int layer = -1;
        if (value.is_string())
          layer = Layers::NameToLayer(value.get<std::string>());
        else if (value.is_number_integer())
          layer = value.get<int>();
        if (layer < 0 || layer >= Layers::kCount)
          Problem(here + ": unknown layer " + value.dump());
        else
          object.SetLayer(layer);
      } else if (key == "active") {
        if (value.is_boolean())
          object.SetActive(value.get<bool>());
        else
          Problem(here + ": expects true or false");
      } else if (key == "position") {
        glm::vec3 v;
        if (FieldCodec<glm::vec3>::Read(v, value, *this)) object.GetTransform().SetLocalPosition(v);
      } else if (key == "rotation") {
        glm::quat q;
        if (FieldCodec<glm::quat>::Read(q, value, *this)) object.GetTransform().SetLocalRotation(q);
      } else if (key == "scale") {
        glm::vec3 v;
        if (value.is_number())
          object.GetTransform().SetLocalScale(glm::vec3(value.get<float>()));
        else if (FieldCodec<glm::vec3>::Read(v, value, *this))
          object.GetTransform().SetLocalScale(v);
      } else if (key == "components") {
        if (!value.is_array()) {
          Problem(here + ": expects a list");
          continue;
        }
        for (size_t i = 0; i < value.size(); ++i)
          AddComponent(value[i], object, fmt::format("{}[{}]", here, i));
      } else if (key == "children") {
        if (!value.is_array()) {
          Problem(here + ": expects a list");
          continue;
        }
        for (size_t i = 0; i < value.size(); ++i)
          BuildNode(value[i], object, fmt::format("{}[{}]", here, i));
      } else if (key == "template" || key == "comment") {
      } else {
        Problem(here + ": unknown key");
      }
    }
  }

  void AddComponent(const Json& spec, GameObject& object, const std::string& where) {
    field_ = where;
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string()) {
      Problem(where + ": a component needs a \"type\"");
      return;
    }
    const std::string typeName = spec["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type || !type->create) {
      Problem(where + ": unknown component " + typeName);
      return;
    }
    // A node copied from another template may already carry the component:
    // its fields are then overridden rather than doubled.
    Component* component = nullptr;
    for (int i = 0; i < object.ComponentCount(); ++i)
      if (object.GetComponentAt(i)->TypeName() == typeName && spec.value("override", true)) {
        component = object.GetComponentAt(i);
        break;
      }
    if (!component) component = &object.AddComponent(type->create());
    if (auto e = spec.find("enabled"); e != spec.end() && e->is_boolean())
      component->SetEnabled(e->get<bool>());
    if (auto f = spec.find("fields"); f != spec.end()) {
      if (!f->is_object()) {
        Problem(where + ".fields: expects an object");
        return;
      }
      for (const auto& [name, value] : f->items()) {
        field_ = fmt::format("{}.{}", where, name);
        const ComponentField* field = type->FindField(name);
        if (!field) {
          Problem(field_ + ": " + typeName + " has no such field");
          continue;
        }
        field->read(*component, value, *this);
      }
    }
  }

  Templates& templates_;
  std::string source_;
  std::string field_;
  GameObject* root_ = nullptr;
  std::vector<GameObject*> sceneRoots_;
  std::vector<std::pair<Handle<GameObject>, std::pair<std::string, std::function<void()>>>>
      deferred_;
};

Templates::Templates(World& world) : world_(&world) {
  cacheId_ = world.Service<AssetCache>().Register([this] { Clear(); });
}

Templates::~Templates() {
  if (auto* caches = world_->FindService<AssetCache>()) caches->Unregister(cacheId_);
}

GameObject& Templates::Holder() {
  if (!holder_) {
    if (!scene_) scene_ = &world_->CreateScene("Templates");
    GameObject& holder = scene_->CreateObject("Prototypes");
    holder.SetActive(false);
    holder_ = &holder;
  }
  return *holder_;
}

bool Templates::IsCached(std::string_view path) const {
  auto it = prototypes_.find(std::string(path));
  return it != prototypes_.end() && it->second;
}

const GameObject* Templates::Load(std::string_view path) {
  const std::string key(path);
  if (auto it = prototypes_.find(key); it != prototypes_.end() && it->second)
    return it->second.Get();
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    const std::string line = fmt::format("Template {}: it contains itself", key);
    Log::Warning("{}", line);
    problems_.push_back(line);
    return nullptr;
  }
  if (loading_.empty()) problems_.clear();
  const auto text = TextAssets::LoadText(path);
  if (!text) return nullptr;
  Json node = Json::parse(*text, nullptr, false);
  if (node.is_discarded() || !node.is_object()) {
    const std::string line = fmt::format("Template {}: not a JSON object", key);
    Log::Warning("{}", line);
    problems_.push_back(line);
    return nullptr;
  }
  loading_.push_back(key);
  Builder builder(*this, key);
  GameObject* proto = builder.BuildNode(node, Holder(), "root");
  builder.Finish();
  loading_.pop_back();
  if (!proto) return nullptr;
  prototypes_[key] = proto;
  return proto;
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
  const GameObject* proto = Load(path);
  if (!proto) return nullptr;
  if (parent) return &world_->Instantiate(*proto, parent);
  return &world_->InstantiateInScene(*proto, world_->GetActiveScene());
}

int Templates::BuildRoots(const Json& nodes, Scene& scene, std::string_view source) {
  problems_.clear();
  if (!nodes.is_array()) {
    const std::string line = fmt::format("Template {}: the roots must be a list", source);
    Log::Warning("{}", line);
    problems_.push_back(line);
    return 1;
  }
  // Built under the inactive holder, so that nothing runs before every
  // reference is in place; then moved into the scene, which starts them.
  Builder builder(*this, std::string(source));
  std::vector<GameObject*> roots;
  for (size_t i = 0; i < nodes.size(); ++i) {
    builder.StartRoot();
    roots.push_back(builder.BuildNode(nodes[i], Holder(), fmt::format("roots[{}]", i)));
  }
  builder.SetSceneRoots(roots);
  builder.Finish();
  for (GameObject* r : roots)
    if (r) world_->MoveToScene(*r, scene);
  return static_cast<int>(problems_.size());
}

void Templates::Clear() {
  for (auto& [path, proto] : prototypes_)
    if (GameObject* p = proto.Get()) world_->Destroy(*p);
  prototypes_.clear();
}

}  // namespace engine

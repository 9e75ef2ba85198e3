/*
 * Builds objects from JSON: Load turns a template into a prototype kept under an inactive holder,
 * and BuildRoots turns a list of nodes into the roots of a scene. Both hand the nodes to a
 * Builder, which makes the objects, fills their components and then, in Finish, runs the
 * references it had put off. A node that names a template calls back into Load, so loads nest,
 * each with its own Builder, while loading_ stops a template from containing itself. Problems are
 * logged and collected in problems_, and building goes on with what remains.
 */
#include "engine/resources/Templates.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <optional>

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

  // Makes one object under `parent`, either a copy of a template or a new child, then applies the
  // node's keys on top. Returns null, with the problem noted, when nothing could be made; `where`
  // is the node's place in the file, for messages.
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
      // A name that is not a text is reported with the node's other keys.
      const auto name = node.find("name");
      object = &parent.CreateChild(name != node.end() && name->is_string()
                                       ? name->get_ref<const std::string&>()
                                       : std::string("GameObject"));
    }
    // Only the first object after StartRoot becomes the root. Children built below it keep it, so
    // a reference read deep in the tree is still relative to the top object.
    if (!root_) root_ = object;
    GameObject* previousRoot = root_;
    ApplyNode(node, *object, where);
    root_ = previousRoot;
    return object;
  }

  // Runs the deferred references, each from the root it was read under.
  void Finish() {
    // Root and field name are put back as they were when the reference was read, so paths resolve
    // from the right object and errors name the right field. A reference whose root is gone is
    // skipped.
    for (size_t i = 0; i < deferred_.size(); ++i) {
      root_ = deferred_[i].first.Get();
      field_ = deferred_[i].second.first;
      if (root_) deferred_[i].second.second();
    }
    deferred_.clear();
  }

  // Needed before each root of a list; otherwise the references of the second root would be
  // resolved from the first.
  void StartRoot() { root_ = nullptr; }
  // Must be called before Finish, since paths starting with "/" are looked up in this list.
  // Entries may be null where a root failed to build.
  void SetSceneRoots(std::vector<GameObject*> roots) { sceneRoots_ = std::move(roots); }

  // FieldReadContext
  GameObject* ResolveObject(std::string_view path) override {
    // A leading "/" starts from a scene root: "/Tank/Turret" finds the first root named "Tank",
    // then its child "Turret", while "/Tank" is that root itself. In a template loaded by Load the
    // list of roots is empty, so such a path gives null.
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
    // Other paths start at the current root, and an empty one means the root itself.
    return path.empty() ? root_ : root_->FindChild(path);
  }
  void Defer(std::function<void()> fixup) override {
    deferred_.push_back({Handle<GameObject>(root_), {field_, std::move(fixup)}});
  }
  std::size_t DeferredCount() const override { return deferred_.size(); }
  // `from` is a count taken earlier with DeferredCount; the references added since then are
  // dropped and the older ones stay.
  void DropDeferred(std::size_t from) override {
    deferred_.erase(deferred_.begin() + static_cast<std::ptrdiff_t>(from), deferred_.end());
  }
  void Error(std::string message) override { Problem(fmt::format("{}: {}", field_, message)); }

 private:
  void Problem(std::string text) {
    const std::string line = fmt::format("Template {}: {}", source_, text);
    Log::Warning("{}", line);
    templates_.problems_.push_back(line);
  }

  // Reads one value by the rules of the game's JSON reader; a value that does
  // not fit is logged at `here` and leaves `out` as it was.
  template <typename T>
  bool Read(const Json& value, T& out, std::string_view here) {
    json::Problem problem;
    if (json::ReadValue(value, out, problem)) return true;
    Problem(fmt::format("{}: {}", here, problem.what));
    return false;
  }

  void ReadLayer(const Json& value, GameObject& object, const std::string& here) {
    // -1 stands for no layer, so a number that cannot be read fails the same range check as one
    // outside 0 to kCount - 1.
    int layer = -1;
    if (value.is_string()) {
      layer = Layers::NameToLayer(value.get_ref<const std::string&>());
    } else if (value.is_number()) {
      json::Problem notALayer;
      if (!json::ReadValue(value, layer, notALayer)) layer = -1;
    } else {
      Problem(here + ": expects a layer name or number");
      return;
    }
    // The replace handler keeps dump from throwing on text that is not valid UTF-8.
    if (layer < 0 || layer >= Layers::kCount)
      Problem(here + ": unknown layer " +
              value.dump(-1, ' ', false, Json::error_handler_t::replace));
    else
      object.SetLayer(layer);
  }

  // Only the keys present are applied, so a copy of a template keeps its own values for the rest.
  // A bad value or unknown key is noted and the other keys still count.
  void ApplyNode(const Json& node, GameObject& object, std::string_view where) {
    for (const auto& [key, value] : node.items()) {
      const std::string here = fmt::format("{}.{}", where, key);
      // The codecs below get this builder as their context, and Error puts field_ in front of
      // their messages.
      field_ = here;
      std::string text;
      bool flag = false;
      if (key == "name") {
        if (Read(value, text, here)) object.SetName(std::move(text));
      } else if (key == "tag") {
        if (Read(value, text, here)) object.SetTag(std::move(text));
      } else if (key == "layer") {
        ReadLayer(value, object, here);
      } else if (key == "active") {
        if (Read(value, flag, here)) object.SetActive(flag);
      } else if (key == "position") {
        glm::vec3 v;
        if (FieldCodec<glm::vec3>::Read(v, value, *this)) object.GetTransform().SetLocalPosition(v);
      } else if (key == "rotation") {
        glm::quat q;
        if (FieldCodec<glm::quat>::Read(q, value, *this)) object.GetTransform().SetLocalRotation(q);
      } else if (key == "scale") {
        glm::vec3 v;
        float uniform = 1.0f;
        // A single number scales evenly: 2 becomes (2, 2, 2).
        if (value.is_number()) {
          if (Read(value, uniform, here)) object.GetTransform().SetLocalScale(glm::vec3(uniform));
        } else if (FieldCodec<glm::vec3>::Read(v, value, *this)) {
          object.GetTransform().SetLocalScale(v);
        }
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
        // Children are added beside those a template brought along; a node here always makes a new
        // object and never changes an existing child.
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
    const auto typeKey = spec.is_object() ? spec.find("type") : spec.end();
    if (!spec.is_object() || typeKey == spec.end() || !typeKey->is_string()) {
      Problem(where + ": a component needs a \"type\"");
      return;
    }
    const std::string& typeName = typeKey->get_ref<const std::string&>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type || !type->create) {
      Problem(where + ": unknown component " + typeName);
      return;
    }
    // These keys are read in a pass of their own because they decide which component is used,
    // wherever they stand in the node.
    bool override = true;
    std::optional<bool> enabled;
    for (const auto& [key, value] : spec.items()) {
      const std::string here = fmt::format("{}.{}", where, key);
      if (key == "override") {
        Read(value, override, here);
      } else if (key == "enabled") {
        bool flag = true;
        if (Read(value, flag, here)) enabled = flag;
      } else if (key != "type" && key != "fields" && key != "comment") {
        Problem(here + ": unknown key");
      }
    }
    // A node copied from another template may already carry the component:
    // its fields are then overridden rather than doubled.
    Component* component = nullptr;
    // With override false the loop does not run and a new component is added. Otherwise the first
    // one of that type is taken.
    for (int i = 0; i < object.ComponentCount() && override; ++i)
      if (object.GetComponentAt(i)->TypeName() == typeName) {
        component = object.GetComponentAt(i);
        break;
      }
    // Reading a component's fields twice would replace lists whose references
    // still wait to be filled in.
    if (component && std::find(filled_.begin(), filled_.end(), component) != filled_.end()) {
      // For example, two entries of one type on a plain object: the first creates the component,
      // the second finds it already filled and is refused.
      Problem(where + ": a second " + typeName + " on one object needs \"override\": false");
      return;
    }
    if (!component) component = &object.AddComponent(type->create());
    filled_.push_back(component);
    // Without an "enabled" key, a component that came from a template keeps the state it had.
    if (enabled) component->SetEnabled(*enabled);
    if (auto f = spec.find("fields"); f != spec.end()) {
      if (!f->is_object()) {
        Problem(where + ".fields: expects an object");
        return;
      }
      for (const auto& [name, value] : f->items()) {
        // Set before the read, because Defer stores this name with any reference the field puts
        // off.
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
  std::vector<const Component*> filled_;  // components whose fields this file sets
  std::vector<std::pair<Handle<GameObject>, std::pair<std::string, std::function<void()>>>>
      deferred_;
};

Templates::Templates(World& world) : world_(&world) {
  cacheId_ = world.Service<AssetCache>().Register([this] { Clear(); });
}

Templates::~Templates() {
  if (auto* caches = world_->FindService<AssetCache>()) caches->Unregister(cacheId_);
}

// Makes the scene and the holder on first use. If the holder object is gone, a new one is made in
// the same scene.
GameObject& Templates::Holder() {
  if (!holder_) {
    if (!scene_) {
      scene_ = &world_->CreateScene("Templates");
      scene_->SetHoldsPrototypes(true);
    }
    GameObject& holder = scene_->CreateObject("Prototypes");
    holder.SetActive(false);
    holder_ = &holder;
  }
  return *holder_;
}

bool Templates::IsCached(std::string_view path) const {
  auto it = prototypes_.find(path);
  return it != prototypes_.end() && it->second;
}

// Returns the cached prototype or builds it now; null when the text is missing, is not a JSON
// object or the root node cannot be built. The pointer must not be kept past Clear, which destroys
// the prototype.
const GameObject* Templates::Load(std::string_view path) {
  if (auto it = prototypes_.find(path); it != prototypes_.end() && it->second)
    return it->second.Get();
  const std::string key(path);
  // If A contains B and B contains A, loading_ holds A and B when A is asked for again. A is not
  // cached until it is finished, so this check is what ends the recursion.
  if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
    const std::string line = fmt::format("Template {}: it contains itself", key);
    Log::Warning("{}", line);
    problems_.push_back(line);
    return nullptr;
  }
  // Only an outermost load empties the list; a nested one adds to the problems of the template
  // that contains it.
  if (loading_.empty()) problems_.clear();
  const auto text = TextAssets::LoadText(path);
  if (!text) return nullptr;
  Json node;
  std::string error;
  if (!json::Parse(*text, node, error) || !node.is_object()) {
    const std::string line =
        fmt::format("Template {}: {}", key, error.empty() ? "not a JSON object" : error);
    Log::Warning("{}", line);
    problems_.push_back(line);
    return nullptr;
  }
  loading_.push_back(key);
  Builder builder(*this, key);
  GameObject* proto = builder.BuildNode(node, Holder(), "root");
  // References are filled in before the prototype is cached, so no later caller gets it with some
  // still waiting.
  builder.Finish();
  loading_.pop_back();
  if (!proto) return nullptr;
  // This also replaces an entry whose object has been destroyed.
  prototypes_[key] = proto;
  return proto;
}

GameObject* Templates::Instantiate(std::string_view path, GameObject* parent) {
  const GameObject* proto = Load(path);
  if (!proto) return nullptr;
  if (parent) return &world_->Instantiate(*proto, parent);
  // Without a parent the copy becomes part of the active scene.
  return &world_->InstantiateInScene(*proto, world_->GetActiveScene());
}

// All roots share one Builder, which lets a reference in one root reach into another through a "/"
// path.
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
  // A root that failed to build left a null in the list and is passed over.
  for (GameObject* r : roots)
    if (r) world_->MoveToScene(*r, scene);
  return static_cast<int>(problems_.size());
}

// Destroys the prototypes but leaves the holder and its scene for the next Load. Handles already
// empty are skipped.
void Templates::Clear() {
  for (auto& [path, proto] : prototypes_)
    if (GameObject* p = proto.Get()) world_->Destroy(*p);
  prototypes_.clear();
}

}  // namespace engine

#pragma once
// Every component type known by name: how to make one and which fields it
// has. Templates make components by name; copies of object trees use the
// fields to point references at the copy. Types are registered explicitly at
// start-up (RegisterEngineComponents, and the game's own list), so that a
// type only ever named in content cannot be dropped by the linker.
//
// The registry is the one store shared by every world of the process: the
// descriptions are the same for all of them. It is filled at start-up,
// before worlds run on other threads, and only read after that; registering
// is serialised all the same, so two threads preparing at once are safe.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

struct ComponentField {
  std::string name;
  std::function<bool(Component&, const Json&, FieldReadContext&)> read;
  std::function<Json(const Component&, const GameObject* root)> write;
  std::function<void(Component&, const RefRemap&)> remap;
  bool isAsset = false;
  std::function<std::string(const Component&)> assetPath;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<ComponentField> fields;
  bool hasRefs = false;

  const ComponentField* FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
      if (f.name == fieldName) return &f;
    return nullptr;
  }
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();

  template <typename T>
  void Register() {
    static_assert(std::is_base_of_v<Component, T>);
    const std::lock_guard lock(registerMutex_);
    if (Find(std::type_index(typeid(T)))) return;
    ComponentType t;
    t.name = std::string(T::StaticTypeName());
    t.type = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T>)
      t.create = [] { return std::make_unique<T>(); };
    for (const auto& f : FieldList<T>::Of().Fields()) {
      ComponentField cf;
      cf.name = f.name;
      cf.read = [read = f.read](Component& c, const Json& j, FieldReadContext& ctx) {
        return read(static_cast<T&>(c), j, ctx);
      };
      cf.write = [write = f.write](const Component& c, const GameObject* root) {
        return write(static_cast<const T&>(c), root);
      };
      if (f.remap) {
        cf.remap = [remap = f.remap](Component& c, const RefRemap& m) {
          remap(static_cast<T&>(c), m);
        };
        t.hasRefs = true;
      }
      cf.isAsset = f.isAsset;
      if (f.assetPath)
        cf.assetPath = [path = f.assetPath](const Component& c) {
          return path(static_cast<const T&>(c));
        };
      t.fields.push_back(std::move(cf));
    }
    Add(std::move(t));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  const ComponentType* Find(const Component& component) const {
    return Find(std::type_index(typeid(component)));
  }
  const std::vector<std::unique_ptr<ComponentType>>& Types() const { return types_; }

 private:
  void Add(ComponentType type);
  std::vector<std::unique_ptr<ComponentType>> types_;
  std::mutex registerMutex_;
};

}  // namespace engine

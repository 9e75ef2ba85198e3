#pragma once
// Public fields of components, described once per type, so that a template
// can set any of them by name, refer to objects of its own tree by path, and
// so that a copy of a tree points its references at the copy.
//
//   class Mover : public engine::Component {
//     ENGINE_COMPONENT(Mover)
//     float speed = 2.0f;
//     engine::Handle<engine::GameObject> goTarget;
//     template <typename F> static void Describe(F& f) {
//       f.Add("speed", &Mover::speed);
//       f.Add("goTarget", &Mover::goTarget);
//     }
//   };
//
// A derived class describes its base's fields by calling Base::Describe(f)
// first. Plain structs describe themselves the same way and nest.
//
// JSON forms: numbers and bools as themselves (read as Json.h reads them); enumerations as their
// stored integers; vec2/vec3/vec4 as arrays (a vec4 also as "#RRGGBB" or
// "#RRGGBBAA"); quaternions as Euler degrees [x, y, z] (or [x, y, z, w]);
// lists and fixed arrays as arrays; structs as objects; references to objects
// as a path from the template's root ("" is the root itself, null is none),
// to components as the path of the object that carries one of that type;
// keyed curves as the object described in Curve.h.

#include <array>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
class GameObject;

// What reading a template offers a field: object paths resolved once the
// whole tree exists, and a place for errors.
class FieldReadContext {
 public:
  virtual ~FieldReadContext() = default;
  // Resolves a path from the template's root; nullptr when nothing is there.
  virtual GameObject* ResolveObject(std::string_view path) = 0;
  // Runs `fixup` after every object and component of the tree exists.
  virtual void Defer(std::function<void()> fixup) = 0;
  // A fixup holds the address of the field it fills. A reader that throws
  // away what it read (a list whose later element is refused) takes the
  // fixups made since DeferredCount() with it.
  virtual std::size_t DeferredCount() const { return 0; }
  virtual void DropDeferred(std::size_t /*from*/) {}
  virtual void Error(std::string message) = 0;
};

// Maps objects of an original tree to their copies.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  // The copy of `original`, or nullptr when it lies outside the copied tree.
  virtual Object* Map(const Object* original) const = 0;
};

// Writes a reference as a path from a root (for dumps and checks).
std::string PathFromRoot(const GameObject* root, const GameObject* target);

template <typename V, typename Enable = void>
struct FieldCodec;

template <typename S>
class FieldList;

namespace detail {
template <typename S>
concept Describable = requires(FieldList<S>& f) {
  S::Describe(f);
};
template <typename V>
concept HasCodec = requires {
  FieldCodec<V>::kHasRefs;
};
}  // namespace detail

// One described field of an owner type S.
template <typename S>
struct FieldInfo {
  std::string name;
  std::function<bool(S&, const Json&, FieldReadContext&)> read;
  std::function<Json(const S&, const GameObject* root)> write;
  std::function<void(S&, const RefRemap&)> remap;  // empty when the field holds no references
  bool isAsset = false;                            // a resource path to check
  std::function<std::string(const S&)> assetPath;
};

template <typename S>
class FieldList {
 public:
  template <typename C, typename V>
  requires std::is_base_of_v<C, S> FieldList& Add(std::string name, V C::*member) {
    static_assert(detail::HasCodec<V>, "no JSON form for this field type");
    FieldInfo<S> f;
    f.name = std::move(name);
    f.read = [member](S& s, const Json& j, FieldReadContext& ctx) {
      return FieldCodec<V>::Read(static_cast<C&>(s).*member, j, ctx);
    };
    f.write = [member](const S& s, const GameObject* root) {
      return FieldCodec<V>::Write(static_cast<const C&>(s).*member, root);
    };
    if constexpr (FieldCodec<V>::kHasRefs)
      f.remap = [member](S& s, const RefRemap& m) {
        FieldCodec<V>::Remap(static_cast<C&>(s).*member, m);
      };
    fields_.push_back(std::move(f));
    return *this;
  }
  // A text field naming a resource ("Weapon/SMG_1"), checked by validation.
  template <typename C>
  requires std::is_base_of_v<C, S> FieldList& Asset(std::string name, std::string C::*member) {
    Add(std::move(name), member);
    fields_.back().isAsset = true;
    fields_.back().assetPath = [member](const S& s) { return static_cast<const C&>(s).*member; };
    return *this;
  }

  const std::vector<FieldInfo<S>>& Fields() const { return fields_; }
  const FieldInfo<S>* Find(std::string_view name) const {
    for (const auto& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  bool HasRefs() const {
    for (const auto& f : fields_)
      if (f.remap) return true;
    return false;
  }

  static const FieldList& Of() {
    static const FieldList list = [] {
      FieldList l;
      if constexpr (detail::Describable<S>) S::Describe(l);
      return l;
    }();
    return list;
  }

 private:
  std::vector<FieldInfo<S>> fields_;
};

// ---- codecs ------------------------------------------------------------------

bool ReadFloats(const Json& j, float* out, int count, FieldReadContext& ctx);

// Numbers, bools, enumerations and texts, read by the rules of the game's
// one JSON reader (Json.h): a whole number within the field's range however
// it is spelt, a float within the range of a float, and so on.
template <typename V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_enum_v<V> ||
                                      std::is_same_v<V, std::string>>> {
  static constexpr bool kHasRefs = false;
  static bool Read(V& v, const Json& j, FieldReadContext& ctx) {
    json::Problem problem;
    if (json::ReadValue(j, v, problem)) return true;
    ctx.Error(problem.what);
    return false;
  }
  static Json Write(const V& v, const GameObject*) {
    if constexpr (std::is_enum_v<V>)
      return static_cast<std::underlying_type_t<V>>(v);
    else
      return v;
  }
};

template <int N>
struct VecCodec {
  static constexpr bool kHasRefs = false;
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(V& v, const Json& j, FieldReadContext& ctx);
  static Json Write(const V& v, const GameObject*) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <>
struct FieldCodec<glm::vec2> : VecCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VecCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VecCodec<4> {};

template <>
struct FieldCodec<glm::quat> {
  static constexpr bool kHasRefs = false;
  static bool Read(glm::quat& v, const Json& j, FieldReadContext& ctx);
  static Json Write(const glm::quat& v, const GameObject*);
};

template <>
struct FieldCodec<Curve> {
  static constexpr bool kHasRefs = false;
  static bool Read(Curve& v, const Json& j, FieldReadContext& ctx);
  static Json Write(const Curve& v, const GameObject*);
};

template <typename V>
struct FieldCodec<std::vector<V>> {
  static constexpr bool kHasRefs = FieldCodec<V>::kHasRefs;
  static bool Read(std::vector<V>& v, const Json& j, FieldReadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expects a list"), false;
    const std::size_t deferred = ctx.DeferredCount();
    std::vector<V> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<V>::Read(out[i], j[i], ctx)) {
        ctx.DropDeferred(deferred);
        return false;
      }
    }
    // Moving keeps the elements where they are, so their fixups stay valid.
    v = std::move(out);
    return true;
  }
  static Json Write(const std::vector<V>& v, const GameObject* root) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e, root));
    return a;
  }
  static void Remap(std::vector<V>& v, const RefRemap& m) {
    if constexpr (kHasRefs)
      for (auto& e : v) FieldCodec<V>::Remap(e, m);
  }
};

template <typename V, std::size_t N>
struct FieldCodec<std::array<V, N>> {
  static constexpr bool kHasRefs = FieldCodec<V>::kHasRefs;
  static bool Read(std::array<V, N>& v, const Json& j, FieldReadContext& ctx) {
    if (!j.is_array() || j.size() != N)
      return ctx.Error("expects a list of " + std::to_string(N)), false;
    for (size_t i = 0; i < N; ++i)
      if (!FieldCodec<V>::Read(v[i], j[i], ctx)) return false;
    return true;
  }
  static Json Write(const std::array<V, N>& v, const GameObject* root) {
    Json a = Json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::Write(e, root));
    return a;
  }
  static void Remap(std::array<V, N>& v, const RefRemap& m) {
    if constexpr (kHasRefs)
      for (auto& e : v) FieldCodec<V>::Remap(e, m);
  }
};

// Handles to objects or components: paths from the template's root.
template <typename T>
struct FieldCodec<Handle<T>> {
  static constexpr bool kHasRefs = true;
  static bool Read(Handle<T>& v, const Json& j, FieldReadContext& ctx);
  static Json Write(const Handle<T>& v, const GameObject* root);
  static void Remap(Handle<T>& v, const RefRemap& m) {
    if (T* t = v.Get())
      if (Object* copy = m.Map(t)) v = static_cast<T*>(copy);
  }
};

// Structs that describe themselves.
template <typename S>
struct FieldCodec<S, std::enable_if_t<std::is_class_v<S> && detail::Describable<S> &&
                                      !std::is_base_of_v<Component, S>>> {
  static constexpr bool kHasRefs = true;  // decided per field at run time
  static bool Read(S& v, const Json& j, FieldReadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expects an object"), false;
    const auto& list = FieldList<S>::Of();
    for (const auto& [key, value] : j.items()) {
      const FieldInfo<S>* f = list.Find(key);
      if (!f) return ctx.Error("unknown field " + key), false;
      if (!f->read(v, value, ctx)) return false;
    }
    return true;
  }
  static Json Write(const S& v, const GameObject* root) {
    Json o = Json::object();
    for (const auto& f : FieldList<S>::Of().Fields()) o[f.name] = f.write(v, root);
    return o;
  }
  static void Remap(S& v, const RefRemap& m) {
    for (const auto& f : FieldList<S>::Of().Fields())
      if (f.remap) f.remap(v, m);
  }
};

}  // namespace engine

// The handle codec needs the whole object model.
#include "engine/core/GameObject.h"

namespace engine {

template <typename T>
bool FieldCodec<Handle<T>>::Read(Handle<T>& v, const Json& j, FieldReadContext& ctx) {
  if (j.is_null()) {
    v.Reset();
    return true;
  }
  if (!j.is_string()) return ctx.Error("expects a path from the root, or null"), false;
  const std::string path = j.get<std::string>();
  Handle<T>* target = &v;
  // References resolve once the whole tree exists. The field's address stays
  // valid: components are not moved once made.
  ctx.Defer([target, path, &ctx] {
    GameObject* o = ctx.ResolveObject(path);
    if (!o) {
      ctx.Error("no object at \"" + path + "\"");
      return;
    }
    if constexpr (std::is_same_v<T, GameObject>) {
      *target = o;
    } else {
      T* c = o->GetComponent<T>();
      if (!c) {
        ctx.Error("no " + std::string(T::StaticTypeName()) + " on \"" + path + "\"");
        return;
      }
      *target = c;
    }
  });
  return true;
}

template <typename T>
Json FieldCodec<Handle<T>>::Write(const Handle<T>& v, const GameObject* root) {
  T* t = v.Get();
  if (!t) return nullptr;
  if constexpr (std::is_same_v<T, GameObject>)
    return PathFromRoot(root, t);
  else
    return PathFromRoot(root, &t->GetGameObject());
}

}  // namespace engine

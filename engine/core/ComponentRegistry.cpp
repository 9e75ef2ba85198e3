/*
 * Stores the component types and converts vectors, rotations, colours and curves between JSON and
 * field values. Readers return false after reporting the problem through the context, and the
 * field codecs assign the target only once the whole value has parsed, so a bad value leaves the
 * field as it was. Lookups scan the list in registration order. PathFromRoot names an object by
 * its place below a root.
 */
#include "engine/core/ComponentRegistry.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

void ComponentRegistry::Add(ComponentType type) {
  // Each type has its own allocation, so pointers handed out by Find stay valid when the vector
  // grows. No lock is taken here because Register already holds registerMutex_.
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

// ---- codecs that need no templates -------------------------------------------

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA" into 0..1 floats.
bool ReadHexColour(const std::string& s, float* out) {
  // The length check also guarantees that the loop below finds its digits in complete pairs.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  out[3] = 1.0f;
  // i steps over digit pairs while k counts channels: "#FF8000" gives 255/255 = 1, 128/255 = about
  // 0.502 and 0, and alpha keeps the 1 set above.
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return true;
}

}  // namespace

// Needs exactly count elements. A failure part way leaves the earlier ones already written to out,
// which is why callers pass a scratch array.
bool ReadFloats(const Json& j, float* out, int count, FieldReadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    return ctx.Error("expects a list of " + std::to_string(count) + " numbers"), false;
  for (int i = 0; i < count; ++i) {
    json::Problem problem;
    if (!json::ReadValue(j[static_cast<size_t>(i)], out[i], problem))
      return ctx.Error("[" + std::to_string(i) + "] " + problem.what), false;
  }
  return true;
}

template <int N>
bool VecCodec<N>::Read(V& v, const Json& j, FieldReadContext& ctx) {
  float f[4] = {0, 0, 0, 1};
  if constexpr (N == 4) {
    if (j.is_string()) {
      if (!ReadHexColour(j.get<std::string>(), f))
        return ctx.Error("expects a colour \"#RRGGBB\""), false;
      v = V(f[0], f[1], f[2], f[3]);
      return true;
    }
  }
  if (!ReadFloats(j, f, N, ctx)) return false;
  for (int i = 0; i < N; ++i) v[i] = f[i];
  return true;
}
// The body of Read is defined in this source file, so the sizes used elsewhere must be
// instantiated here or they would not link.
template struct VecCodec<2>;
template struct VecCodec<3>;
template struct VecCodec<4>;

bool FieldCodec<glm::quat>::Read(glm::quat& v, const Json& j, FieldReadContext& ctx) {
  float f[4];
  if (j.is_array() && j.size() == 4) {
    if (!ReadFloats(j, f, 4, ctx)) return false;
    // The list is in x, y, z, w order while glm's constructor takes w first, hence f[3] in front.
    // Normalizing lets the four numbers be given at any non-zero length.
    v = glm::normalize(glm::quat(f[3], f[0], f[1], f[2]));
    return true;
  }
  // Any other shape is read as three Euler angles, so a list of five numbers is reported as
  // expecting three.
  if (!ReadFloats(j, f, 3, ctx)) return false;
  v = Transform::FromEuler({f[0], f[1], f[2]});
  return true;
}

// Writes Euler angles even for a rotation that was read from four numbers.
Json FieldCodec<glm::quat>::Write(const glm::quat& v, const GameObject*) {
  const glm::vec3 e = Transform::ToEuler(v);
  return Json::array({e.x, e.y, e.z});
}

namespace {

// Indexed by the value of CurveWrap in both directions, so the order here must follow the enum's.
constexpr const char* kWrapNames[] = {"clamp", "loop", "pingpong"};

bool ReadWrap(const Json& j, const char* side, CurveWrap& out, FieldReadContext& ctx) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    for (size_t i = 0; i < std::size(kWrapNames); ++i) {
      if (name == kWrapNames[i]) {
        out = static_cast<CurveWrap>(i);
        return true;
      }
    }
  }
  ctx.Error(std::string(side) + ": expects \"clamp\", \"loop\" or \"pingpong\"");
  return false;
}

bool ReadKey(const Json& j, size_t index, CurveKey& key, FieldReadContext& ctx) {
  // Tangents default to zero: [1, 5] becomes time 1, value 5 and two flat tangents.
  float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  if (!j.is_array() || (j.size() != 2 && j.size() != 4)) {
    ctx.Error("key " + std::to_string(index) +
              ": expects [time, value] or [time, value, inTangent, outTangent]");
    return false;
  }
  const int count = static_cast<int>(j.size());
  for (int i = 0; i < count; ++i) {
    json::Problem problem;
    if (!json::ReadValue(j[static_cast<size_t>(i)], f[i], problem)) {
      ctx.Error("key " + std::to_string(index) + " [" + std::to_string(i) + "] " + problem.what);
      return false;
    }
  }
  key = {f[0], f[1], f[2], f[3]};
  return true;
}

}  // namespace

bool FieldCodec<Curve>::Read(Curve& v, const Json& j, FieldReadContext& ctx) {
  if (!j.is_object()) return ctx.Error("expects a curve {\"keys\": [[time, value], ...]}"), false;
  // Keys and wraps collect in locals because members may come in any order and a later one may
  // still fail. A missing "keys" leaves the list empty, and missing wraps mean clamp.
  std::vector<CurveKey> keys;
  CurveWrap before = CurveWrap::Clamp, after = CurveWrap::Clamp;
  for (const auto& [name, value] : j.items()) {
    if (name == "keys") {
      if (!value.is_array()) return ctx.Error("keys: expects a list"), false;
      keys.resize(value.size());
      for (size_t i = 0; i < value.size(); ++i)
        if (!ReadKey(value[i], i, keys[i], ctx)) return false;
    } else if (name == "before") {
      if (!ReadWrap(value, "before", before, ctx)) return false;
    } else if (name == "after") {
      if (!ReadWrap(value, "after", after, ctx)) return false;
    } else {
      return ctx.Error("unknown curve key " + name), false;
    }
  }
  // Checked on the complete list, before the keys are moved into the curve; an empty string means
  // no problem.
  if (std::string problem = Curve::Problem(keys); !problem.empty())
    return ctx.Error(std::move(problem)), false;
  v = Curve(std::move(keys), before, after);
  return true;
}

Json FieldCodec<Curve>::Write(const Curve& v, const GameObject*) {
  Json keys = Json::array();
  // Tangents are written out even when zero, so a key read from two numbers comes back as four.
  for (const CurveKey& k : v.keys())
    keys.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
  return Json{{"keys", std::move(keys)},
              {"before", kWrapNames[static_cast<size_t>(v.before())]},
              {"after", kWrapNames[static_cast<size_t>(v.after())]}};
}

// Climbs from the target to the root, then joins the names in reverse, leaving the root's own name
// out: for Hand under Arm under the root the result is "Arm/Hand". The result is empty both for a
// null target and for the root itself. If the root is null or not an ancestor, the climb ends at
// the topmost object and its name comes first.
std::string PathFromRoot(const GameObject* root, const GameObject* target) {
  if (!target) return {};
  std::vector<const GameObject*> chain;
  for (const GameObject* o = target; o && o != root; o = o->GetParent()) chain.push_back(o);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->GetName();
  }
  return path;
}

}  // namespace engine

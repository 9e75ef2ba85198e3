#pragma once
// The one way the game reads JSON: content files, the save and the tables
// are all parsed by Parse() under one nesting limit and read into typed
// values by the same rules.
//
// Parsing. Parse() never throws. It refuses, with a reason:
//  - a text that nests lists and objects deeper than kMaxDepth, as soon as
//    the parser opens the level too many, so nothing deep is ever built and
//    no code that walks a document (reading, copying, printing) recurses far;
//  - a syntax error, trailing text, ill-formed UTF-8: "not valid JSON at
//    byte N";
//  - a number beyond the range of a double.
//
// Typed reading. ReadValue(json, out, problem) reads one value into one
// typed place and leaves `out` as it is when the value does not fit:
//  - bool: true or false;
//  - any other integral type: a number whose value is whole and lies within
//    the type's range, however it is spelt: 10, 10.0, 1e1 and -0 all read as
//    whole numbers. A fraction (10.5) or a number beyond the range is
//    refused: it is not a mistake of spelling but a value the field cannot
//    hold. Numbers are judged by the double they denote, as every JSON
//    reader does, so 10.000000000000000001 is 10;
//  - double: any number; float: any number within the range of a float;
//  - std::string: a text;
//  - an enumeration: any value of its underlying type;
//  - std::vector<T>: a list, each element read into a fresh T (so missing
//    keys of an element take T's defaults);
//  - std::array<T, N>: a list of exactly N entries;
//  - a record that describes its fields (below): an object. Missing keys
//    leave their fields as they are, unknown keys are ignored, and a known
//    key holding the wrong kind of value fails.
// On failure `problem` holds the path to the value that is wrong
// ("SMGInGameDatas[2].specification.damage") and what is wrong with it.
// Other types get readers as overloads of ReadValue in their own namespace,
// where the list readers find them.
//
// Records. A plain struct describes its fields once, by name, in
// declaration order, the way components do (Fields.h):
//
//   struct SoldierStat {
//     std::int32_t health = 0;
//     std::int32_t reloadSpeed = 0;
//     template <typename F> static void Describe(F& f) {
//       f.Add("health", &SoldierStat::health);
//       f.Add("reloadSpeed", &SoldierStat::reloadSpeed);
//     }
//   };
//
// and that description both reads it (ReadValue) and writes it (Write): an
// object with one key per field, in the order described; integers, bools
// and texts as themselves, enumerations as their integers, lists and arrays
// as arrays, records as objects. A float or double that is not finite
// (which JSON cannot hold) is written as 0, so that what is written can
// always be read again.

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::json;

namespace json {

// Far deeper than any file of the game (the deepest, a scene, nests 15
// levels) and shallow enough that walking a document never threatens the
// stack.
inline constexpr int kMaxDepth = 64;

// Parses one whole JSON text into `document`. False, with the reason in
// `error` (printable ASCII), when the text is refused; `document` is then
// left empty.
bool Parse(std::string_view text, Json& document, std::string& error);

// Parses a file that is one object holding a list under `key`
// ({"clips": [...]}) into `document`: the list, or nullptr with the reason
// in `error` (when given), "expects an object with a list \"clips\"" when
// the text is JSON of another shape.
const Json* ParseListFile(std::string_view text, std::string_view key, Json& document,
                          std::string* error);

// `text` with every byte outside printable ASCII replaced by '?', so that a
// message quoting input stays one clean log line.
std::string PrintableAscii(std::string_view text);

// The first problem found, with the path to it built up on the way out:
// "'SMGInGameDatas[2].specification.damage' is not a 32-bit integer".
struct Problem {
  std::string path;
  std::string what;
};

inline bool Fail(Problem& p, std::string what) {
  p.what = std::move(what);
  return false;
}

// Puts `key` (a field name) in front of the path found below it.
void PrefixKey(Problem& p, std::string_view key);
// Puts "[index]" in front of the path found below it.
void PrefixIndex(Problem& p, std::size_t index);

bool ReadValue(const Json& j, bool& out, Problem& p);
bool ReadValue(const Json& j, double& out, Problem& p);
bool ReadValue(const Json& j, float& out, Problem& p);
bool ReadValue(const Json& j, std::string& out, Problem& p);

namespace detail {

// The whole number `j` holds, when it holds one within [low, high].
bool WholeNumber(const Json& j, std::int64_t low, std::int64_t high, std::int64_t& out);
bool WholeNumber(const Json& j, std::uint64_t high, std::uint64_t& out);
// "is not a 32-bit integer", "is not a whole number from 0 to 255".
std::string NotAnInteger(bool isSigned, int bits, std::int64_t low, std::uint64_t high);

template <typename T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <typename S>
class RecordReader;

template <typename S>
concept Record = std::is_class_v<S> && requires(RecordReader<S>& r) {
  S::Describe(r);
};

}  // namespace detail

template <detail::Integer I>
bool ReadValue(const Json& j, I& out, Problem& p) {
  using Limits = std::numeric_limits<I>;
  bool ok = false;
  if constexpr (std::is_signed_v<I>) {
    std::int64_t v = 0;
    ok = detail::WholeNumber(j, Limits::min(), Limits::max(), v);
    if (ok) out = static_cast<I>(v);
  } else {
    std::uint64_t v = 0;
    ok = detail::WholeNumber(j, Limits::max(), v);
    if (ok) out = static_cast<I>(v);
  }
  if (ok) return true;
  return Fail(p, detail::NotAnInteger(std::is_signed_v<I>, Limits::digits + Limits::is_signed,
                                      static_cast<std::int64_t>(Limits::min()),
                                      static_cast<std::uint64_t>(Limits::max())));
}

template <typename E>
requires std::is_enum_v<E>
bool ReadValue(const Json& j, E& out, Problem& p) {
  std::underlying_type_t<E> v{};
  if (!ReadValue(j, v, p)) return false;
  out = static_cast<E>(v);
  return true;
}

// Reads `key` of `object` into `out` when the key is there.
template <typename T>
bool Field(const Json& object, std::string_view key, T& out, Problem& p) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (ReadValue(*it, out, p)) return true;
  PrefixKey(p, key);
  return false;
}

// Runs `fields` on a JSON object; `fields` reads each known key with Field().
template <typename Fields>
bool ReadObject(const Json& j, Problem& p, Fields&& fields) {
  if (!j.is_object()) return Fail(p, "is not an object");
  return std::forward<Fields>(fields)();
}

template <typename T>
bool ReadValue(const Json& j, std::vector<T>& out, Problem& p) {
  if (!j.is_array()) return Fail(p, "is not a list");
  std::vector<T> list;
  list.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    T item{};
    if (!ReadValue(j[i], item, p)) {
      PrefixIndex(p, i);
      return false;
    }
    list.push_back(std::move(item));
  }
  out = std::move(list);
  return true;
}

template <typename T, std::size_t N>
bool ReadValue(const Json& j, std::array<T, N>& out, Problem& p) {
  if (!j.is_array() || j.size() != N) {
    return Fail(p, "is not a list of " + std::to_string(N) +
                       (std::is_arithmetic_v<T> ? " numbers" : " entries"));
  }
  std::array<T, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!ReadValue(j[i], values[i], p)) {
      PrefixIndex(p, i);
      return false;
    }
  }
  out = std::move(values);
  return true;
}

namespace detail {

// Reads each described field of one record from one object.
template <typename S>
class RecordReader {
 public:
  RecordReader(const Json& object, S& record, Problem& problem)
      : object_(object), record_(record), problem_(problem) {}

  template <typename C, typename V>
  requires std::is_base_of_v<C, S>
  void Add(std::string_view name, V C::*member) {
    if (ok_) ok_ = Field(object_, name, static_cast<C&>(record_).*member, problem_);
  }
  bool Ok() const { return ok_; }

 private:
  const Json& object_;
  S& record_;
  Problem& problem_;
  bool ok_ = true;
};

}  // namespace detail

template <detail::Record S>
bool ReadValue(const Json& j, S& out, Problem& p) {
  if (!j.is_object()) return Fail(p, "is not an object");
  detail::RecordReader<S> reader(j, out, p);
  S::Describe(reader);
  return reader.Ok();
}

// ---- writing ----------------------------------------------------------------

// Objects keep their keys in the order written.
using Ordered = nlohmann::ordered_json;

template <typename T>
Ordered Write(const T& value);

namespace detail {

template <typename S>
class RecordWriter {
 public:
  RecordWriter(const S& record, Ordered& object) : record_(record), object_(object) {}

  template <typename C, typename V>
  requires std::is_base_of_v<C, S>
  void Add(std::string_view name, V C::*member) {
    object_[std::string(name)] = Write(static_cast<const C&>(record_).*member);
  }

 private:
  const S& record_;
  Ordered& object_;
};

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<std::vector<T>> : std::true_type {};
template <typename T, std::size_t N>
struct IsList<std::array<T, N>> : std::true_type {};

}  // namespace detail

template <typename T>
Ordered Write(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(value) ? value : T{0};
  } else if constexpr (std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (detail::IsList<T>::value) {
    Ordered list = Ordered::array();
    list.get_ref<Ordered::array_t&>().reserve(value.size());
    for (const auto& item : value) list.push_back(Write(item));
    return list;
  } else {
    static_assert(detail::Record<T>, "no JSON form for this type");
    Ordered object = Ordered::object();
    detail::RecordWriter<T> writer(value, object);
    T::Describe(writer);
    return object;
  }
}

}  // namespace json
}  // namespace engine

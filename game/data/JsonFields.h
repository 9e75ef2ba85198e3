#pragma once
// The field readers shared by the save file and the data tables: each reads
// one JSON value into one field, forgiving about what is missing and strict
// about what is there.
//
//  - Field(object, key, out, problem) leaves `out` as it is when the key is
//    missing, so a record's defaults stand;
//  - a value of the wrong JSON kind fails, and the failure names the path to
//    it ("SMGData[2].weaponLevelDatas[0].cardsRequired") and what is wrong;
//  - lists are read element by element into fresh records, so an element's
//    missing keys take the record's defaults too;
//  - an enumeration is read as any 32-bit integer.
//
// A reader for a record is an overload of ReadValue in this namespace; the
// list and array readers find it through the Problem argument, so the
// overloads for a file's own records may be declared in that file.

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/core/KeyValue.h"
#include "game/data/GameDataSave.h"

namespace game::json {

using In = nlohmann::json;

// The first problem found, with the path to it built up on the way out:
// "'SMGInGameDatas[2].specification.damage' is not a 32-bit integer".
struct Problem {
  std::string path;
  std::string what;
};

inline bool Fail(Problem& p, const char* what) {
  p.what = what;
  return false;
}

// Puts `key` (a field name) in front of the path found below it.
inline void PrefixKey(Problem& p, const char* key) {
  p.path.insert(0, p.path.empty() || p.path.front() == '[' ? key : std::string(key) + ".");
}

// Puts "[index]" in front of the path found below it.
inline void PrefixIndex(Problem& p, std::size_t index) {
  const std::string text = "[" + std::to_string(index) + "]";
  p.path.insert(0, p.path.empty() || p.path.front() == '[' ? text : text + ".");
}

bool ReadValue(const In& j, std::int32_t& out, Problem& p);
bool ReadValue(const In& j, bool& out, Problem& p);
bool ReadValue(const In& j, double& out, Problem& p);
// Any JSON number within the range of a float.
bool ReadValue(const In& j, float& out, Problem& p);
bool ReadValue(const In& j, std::string& out, Problem& p);

template <typename E>
requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, std::int32_t>
bool ReadValue(const In& j, E& out, Problem& p) {
  std::int32_t v = 0;
  if (!ReadValue(j, v, p)) return false;
  out = static_cast<E>(v);
  return true;
}

// The records that the save and the tables share.
bool ReadValue(const In& j, KeyValue& out, Problem& p);
bool ReadValue(const In& j, WeaponSpecifications& out, Problem& p);
bool ReadValue(const In& j, WeaponInGameData& out, Problem& p);
bool ReadValue(const In& j, SoldierStat& out, Problem& p);
bool ReadValue(const In& j, SoldierInGameData& out, Problem& p);

// Runs `fields` on a JSON object; `fields` reads each known key with Field().
template <typename Fields>
bool ReadObject(const In& j, Problem& p, Fields&& fields) {
  if (!j.is_object()) return Fail(p, "is not an object");
  return std::forward<Fields>(fields)();
}

// Reads `key` of `object` into `out` when the key is there.
template <typename T>
bool Field(const In& object, const char* key, T& out, Problem& p) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (ReadValue(*it, out, p)) return true;
  PrefixKey(p, key);
  return false;
}

template <typename T>
bool ReadValue(const In& j, std::vector<T>& out, Problem& p) {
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

// A fixed-size list of numbers: exactly N entries.
template <std::size_t N>
bool ReadValue(const In& j, std::array<std::int32_t, N>& out, Problem& p) {
  static const std::string kWrongSize = "is not a list of " + std::to_string(N) + " numbers";
  if (!j.is_array() || j.size() != N) return Fail(p, kWrongSize.c_str());
  std::array<std::int32_t, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!ReadValue(j[i], values[i], p)) {
      p.path.insert(0, "[" + std::to_string(i) + "]");
      return false;
    }
  }
  out = values;
  return true;
}

// A fixed-size list of records: exactly N entries, each read into a fresh
// record.
template <typename T, std::size_t N>
requires std::is_class_v<T>
bool ReadValue(const In& j, std::array<T, N>& out, Problem& p) {
  static const std::string kWrongSize = "is not a list of " + std::to_string(N) + " entries";
  if (!j.is_array() || j.size() != N) return Fail(p, kWrongSize.c_str());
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

// True when no list or object in `text` opens more than `limit` levels deep.
// Brackets inside strings do not count. Run before the parser so that a
// hostile file cannot make it build (and later tear down) a deep tree.
bool NestingWithin(std::string_view text, int limit);

// `text` with every byte outside printable ASCII replaced by '?', so that a
// message quoting input stays one clean log line.
std::string PrintableAscii(std::string_view text);

// Parses one whole JSON text without throwing: nesting deeper than
// `maxDepth`, a syntax error, a number beyond a double or ill-formed UTF-8
// give false and a reason in `error`.
bool ParseDocument(std::string_view text, int maxDepth, In& document, std::string& error);

}  // namespace game::json

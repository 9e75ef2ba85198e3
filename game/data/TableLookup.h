#pragma once
// The fill-on-first-use and position rules shared by the table caches
// (DataTableCache, BattlePassTables).

#include <cassert>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/DataTableJson.h"

namespace game::table_lookup {

// Parses `resource` into `cache` when the cache is empty; true when the cache
// then holds entries. A missing or unreadable table has been logged by the
// loader; a table without entries is logged here.
template <typename T>
bool EnsureList(std::vector<T>& cache, std::string_view resource) {
  if (!cache.empty()) return true;
  std::optional<std::vector<T>> table = DataTableJson::LoadTable<std::vector<T>>(resource);
  if (!table) return false;
  cache = std::move(*table);
  if (cache.empty()) engine::Log::Error("Data table is empty: {}", resource);
  return !cache.empty();
}

// The same for a table whose root is an object holding the list in `member`.
template <typename Table, typename T>
bool EnsureList(std::vector<T>& cache, std::string_view resource, std::vector<T> Table::*member) {
  if (!cache.empty()) return true;
  std::optional<Table> table = DataTableJson::LoadTable<Table>(resource);
  if (!table) return false;
  cache = std::move((*table).*member);
  if (cache.empty()) engine::Log::Error("Data table is empty: {}", resource);
  return !cache.empty();
}

// Entry `index` of a loaded list. A position outside it is the caller's
// mistake: logged, an assertion in debug builds, nothing in release builds.
template <typename T>
const T* At(const std::vector<T>& list, std::int32_t index, std::string_view resource) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    engine::Log::Error("Data table position out of range: {}[{}]", resource, index);
    assert(!"data table position out of range");
    return nullptr;
  }
  return &list[static_cast<std::size_t>(index)];
}

}  // namespace game::table_lookup

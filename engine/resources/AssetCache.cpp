/*
 * Keeps a list of clear callbacks under ids that count up from 1 and are never reused, and runs
 * them all, in the order they were registered, on request.
 */
#include "engine/resources/AssetCache.h"

#include <algorithm>
#include <utility>

namespace engine {

int AssetCache::Register(std::function<void()> clear) {
  const int id = nextId_++;
  entries_.push_back({id, std::move(clear)});
  return id;
}

void AssetCache::Unregister(int id) {
  std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

int AssetCache::ClearAll() {
  // Copy: a cache may unregister itself while clearing.
  const auto entries = entries_;
  for (const auto& e : entries) e.clear();
  return static_cast<int>(entries.size());
}

}  // namespace engine

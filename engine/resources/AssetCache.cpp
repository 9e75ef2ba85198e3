#include "engine/resources/AssetCache.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {
struct Entry {
  int id;
  std::function<void()> clear;
};
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}
int& NextId() {
  static int next = 1;
  return next;
}
}  // namespace

int AssetCache::Register(std::function<void()> clear) {
  const int id = NextId()++;
  Entries().push_back({id, std::move(clear)});
  return id;
}

void AssetCache::Unregister(int id) {
  std::erase_if(Entries(), [id](const Entry& e) { return e.id == id; });
}

int AssetCache::ClearAll() {
  // Copy: a cache may unregister itself while clearing.
  const auto entries = Entries();
  for (const auto& e : entries) e.clear();
  return static_cast<int>(entries.size());
}

}  // namespace engine

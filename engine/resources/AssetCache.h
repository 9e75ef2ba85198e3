#pragma once
// Caches of loaded assets register with their world's AssetCache so that one
// call can empty them all (a reset of the player's data drops everything
// loaded on its behalf).

#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class AssetCache final : public WorldService {
 public:
  explicit AssetCache(World&) {}

  // Returns an id for Unregister.
  int Register(std::function<void()> clear);
  void Unregister(int id);
  // Empties every registered cache; returns how many there were.
  int ClearAll();

 private:
  struct Entry {
    int id;
    std::function<void()> clear;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
};

}  // namespace engine

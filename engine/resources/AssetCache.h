#pragma once
// Caches of loaded assets register here so that one call can empty them all
// (a reset of the player's data drops everything loaded on its behalf).

#include <functional>

namespace engine {

class AssetCache {
 public:
  // Returns an id for Unregister.
  static int Register(std::function<void()> clear);
  static void Unregister(int id);
  // Empties every registered cache; returns how many there were.
  static int ClearAll();
};

}  // namespace engine

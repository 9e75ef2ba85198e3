#pragma once
// A world of the test's own, current on the test's thread while it lives:
// for tests of code that reads the current world's clock, content, layer
// names or settings without a component at hand.

#include <filesystem>
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/TextAssets.h"

namespace testing_support {

class CurrentWorld {
 public:
  CurrentWorld() : scope_(world_) {}
  // Reads its content from `contentRoot`.
  explicit CurrentWorld(const std::filesystem::path& contentRoot) : CurrentWorld() {
    world_.Service<engine::ContentFolder>().SetRoot(contentRoot);
  }
  CurrentWorld(const CurrentWorld&) = delete;
  CurrentWorld& operator=(const CurrentWorld&) = delete;

  engine::World& operator*() { return world_; }
  engine::World* operator->() { return &world_; }

 private:
  engine::World world_{std::make_unique<engine::VirtualClock>()};
  engine::World::Scope scope_;
};

}  // namespace testing_support

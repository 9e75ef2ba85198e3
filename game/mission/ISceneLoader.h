#pragma once
// What the rest of the game asks of the scene controller. The controller
// registers itself as its world's loader; the save's start-up goes through it.

#include <string_view>

#include "engine/core/World.h"

namespace game {

class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;
  virtual void LoadScene(std::string_view sceneName, std::string_view keyInfo,
                         bool allowLoadingDeactivation, bool currentAddressable) = 0;

  // The loader of the current world (engine::World::Current), or of `world`.
  static ISceneLoader* Current() { return Of(engine::World::Current()); }
  static ISceneLoader* Of(const engine::World* world) {
    const Slot* slot = world ? world->FindService<Slot>() : nullptr;
    return slot ? slot->loader : nullptr;
  }
  // The loader must unregister (nullptr) before it goes away.
  static void SetCurrent(engine::World& world, ISceneLoader* loader) {
    world.Service<Slot>().loader = loader;
  }

 private:
  struct Slot final : engine::WorldService {
    explicit Slot(engine::World&) {}
    ISceneLoader* loader = nullptr;
  };
};

}  // namespace game

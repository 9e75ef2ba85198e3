#pragma once
// Where the win chain opens the weapon-unlock panel: the armory's panel
// plugs its opener into the world's slot; while nothing is plugged in the
// step completes at once, so the chain goes on.

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/GameDataSave.h"

namespace game {

struct UnlockWeaponRequest {
  std::shared_ptr<const engine::Sprite> icon;  // "Icon_" + ID, or null when it did not load
  std::int32_t currentProcess = 0;             // per cent shown first
  std::int32_t targetProcess = 0;              // per cent counted to
  bool isFree = false;
  WeaponInGameData data;
};

using UnlockWeaponOpener =
    std::function<void(const UnlockWeaponRequest& request, std::function<void()> onComplete)>;

struct UnlockWeaponSeam final : engine::WorldService {
  explicit UnlockWeaponSeam(engine::World&) {}
  UnlockWeaponOpener opener;
};

// Plugs (or, with an empty opener, unplugs) the panel that shows unlock
// progress in `world`.
void SetUnlockWeaponOpener(engine::World& world, UnlockWeaponOpener opener);

// Shows `request` and runs `onComplete` when the panel is done: at once
// while no panel is plugged in.
void OpenUnlockWeaponPanel(engine::World& world, const UnlockWeaponRequest& request,
                           std::function<void()> onComplete);

}  // namespace game

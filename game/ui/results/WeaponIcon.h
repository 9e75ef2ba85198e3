#pragma once
// The picture of a weapon, "Icon_" + its ID in the atlas "Weapon_Icon",
// loaded the way downloadable atlases arrive.

#include <functional>
#include <memory>
#include <string_view>

#include "engine/ui/SpriteAtlas.h"

namespace engine {
class World;
}

namespace game {

inline constexpr std::string_view kWeaponIconAtlas = "Weapon_Icon";

// Runs `onLoaded` on a later frame with the picture, or with null when the
// atlas or the picture is missing.
void LoadWeaponIcon(engine::World& world, std::string_view weaponId,
                    std::function<void(std::shared_ptr<const engine::Sprite>)> onLoaded);

}  // namespace game

/*
 * Loads the weapon atlas and picks one picture from it, copying the ID into the callback because
 * the view may not outlive the load, and reporting failure as null so that waiting callers can go
 * on.
 */
#include "game/ui/results/WeaponIcon.h"

#include <string>
#include <utility>

#include "engine/core/World.h"

namespace game {

void LoadWeaponIcon(engine::World& world, std::string_view weaponId,
                    std::function<void(std::shared_ptr<const engine::Sprite>)> onLoaded) {
  const auto load = world.Service<engine::SpriteAtlases>().LoadAsync(kWeaponIconAtlas);
  load.operation.OnCompleted([result = load.result, name = "Icon_" + std::string(weaponId),
                              onLoaded = std::move(onLoaded)](const engine::AsyncOperation& op) {
    std::shared_ptr<const engine::Sprite> icon;
    if (op.Succeeded() && *result) icon = (*result)->Get(name);
    if (onLoaded) onLoaded(std::move(icon));
  });
}

}  // namespace game

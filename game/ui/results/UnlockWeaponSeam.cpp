/*
 * Keeps the opener in a world service and forwards unlock requests to it; a world without the
 * service is treated like an empty opener, so onComplete still runs.
 */
#include "game/ui/results/UnlockWeaponSeam.h"

#include <utility>

namespace game {

void SetUnlockWeaponOpener(engine::World& world, UnlockWeaponOpener opener) {
  world.Service<UnlockWeaponSeam>().opener = std::move(opener);
}

void OpenUnlockWeaponPanel(engine::World& world, const UnlockWeaponRequest& request,
                           std::function<void()> onComplete) {
  const UnlockWeaponSeam* seam = world.FindService<UnlockWeaponSeam>();
  if (!seam || !seam->opener) {
    if (onComplete) onComplete();
    return;
  }
  seam->opener(request, std::move(onComplete));
}

}  // namespace game

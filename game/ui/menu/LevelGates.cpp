/*
 * Compares the player's level with levelRequire at start and switches the owning object off
 * accordingly. At exactly the required level the overlay goes and the feature stays.
 */
#include "game/ui/menu/LevelGates.h"

#include "engine/core/GameObject.h"
#include "game/data/DataController.h"

namespace game {

std::int32_t PlayerLevel() {
  const DataController* data = DataController::Instance();
  return data ? data->Level() : 0;
}

void AutoDeactiveWithLevel::OnStart() {
  const std::int32_t level = PlayerLevel();
  if (level >= levelRequire) {
    GetGameObject().SetActive(false);
    return;
  }
  if (LocalizedArgumentText* label = localizeStringEvent.Get()) {
    // Level 5 with levelRequire 8 puts 3 on the label.
    label->SetArgument(levelRequire - level);
    label->RefreshString();
  }
}

void AutoUnlockWithLevel::OnStart() {
  if (PlayerLevel() < levelRequire) GetGameObject().SetActive(false);
}

}  // namespace game

/*
 * Keeps the vibration choice in PlayerPrefs and mirrors it in canVibrate, which Play checks before
 * reaching the haptics service; a preference written directly goes unnoticed until
 * LoadVibrationSettings runs again.
 */
#include "game/ui/VibrationController.h"

#include "engine/core/World.h"
#include "engine/services/OutsideServices.h"
#include "game/core/PlayerPrefs.h"

namespace game {

bool VibrationController::VIBRATION() {
  return PlayerPrefs::GetInt(kVibrationKey, 1) == 1;
}

void VibrationController::SetVIBRATION(bool on) {
  PlayerPrefs::SetInt(kVibrationKey, on ? 1 : 0);
  canVibrate = on;
}

void VibrationController::LoadVibrationSettings() {
  canVibrate = VIBRATION();
}

void VibrationController::Play(engine::HapticStrength strength) {
  if (!canVibrate) return;
  GetWorld().Service<engine::OutsideServices>().GetHaptics().Play(strength);
}

}  // namespace game

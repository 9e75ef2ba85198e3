#pragma once
// Haptic taps of three strengths, behind the vibration setting
// ("vibration", integer preference, 1 = on, absent = on).

#include <string_view>

#include "engine/services/Haptics.h"
#include "game/core/Singleton.h"

namespace game {

class VibrationController : public Singleton<VibrationController> {
  ENGINE_COMPONENT(VibrationController)

  static constexpr std::string_view kVibrationKey = "vibration";

  // Mirror of the setting.
  bool canVibrate = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("canVibrate", &VibrationController::canVibrate);
  }

  // "vibration" is 1. Writing stores the value and sets `canVibrate`.
  static bool VIBRATION();
  void SetVIBRATION(bool on);
  void LoadVibrationSettings();
  void ToggleVibration(bool canVibration) { SetVIBRATION(canVibration); }

  // Button presses and the armory's upgrade effect.
  void PlayLight() { Play(engine::HapticStrength::Light); }
  // Fuel-barrel hits and gas-barrel explosions.
  void PlayMedium() { Play(engine::HapticStrength::Medium); }
  void PlayHeavy() { Play(engine::HapticStrength::Heavy); }

 protected:
  void OnRegistration() override { LoadVibrationSettings(); }
  void OnStart() override { LoadVibrationSettings(); }

 private:
  void Play(engine::HapticStrength strength);
};

}  // namespace game

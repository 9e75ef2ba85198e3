#pragma once
// Makes the game's service components (sound, haptics, localisation,
// analytics) and the engine's audio source known by name to templates.

namespace game {

// AudioSource, AudioController, VibrationController, LocalizationManager
// and AnalyticsServiceController.
void RegisterGameServiceComponents();

}  // namespace game

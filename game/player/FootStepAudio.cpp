/*
 * Filters animation events by name and turns a matching one into a random clip on the mission's
 * audio player.
 */
#include "game/player/FootStepAudio.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

void FootStepAudio::TriggerFootStep() {
  IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get();
  if (!audio || audioClips.empty()) return;
  // The index relies on an excluded upper bound: three clips give 0 to 2.
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(audioClips.size()));
  audio->PlaySfx(audioClips[static_cast<std::size_t>(pick)], kVolume);
}

void FootStepAudio::OnAnimationEvent(std::string_view name, const engine::AnimationEvent&) {
  if (name == "TriggerFootStep") TriggerFootStep();
}

}  // namespace game

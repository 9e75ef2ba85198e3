#pragma once
// The player's footsteps: the walk and run clips of his model carry the
// animation event "TriggerFootStep", and each plays one of `audioClips`
// (sound names of the audio catalogue) at half volume. Sits on the model's
// root next to its Animator, where the events arrive.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"

namespace game {

class FootStepAudio : public engine::Component, public engine::AnimationEventReceiver {
  ENGINE_COMPONENT(FootStepAudio)

  static constexpr float kVolume = 0.5f;

  std::vector<std::string> audioClips;

  template <typename F>
  static void Describe(F& f) {
    f.Add("audioClips", &FootStepAudio::audioClips);
  }

  // One clip drawn from the world's random numbers; nothing without clips
  // or without the audio controller.
  void TriggerFootStep();

  void OnAnimationEvent(std::string_view name, const engine::AnimationEvent& event) override;
};

}  // namespace game

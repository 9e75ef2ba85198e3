#pragma once
// Small sound makers for interface objects.
//
// AutoPlaySFX plays its clip once on its source when it first runs, if
// sound effects are on. SfxSource plays one of its clips, chosen at random,
// each time it is enabled with playOnAwake set, whatever the sound setting
// (its clips are the ones that must always be heard).

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class AutoPlaySFX final : public engine::Component {
  ENGINE_COMPONENT(AutoPlaySFX)

  engine::AudioClip clip;
  // This object's own source when none is given.
  engine::Handle<engine::AudioSource> audioSource;

  template <typename F>
  static void Describe(F& f) {
    f.Add("clip", &AutoPlaySFX::clip);
    f.Add("audioSource", &AutoPlaySFX::audioSource);
  }

 protected:
  void OnStart() override;
};

class SfxSource final : public engine::Component {
  ENGINE_COMPONENT(SfxSource)

  bool playOnAwake = true;
  std::vector<engine::AudioClip> clips;
  // This object's own source when none is given.
  engine::Handle<engine::AudioSource> audioSource;

  template <typename F>
  static void Describe(F& f) {
    f.Add("playOnAwake", &SfxSource::playOnAwake);
    f.Add("clips", &SfxSource::clips);
    f.Add("audioSource", &SfxSource::audioSource);
  }

 protected:
  void OnEnable() override;
};

}  // namespace game

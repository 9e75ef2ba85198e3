#pragma once
// A component that plays sounds from its object: one clip of its own (Play,
// Stop, optionally looping, optionally on every enable) and any number of
// one-shots over it (PlayOneShot). Changing `volume` affects the clip while
// it sounds (a fade is a tween of `volume`); a one-shot keeps the volume it
// started with, so a quiet effect played next does not turn down a loud one
// still sounding. `mute` and the channel's volume and mute affect both. A
// source plays only while it is active and enabled; disabling it silences
// it. Copies start silent.

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;

class AudioSource final : public Component {
  ENGINE_COMPONENT(AudioSource)
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  AudioClip clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  AudioChannel channel = AudioChannel::Sfx;

  template <typename F>
  static void Describe(F& f) {
    f.Add("clip", &AudioSource::clip);
    f.Add("volume", &AudioSource::volume);
    f.Add("loop", &AudioSource::loop);
    f.Add("mute", &AudioSource::mute);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
    f.Add("channel", &AudioSource::channel);
  }

  // Plays `clip` from its start, ending the clip's earlier play. Nothing
  // when there is no clip or the source is not active and enabled.
  void Play();
  // Ends the clip and every one-shot.
  void Stop();
  // The clip or a one-shot sounds.
  bool IsPlaying() const;
  // The source's own clip sounds.
  bool IsClipPlaying() const;
  // Plays `sound` once over whatever plays, at `volume` times volumeScale.
  void PlayOneShot(const AudioClip& sound, float volumeScale = 1.0f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;
  struct Voice {
    VoiceId id = kNoVoice;
    float level = 1.0f;    // before mute and channel: a one-shot's fixed volume
    float applied = 0.0f;  // the volume the backend was last given
  };
  float ClipLevel() const;
  float Target(const Audio& audio, float level) const;
  VoiceId StartVoice(Audio& audio, const AudioClip& sound, float level, bool looping);
  // Brings volumes up to date and forgets voices that have ended.
  void Sync(Audio& audio, double now);
  void Silence(Audio& audio);

  Voice main_;
  std::vector<Voice> oneShots_;
  bool registered_ = false;
};

}  // namespace engine

#pragma once
// What the audio service asks of whatever makes the sound: start a voice,
// change its volume, stop it, tell whether it still sounds. The service does
// the mixing arithmetic (source volume, channel volume, mutes) and hands the
// backend the final volume. The silent backend (SilentAudioBackend.h) serves
// headless runs and tests; a mixer library can take its place behind the
// same calls.

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

// The two mixer channels, each with its own volume and mute.
enum class AudioChannel : std::int32_t { Sfx = 0, Music = 1 };

using VoiceId = std::uint32_t;  // 0 is no voice
constexpr VoiceId kNoVoice = 0;

struct VoiceStart {
  AudioClip clip;  // resolved against the catalogue
  float volume = 1.0f;
  bool loop = false;
  AudioChannel channel = AudioChannel::Sfx;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `now` is the world's real time in seconds, the clock every voice runs on.
  virtual VoiceId Start(const VoiceStart& voice, double now) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // False once the voice has ended, been stopped, or never existed.
  virtual bool IsPlaying(VoiceId voice, double now) const = 0;
  // Called once a frame after the service's bookkeeping.
  virtual void Update(double /*now*/) {}
};

}  // namespace engine

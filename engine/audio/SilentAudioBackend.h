#pragma once
// The backend of headless runs: no sound, but a record of what would have
// been heard. Each started voice is kept as a played sound (clip, volume,
// channel, loop, start time) and, when a trace is on, written to it as
// "sound" with the clip's name and volume. A voice sounds for its clip's
// length from its start (looping voices until stopped).
//
// The record keeps the latest `capacity` sounds, so a long headless run does
// not grow without end; PlayedCount() counts them all.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct PlayedSound {
  AudioClip clip;
  float volume = 1.0f;
  AudioChannel channel = AudioChannel::Sfx;
  bool loop = false;
  double time = 0.0;  // the world's real time at the start
  const std::string& name() const { return clip.name(); }
};

class SilentAudioBackend final : public AudioBackend {
 public:
  explicit SilentAudioBackend(std::size_t capacity = 4096);

  VoiceId Start(const VoiceStart& voice, double now) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice, double now) const override;
  void Update(double now) override { lastNow_ = now; }

  // The kept record, oldest first.
  const std::vector<PlayedSound>& Played() const { return played_; }
  std::uint64_t PlayedCount() const { return playedCount_; }
  void ClearPlayed() { played_.clear(); }
  // The volume a voice sounds at now (0 for one that has ended).
  float VolumeOf(VoiceId voice) const;
  // The volume of the latest started voice of that clip that still sounds,
  // or 0 when none does.
  float SoundingVolume(std::string_view clipName) const;
  int SoundingCount(double now) const;

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    AudioClip clip;
    double start = 0.0;
    float volume = 1.0f;
    bool loop = false;
    bool stopped = true;
  };
  bool Sounds(const Voice& v, double now) const;
  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;

  std::size_t capacity_;
  std::vector<PlayedSound> played_;
  std::uint64_t playedCount_ = 0;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  double lastNow_ = 0.0;
};

}  // namespace engine

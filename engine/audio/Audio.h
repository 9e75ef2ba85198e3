#pragma once
// The world's audio: the clip catalogue, the two mixer channels (music and
// effects, each with a volume and a mute), the backend that makes the sound,
// and the sources (AudioSource.h) that play through it.
//
// A voice's volume is its source's volume (times the one-shot's scale) times
// its channel's volume, or 0 while the source or the channel is muted. The
// service applies changes to every sounding voice once a frame, in the
// render phase, so a tween of a source's volume is heard the frame it runs.
// Voices run on the world's real time: slow motion does not slow sound.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/core/World.h"

namespace engine {

class AudioSource;
class SilentAudioBackend;

class Audio final : public WorldService {
 public:
  explicit Audio(World& world);
  ~Audio() override;

  // The backend every voice goes to: the silent one until another is given.
  // Voices of the old backend end with it.
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }
  // The silent backend and its record, or nullptr while another one plays.
  SilentAudioBackend* Silent() { return silent_; }

  // The catalogue: read from AudioCatalogue::kDefaultPath on first use
  // unless one was set.
  const AudioCatalogue& Catalogue();
  void SetCatalogue(AudioCatalogue catalogue);
  AudioClip FindClip(std::string_view name) { return Catalogue().Find(name); }
  // The catalogue's clip of the same name, or none (after one log line per
  // name) when the catalogue does not hold it.
  AudioClip Resolve(const AudioClip& clip);

  // Channel volumes are clamped to 0..1; both start at 1, unmuted.
  void SetChannelVolume(AudioChannel channel, float volume);
  float ChannelVolume(AudioChannel channel) const { return Slot(channel).volume; }
  void SetChannelMuted(AudioChannel channel, bool muted);
  bool IsChannelMuted(AudioChannel channel) const { return Slot(channel).muted; }
  // The final gain of a channel: its volume, or 0 while muted.
  float ChannelGain(AudioChannel channel) const;

  // The world's real time in seconds.
  double Now() const;

 private:
  friend class AudioSource;
  struct ChannelState {
    float volume = 1.0f;
    bool muted = false;
  };
  const ChannelState& Slot(AudioChannel c) const { return channels_[c == AudioChannel::Music]; }
  ChannelState& Slot(AudioChannel c) { return channels_[c == AudioChannel::Music]; }
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Step();

  World* world_;
  int hook_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  SilentAudioBackend* silent_ = nullptr;
  bool catalogueLoaded_ = false;
  AudioCatalogue catalogue_;
  ChannelState channels_[2];
  std::vector<AudioSource*> sources_;
  std::set<std::string, std::less<>> unknownLogged_;
};

}  // namespace engine

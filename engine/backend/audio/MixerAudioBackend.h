#pragma once
// The audio backend that makes sound: SDL_mixer on the system's sound
// device. Music voices play on two channels of their own, effects on the
// rest (thirty of them; when every one sounds, the oldest effect gives way).
// Music fades in over a third of a second when it starts and out over half
// a second when stopped, so tracks never click in or cut off; effects stop
// at once (with a few milliseconds of fade against clicks).
//
// A clip's file is read once and kept: "Sfx/SMG_Shot_1.ogg" is looked for
// under the content's Audio folder as named, then as the generated sound
// Audio/Generated/Sfx/SMG_Shot_1.wav. A clip whose file is found nowhere
// plays nothing, after one log line.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioBackend final : public AudioBackend {
 public:
  static constexpr int kChannels = 32;
  static constexpr int kMusicChannels = 2;
  static constexpr int kMusicFadeInMs = 330;
  static constexpr int kMusicFadeOutMs = 500;
  static constexpr int kEffectFadeOutMs = 8;

  // Opens the sound device; nothing, with the reason, when there is none.
  static std::unique_ptr<MixerAudioBackend> Open(std::string& error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  VoiceId Start(const VoiceStart& voice, double now) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice, double now) const override;

  // The file a clip's name in the catalogue plays, or nothing.
  static std::optional<std::string> FileFor(std::string_view catalogueFile);

 private:
  MixerAudioBackend() = default;
  struct Channel {
    VoiceId voice = kNoVoice;
    bool stopped = true;
  };
  Mix_Chunk* Load(const AudioClip& clip);
  int ChannelOf(VoiceId voice) const;
  int FreeEffectChannel() const;

  std::array<Channel, kChannels> channels_{};
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_map<std::string, bool> missingLogged_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine

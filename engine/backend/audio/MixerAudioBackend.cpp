/*
 * Plays the engine's voices on SDL_mixer channels. Start loads a clip through a cache, picks a
 * channel by kind, music or effect, and returns an id made of a serial number and that channel.
 * The other calls turn the id back into a channel with ChannelOf and do nothing once a newer voice
 * has taken it over. The channel table and the mixer's own playing state together decide whether a
 * voice still counts as playing.
 */
#include "engine/backend/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"

namespace engine {

namespace {

// Scales 0..1 to the mixer's whole steps, of which there are 128: 0.5 gives 64, and 0.3 gives
// 38.4, rounded to 38. Values outside the range are clamped first.
int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// A voice id carries its channel in the low byte, so finding it is free;
// the rest counts up so that an old id never matches a channel's new voice.
VoiceId MakeVoice(VoiceId serial, int channel) {
  // Serial 5 on channel 3 gives 0x503. The low byte has room for 256 channels, so kChannels must
  // not exceed that.
  return (serial << 8) | static_cast<VoiceId>(channel);
}

}  // namespace

// Each failure undoes what succeeded before it, so the destructor's closing calls match exactly
// one successful Open.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no sound device: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("the sound device cannot open: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // Music keeps the first channels; effects share the others.
  Mix_ReserveChannels(kMusicChannels);
  return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
  // Channels fall silent before their chunks are freed, because the mixer reads a chunk's memory
  // while it plays.
  Mix_HaltChannel(-1);
  for (auto& [file, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Absolute names and names with a ".." part give nothing, which keeps the lookup under the Audio
// folder. Whole parts are compared, so a name like "a..b.ogg" still passes.
std::optional<std::string> MixerAudioBackend::FileFor(std::string_view catalogueFile) {
  if (catalogueFile.empty()) return std::nullopt;
  const std::filesystem::path relative(catalogueFile);
  if (relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative)
    if (part == "..") return std::nullopt;
  const std::filesystem::path folder = TextAssets::Root() / "Audio";
  // With an error code the file checks do not throw; a path that cannot be examined counts as not
  // found.
  std::error_code ec;
  const std::filesystem::path named = folder / relative;
  if (std::filesystem::is_regular_file(named, ec)) return named.string();
  std::filesystem::path generated = folder / "Generated" / relative;
  generated.replace_extension(".wav");
  if (std::filesystem::is_regular_file(generated, ec)) return generated.string();
  return std::nullopt;
}

// The cache keeps failures too, as null, so a missing or unreadable file is not tried again. Clips
// that name the same file share one chunk, which the cache owns.
Mix_Chunk* MixerAudioBackend::Load(const AudioClip& clip) {
  if (auto it = chunks_.find(clip.file()); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (const auto file = FileFor(clip.file())) {
    chunk = Mix_LoadWAV(file->c_str());
    if (!chunk) Log::Warning("Sound {} unreadable: {}", clip.name(), Mix_GetError());
  } else if (!missingLogged_[clip.name()]) {
    missingLogged_[clip.name()] = true;
    Log::Warning("Sound {} has no file: {}", clip.name(), clip.file());
  }
  chunks_[clip.file()] = chunk;
  return chunk;
}

int MixerAudioBackend::FreeEffectChannel() const {
  // A silent channel, else the one whose voice started first (ids count up).
  int oldest = -1;
  // The shift drops the channel byte so that serials alone are compared: 0x503 is older than
  // 0x602, since 5 comes before 6.
  for (int c = kMusicChannels; c < kChannels; ++c) {
    if (!Mix_Playing(c)) return c;
    if (oldest < 0 || (channels_[static_cast<size_t>(c)].voice >> 8) <
                          (channels_[static_cast<size_t>(oldest)].voice >> 8))
      oldest = c;
  }
  return oldest;
}

// The channel bound is tested before the table is read. An id stays valid here after its sound has
// ended, until another voice starts on the channel.
int MixerAudioBackend::ChannelOf(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  const int channel = static_cast<int>(voice & 0xFFu);
  if (channel >= kChannels || channels_[static_cast<size_t>(channel)].voice != voice) return -1;
  return channel;
}

VoiceId MixerAudioBackend::Start(const VoiceStart& voice, double /*now*/) {
  Mix_Chunk* chunk = Load(voice.clip);
  if (!chunk) return kNoVoice;
  int channel = -1;
  if (voice.channel == AudioChannel::Music) {
    for (int c = 0; c < kMusicChannels && channel < 0; ++c)
      if (!Mix_Playing(c)) channel = c;
    if (channel < 0) channel = 0;  // a third track replaces the first
  } else {
    channel = FreeEffectChannel();
  }
  if (channel < 0) return kNoVoice;
  Mix_HaltChannel(channel);
  // Set before playing, because a fade-in climbs to the volume the channel has at that moment.
  Mix_Volume(channel, MixVolume(voice.volume));
  // For the mixer -1 repeats without end and 0 plays once.
  const int loops = voice.loop ? -1 : 0;
  const int played = voice.channel == AudioChannel::Music
                         ? Mix_FadeInChannel(channel, chunk, loops, kMusicFadeInMs)
                         : Mix_PlayChannel(channel, chunk, loops);
  if (played < 0) return kNoVoice;
  const VoiceId id = MakeVoice(nextVoice_++, channel);
  // Serials stay within 24 bits, so that an id shifted by 8 still fits in 32.
  if (nextVoice_ > 0xFFFFFFu) nextVoice_ = 1;
  channels_[static_cast<size_t>(channel)] = {id, false};
  return id;
}

// A stopped voice is fading out, and a late volume change must not disturb that.
void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel >= 0 && !channels_[static_cast<size_t>(channel)].stopped)
    Mix_Volume(channel, MixVolume(volume));
}

void MixerAudioBackend::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  auto& c = channels_[static_cast<size_t>(channel)];
  if (c.stopped) return;
  // Set at once, so IsPlaying says no while the fade is still heard and a second Stop does not ask
  // for another fade. The mixer still reports the channel as playing, so it is not picked as a
  // silent one until the fade ends.
  c.stopped = true;
  Mix_FadeOutChannel(channel, channel < kMusicChannels ? kMusicFadeOutMs : kEffectFadeOutMs);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice, double /*now*/) const {
  const int channel = ChannelOf(voice);
  return channel >= 0 && !channels_[static_cast<size_t>(channel)].stopped && Mix_Playing(channel);
}

}  // namespace engine

/*
 * Starts, follows and ends one source's voices through the audio service. Enabling registers the
 * source and disabling silences and removes it; between the two, registered_ tells the other
 * methods that the service may be used. A voice stores its level before mute and channel gain, so
 * Sync can work out the final volume afresh each frame, send it on if it changed and drop voices
 * that have ended.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace engine {

// Copies the settings only. The voices and registered_ keep their defaults, because two sources
// holding the same voice id could stop or change each other's sound.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      channel(other.channel) {}

void AudioSource::OnEnable() {
  Audio& audio = GetWorld().Service<Audio>();
  audio.Add(*this);
  // Must precede Play, which does nothing on an unregistered source.
  registered_ = true;
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  if (!registered_) return;
  Audio& audio = GetWorld().Service<Audio>();
  Silence(audio);
  audio.Remove(*this);
  registered_ = false;
}

void AudioSource::Play() {
  if (!registered_ || !IsActiveAndEnabled() || !clip) return;
  Audio& audio = GetWorld().Service<Audio>();
  // The earlier voice ends before the clip is looked up, so a clip the catalogue lacks still cuts
  // off the old sound and leaves the source with no voice.
  if (main_.id != kNoVoice) audio.Backend().Stop(main_.id);
  main_ = {};
  const AudioClip resolved = audio.Resolve(clip);
  if (!resolved) return;
  main_.level = ClipLevel();
  main_.id = StartVoice(audio, resolved, main_.level, loop);
  // Matches the volume StartVoice just sent, so the next Sync calls the backend only if something
  // has changed since.
  main_.applied = Target(audio, main_.level);
}

void AudioSource::Stop() {
  if (!registered_) return;
  Silence(GetWorld().Service<Audio>());
}

bool AudioSource::IsClipPlaying() const {
  if (!registered_ || main_.id == kNoVoice) return false;
  Audio& audio = GetWorld().Service<Audio>();
  return audio.Backend().IsPlaying(main_.id, audio.Now());
}

bool AudioSource::IsPlaying() const {
  if (IsClipPlaying()) return true;
  if (!registered_) return false;
  Audio& audio = GetWorld().Service<Audio>();
  const double now = audio.Now();
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const Voice& v) { return audio.Backend().IsPlaying(v.id, now); });
}

void AudioSource::PlayOneShot(const AudioClip& sound, float volumeScale) {
  if (!registered_ || !IsActiveAndEnabled() || !sound) return;
  Audio& audio = GetWorld().Service<Audio>();
  const AudioClip resolved = audio.Resolve(sound);
  if (!resolved) return;
  // The scale has no upper limit: volume 0.8 with scale 1.5 gives level 1.2, while a negative
  // scale gives 0.
  const float level = ClipLevel() * std::max(volumeScale, 0.0f);
  Voice v{StartVoice(audio, resolved, level, false), level, Target(audio, level)};
  // Reuse the slot of a one-shot that has ended.
  const double now = audio.Now();
  for (auto& slot : oneShots_) {
    if (!audio.Backend().IsPlaying(slot.id, now)) {
      slot = v;
      return;
    }
  }
  oneShots_.push_back(v);
}

float AudioSource::ClipLevel() const {
  return std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::Target(const Audio& audio, float level) const {
  // For example, a one-shot at volume 0.5 and scale 0.5 has level 0.25; a channel gain of 0.4
  // makes the final volume 0.1.
  return mute ? 0.0f : level * audio.ChannelGain(channel);
}

VoiceId AudioSource::StartVoice(Audio& audio, const AudioClip& sound, float level, bool looping) {
  return audio.Backend().Start({sound, Target(audio, level), looping, channel}, audio.Now());
}

void AudioSource::Sync(Audio& audio, double now) {
  AudioBackend& backend = audio.Backend();
  if (main_.id != kNoVoice) main_.level = ClipLevel();
  const auto update = [&](Voice& v) {
    if (v.id == kNoVoice) return false;
    if (!backend.IsPlaying(v.id, now)) {
      v = {};
      return false;
    }
    const float target = Target(audio, v.level);
    // Exact comparison is enough: unchanged inputs give the same float, so steady voices cost no
    // backend call.
    if (target != v.applied) {
      backend.SetVolume(v.id, target);
      v.applied = target;
    }
    return true;
  };
  update(main_);
  std::erase_if(oneShots_, [&](Voice& v) { return !update(v); });
}

void AudioSource::Silence(Audio& audio) {
  AudioBackend& backend = audio.Backend();
  if (main_.id != kNoVoice) backend.Stop(main_.id);
  // The source stays registered, so Play works again after a Stop.
  main_ = {};
  for (const auto& v : oneShots_) backend.Stop(v.id);
  oneShots_.clear();
}

}  // namespace engine

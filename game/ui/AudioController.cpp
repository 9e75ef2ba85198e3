/*
 * Plays music and effects through two audio sources and keeps the player's on/off settings in step
 * with the mute flags. Methods that need a source call EnsureSources first, and lookups by name go
 * through EnsureData, so both work before OnStart has run. The mute flags are checked when a sound
 * is asked for; SetMusic also starts or stops the music source at once.
 */
#include "game/ui/AudioController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "game/core/PlayerPrefs.h"

namespace game {

// The name index, its built flag and the running fade are left out, so the copy builds its own
// index from the copied lists when first needed.
AudioController::AudioController(const AudioController& other)
    : Singleton<AudioController>(other),
      isSfxMute(other.isSfxMute),
      isMusicMute(other.isMusicMute),
      sfxSource(other.sfxSource),
      musicSource(other.musicSource),
      sounds(other.sounds),
      music(other.music) {}

bool AudioController::Music() {
  return PlayerPrefs::GetInt(kMusicKey, 1) == 1;
}

bool AudioController::SFX() {
  return PlayerPrefs::GetInt(kSfxKey, 1) == 1;
}

void AudioController::OnRegistration() {
  // The settings hold from creation, so a sound asked for in the frame the
  // controller appears already follows them.
  isMusicMute = !Music();
  isSfxMute = !SFX();
  EnsureSources();
}

void AudioController::OnStart() {
  isMusicMute = !Music();
  isSfxMute = !SFX();
  EnsureSources();
  EnsureData();
  // Starts whatever clip the music source already holds, since no clip is chosen here.
  if (!isMusicMute && musicSource) musicSource->Play();
}

void AudioController::EnsureSources() {
  engine::GameObject& self = GetGameObject();
  if (!sfxSource) {
    auto& source = self.AddComponent<engine::AudioSource>();
    source.channel = engine::AudioChannel::Sfx;
    sfxSource = &source;
  }
  if (!musicSource) {
    auto& source = self.AddComponent<engine::AudioSource>();
    source.channel = engine::AudioChannel::Music;
    source.loop = true;
    source.volume = kMusicVolume;
    musicSource = &source;
  }
}

void AudioController::EnsureData() {
  if (dataBuilt_) return;
  // The lists are read once: clips added to sounds or music after this point are not found by
  // name.
  dataBuilt_ = true;
  // Both lists must be empty for the catalogue to step in; a single authored clip in either one
  // keeps both groups out.
  if (sounds.empty() && music.empty()) {
    const engine::AudioCatalogue& catalogue = GetWorld().Service<engine::Audio>().Catalogue();
    sounds = catalogue.Group(kSoundsGroup);
    music = catalogue.Group(kMusicGroup);
  }
  // Sounds go first and try_emplace keeps an existing entry, so if both lists hold a clip named
  // "tap", the one from sounds is found.
  for (const auto* list : {&sounds, &music})
    for (const auto& clip : *list)
      if (clip) data.try_emplace(clip.name(), clip);
}

void AudioController::LogMissing(std::string_view soundName) {
  engine::Log::Info("{} does not exist in data.", soundName);
}

engine::AudioClip AudioController::GetSound(std::string_view soundName) {
  EnsureData();
  const auto it = data.find(soundName);
  return it == data.end() ? engine::AudioClip() : it->second;
}

void AudioController::SetMusic(bool on) {
  PlayerPrefs::SetInt(kMusicKey, on ? 1 : 0);
  isMusicMute = !on;
  EnsureSources();
  // A fade still running from an earlier switch would go on writing the volume, even after the
  // zero set below.
  musicFade_.Kill();
  engine::AudioSource* source = musicSource.Get();
  if (on) {
    source->Play();
    // The tween holds a handle, not the raw pointer, so each step can check that the source still
    // exists.
    engine::Handle<engine::AudioSource> target = musicSource;
    musicFade_ = engine::To(
                     GetWorld(), [target] { return target ? target->volume : 0.0f; },
                     [target](float v) {
                       if (target) target->volume = v;
                     },
                     kMusicVolume, 1.0f)
                     .SetEase(engine::Ease::OutQuad)
                     .SetUpdate(true)
                     .SetTarget(source->GetGameObject());
  } else {
    source->Stop();
    // Leaves the fade its starting point: the next switch-on rises from 0 to 0.5 if nothing sets
    // the volume in between.
    source->volume = 0.0f;
  }
}

void AudioController::SetSFX(bool on) {
  PlayerPrefs::SetInt(kSfxKey, on ? 1 : 0);
  isSfxMute = !on;
}

void AudioController::PlaySfx(const engine::AudioClip& clip, float volume) {
  if (isSfxMute || !clip) return;
  EnsureSources();
  sfxSource->volume = volume;
  sfxSource->PlayOneShot(clip);
}

void AudioController::PlaySfx(std::string_view soundName, float volume) {
  const engine::AudioClip clip = GetSound(soundName);
  if (!clip) {
    LogMissing(soundName);
    return;
  }
  PlaySfx(clip, volume);
}

void AudioController::PlayMusic(const engine::AudioClip& clip) {
  if (!clip) return;
  EnsureSources();
  engine::AudioSource& source = *musicSource;
  // Asking again for the clip already held does not restart it, nor does it resume it after
  // StopMusic; the overload by name does play it again.
  if (source.clip && source.clip.name() == clip.name()) return;
  source.volume = kMusicVolume;
  source.clip = clip;
  if (!isMusicMute) source.Play();
}

void AudioController::PlayMusic(std::string_view soundName) {
  EnsureSources();
  engine::AudioSource& source = *musicSource;
  if (source.clip && source.clip.name() == soundName) {
    if (!isMusicMute) source.Play();
    return;
  }
  const engine::AudioClip clip = GetSound(soundName);
  if (!clip) {
    LogMissing(soundName);
    return;
  }
  source.volume = kMusicVolume;
  source.clip = clip;
  // While muted, the clip is still set, so a later SetMusic(true) plays the latest choice.
  if (!isMusicMute) source.Play();
}

void AudioController::StopMusic() {
  if (musicSource) musicSource->Stop();
}

}  // namespace game

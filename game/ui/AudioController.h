#pragma once
// The game's sound: one source for the music and one for the effects, the
// catalogue of clips by name, and the music and sound-effect settings
// ("music" and "sfx", integer preferences, 1 = on, absent = on).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/StringHash.h"
#include "engine/tween/Tween.h"
#include "game/core/Singleton.h"

namespace game {

class AudioController : public Singleton<AudioController> {
  ENGINE_COMPONENT(AudioController)
  AudioController() = default;
  AudioController(const AudioController& other);

  static constexpr std::string_view kMusicKey = "music";
  static constexpr std::string_view kSfxKey = "sfx";
  // The volume music plays at, and fades up to when it is switched on.
  static constexpr float kMusicVolume = 0.5f;
  // The group names of the clip catalogue that stand in for authored lists.
  static constexpr std::string_view kSoundsGroup = "sfx";
  static constexpr std::string_view kMusicGroup = "music";

  bool isSfxMute = false;
  bool isMusicMute = false;
  // Made on the controller's own object when none is given.
  engine::Handle<engine::AudioSource> sfxSource;
  engine::Handle<engine::AudioSource> musicSource;
  // The catalogue by name; when both lists are empty at the first run, the
  // clip catalogue's "sfx" and "music" groups take their place.
  std::vector<engine::AudioClip> sounds;
  std::vector<engine::AudioClip> music;
  // Built from `sounds` then `music` at the first run; the first clip of a
  // name wins.
  std::unordered_map<std::string, engine::AudioClip, engine::StringHash, std::equal_to<>> data;

  template <typename F>
  static void Describe(F& f) {
    f.Add("isSfxMute", &AudioController::isSfxMute);
    f.Add("isMusicMute", &AudioController::isMusicMute);
    f.Add("sfxSource", &AudioController::sfxSource);
    f.Add("musicSource", &AudioController::musicSource);
    f.Add("sounds", &AudioController::sounds);
    f.Add("music", &AudioController::music);
  }

  // "music" is 1. Writing stores the value; on, the music source starts and
  // its volume fades to 0.5 over 1 s (real time, so a paused game's settings
  // popup still hears it); off, the source stops at volume 0.
  static bool Music();
  void SetMusic(bool on);
  // "sfx" is 1. Writing stores the value and sets `isSfxMute`.
  static bool SFX();
  void SetSFX(bool on);

  // Nothing while effects are muted; else the effects source takes `volume`
  // and plays the clip once over whatever it plays.
  void PlaySfx(const engine::AudioClip& clip, float volume = 1.0f);
  // The same by name; an unknown name logs "<name> does not exist in data."
  void PlaySfx(std::string_view soundName, float volume = 1.0f);
  // Nothing when the music source holds a clip of that name already;
  // otherwise volume 0.5, the clip set and, unless music is muted, played.
  void PlayMusic(const engine::AudioClip& clip);
  // By name: the clip already held is (re)played unless music is muted; any
  // other is looked up (an unknown name logs as PlaySfx does), set at
  // volume 0.5 and played unless music is muted.
  void PlayMusic(std::string_view soundName);
  void StopMusic();
  // The clip of that name, or none.
  engine::AudioClip GetSound(std::string_view soundName);

 protected:
  void OnRegistration() override;
  void OnStart() override;

 private:
  void EnsureSources();
  void EnsureData();
  static void LogMissing(std::string_view soundName);

  bool dataBuilt_ = false;
  engine::Tween musicFade_;
};

}  // namespace game

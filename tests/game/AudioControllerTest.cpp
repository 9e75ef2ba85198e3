/*
 * Checks the sound catalogue in the game's content and the controller that plays from it by name.
 * Sounds go from a name through the catalogue to the silent backend, which records what was
 * started and how loud it now sounds, so the tests compare those records instead of listening. The
 * sfx and music preferences decide whether anything starts, and switching music on fades it in
 * over one second. Most tests take a controller from Make after setting preferences, while those
 * that author clips or sources fill them in before the first frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/ContentRoot.h"
#include "game/services/GameServiceComponents.h"
#include "game/ui/AudioController.h"

namespace game {
namespace {

// The game's own content: the clip catalogue under content/Audio.
class AudioContent : public ::testing::Test {
 protected:
  // Runs before each test of both fixtures, so clips are looked up in the real content folder.
  void SetUp() override { engine::TextAssets::SetRoot(MF_CONTENT_DIR); }

  // Each frame advances the clock by 0.05 s, so 20 frames make one second. The frame counts in the
  // fade tests rest on this step.
  engine::World world{std::make_unique<engine::VirtualClock>(0.05)};
  // Makes this world the one that calls without a world argument act on, such as
  // PlayerPrefs::SetInt. It is declared after world so that it ends first.
  engine::World::Scope current{world};
};

TEST_F(AudioContent, TheCatalogueHoldsEverySoundTheGameAsksForByName) {
  engine::LogCapture log;
  const engine::AudioCatalogue catalogue = engine::AudioCatalogue::Load();
  EXPECT_TRUE(log.Lines().empty()) << "every entry is well formed";
  const std::string_view sounds[] = {
      GameConstain::WEAPON_SELECT,
      GameConstain::PLAYERRELOADSMG,
      GameConstain::PLAYERRELOADMACHINEGUN,
      GameConstain::PLAYERHURT,
      "PlayerHurt1",  // the soldier's two hit sounds
      "PlayerHurt2",
      GameConstain::BULLET_TIME,
      GameConstain::CHEST_DROP,
      GameConstain::CHEST_OPEN,
      GameConstain::HEAL,
      GameConstain::HEADSHOT,
      GameConstain::CHESTPROGRESS,
      GameConstain::WEAPON_UNLOCK_COUNTER,
      GameConstain::REWARD_POP,
      GameConstain::RANK_PICKUP,
      GameConstain::BADGE_SHOW,
      GameConstain::KEY_COLLECT,
      GameConstain::MISSION_START,
      "MainReward",
  };
  // A missing clip ends the test here, before its group and length are read.
  for (std::string_view name : sounds) {
    const engine::AudioClip clip = catalogue.Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip.group(), "sfx") << name;
    EXPECT_GT(clip.length(), 0.0f) << name;
  }
  // The death sound is the name followed by 1, 2 or 3.
  for (int i = 1; i <= 3; ++i)
    EXPECT_TRUE(catalogue.Find(std::string(GameConstain::ENEMY_DEAD) + std::to_string(i))) << i;
  const engine::AudioClip menuMusic = catalogue.Find(GameConstain::BGM_MAINMENU);
  ASSERT_TRUE(menuMusic);
  EXPECT_EQ(menuMusic.group(), "music");
  // Goes through the whole catalogue, so a clip with a mistyped group fails even if no name above
  // asks for it.
  for (const auto& clip : catalogue.Clips())
    EXPECT_TRUE(clip.group() == "sfx" || clip.group() == "music") << clip.name();
}

// A controller in a world that plays through the silent backend.
class AudioControllerTest : public AudioContent {
 protected:
  // Preferences must be stored before this call for a test to see the controller start up with
  // them.
  AudioController& Make() {
    auto& controller = world.CreateObject("AudioController").AddComponent<AudioController>();
    world.Frame();
    return controller;
  }
  // A history of starts, not a list of what is sounding: a track stays in it after another has
  // replaced it.
  const std::vector<engine::PlayedSound>& Played() {
    return world.Service<engine::Audio>().Silent()->Played();
  }
  // The music's volume as the backend was last told (once a frame).
  float HeardMusicVolume() {
    // Looks up the menu track by name, so it only means something while that track is the loaded
    // music.
    return world.Service<engine::Audio>().Silent()->SoundingVolume("BGM_mainmenu");
  }
};

TEST_F(AudioControllerTest, EffectsPlayByNameOverEachOtherAtTheirVolume) {
  AudioController& audio = Make();
  audio.PlaySfx(GameConstain::MISSION_START, 1.0f);
  audio.PlaySfx("EnemyDead2", 0.5f);
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_EQ(Played()[0].name(), "MissionStart");
  EXPECT_FLOAT_EQ(Played()[0].volume, 1.0f);
  EXPECT_EQ(Played()[1].name(), "EnemyDead2");
  EXPECT_FLOAT_EQ(Played()[1].volume, 0.5f);
  EXPECT_EQ(Played()[1].channel, engine::AudioChannel::Sfx);
  // No frame runs between the two calls and this count, so both effects are still within their
  // length.
  EXPECT_EQ(
      world.Service<engine::Audio>().Silent()->SoundingCount(world.Service<engine::Audio>().Now()),
      2);
}

TEST_F(AudioControllerTest, AQuietEffectDoesNotTurnDownALoudOneStillSounding) {
  AudioController& audio = Make();
  audio.PlaySfx(GameConstain::MISSION_START, 1.0f);
  audio.PlaySfx(GameConstain::REWARD_POP, 0.2f);
  // The backend hears about volumes once a frame, so without this frame a wrong change to the
  // first sound's volume could go unseen.
  world.Frame();
  const auto* silent = world.Service<engine::Audio>().Silent();
  EXPECT_FLOAT_EQ(silent->SoundingVolume("MissionStart"), 1.0f);
  EXPECT_FLOAT_EQ(silent->SoundingVolume("reward_pop"), 0.2f);
}

TEST_F(AudioControllerTest, AnUnknownNameLogsItAndPlaysNothing) {
  AudioController& audio = Make();
  // Capturing starts after Make, which keeps start-up messages out of the exact comparison below.
  engine::LogCapture log;
  audio.PlaySfx("Bagpipes", 1.0f);
  audio.PlayMusic("BGM_polka");
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Bagpipes does not exist in data.",
                                                   "BGM_polka does not exist in data."}));
  EXPECT_FALSE(audio.GetSound("Bagpipes"));
  EXPECT_TRUE(audio.GetSound(GameConstain::REWARD_POP));
}

TEST_F(AudioControllerTest, EffectsFollowTheSoundSetting) {
  // The stored value is the opposite of the flag: 0 means sound off and gives isSfxMute true. It
  // is set before Make so that the controller starts muted.
  PlayerPrefs::SetInt("sfx", 0);
  AudioController& audio = Make();
  EXPECT_TRUE(audio.isSfxMute);
  EXPECT_FALSE(AudioController::SFX());
  audio.PlaySfx(GameConstain::REWARD_POP, 1.0f);
  EXPECT_TRUE(Played().empty());

  audio.SetSFX(true);
  EXPECT_EQ(PlayerPrefs::GetInt("sfx"), 1);
  EXPECT_FALSE(audio.isSfxMute);
  audio.PlaySfx(GameConstain::REWARD_POP, 1.0f);
  // The effect asked for while muted was dropped, not held back, so only the second request
  // counts.
  EXPECT_EQ(Played().size(), 1u);

  audio.SetSFX(false);
  EXPECT_EQ(PlayerPrefs::GetInt("sfx"), 0);
  audio.PlaySfx(GameConstain::REWARD_POP, 1.0f);
  EXPECT_EQ(Played().size(), 1u);
}

TEST_F(AudioControllerTest, MenuMusicPlaysLoopingAtHalfVolumeAndOnlyOnce) {
  AudioController& audio = Make();
  audio.PlayMusic(GameConstain::BGM_MAINMENU);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].name(), "BGM_mainmenu");
  // PlayMusic takes no volume; the 0.5 comes from the controller and is also where the fades below
  // end.
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.5f);
  EXPECT_TRUE(Played()[0].loop);
  EXPECT_EQ(Played()[0].channel, engine::AudioChannel::Music);
  // The same clip handed over again is already there: nothing happens.
  audio.PlayMusic(audio.GetSound(GameConstain::BGM_MAINMENU));
  EXPECT_EQ(Played().size(), 1u);
  // Another track replaces it.
  audio.PlayMusic(audio.GetSound("BGM_Normandy"));
  EXPECT_EQ(Played().size(), 2u);
  EXPECT_EQ(audio.musicSource->clip.name(), "BGM_Normandy");
  audio.StopMusic();
  EXPECT_FALSE(audio.musicSource->IsPlaying());
}

TEST_F(AudioControllerTest, WithMusicOffTheMenuSetsItsMusicWithoutStartingIt) {
  PlayerPrefs::SetInt("music", 0);
  AudioController& audio = Make();
  EXPECT_TRUE(audio.isMusicMute);
  audio.PlayMusic(GameConstain::BGM_MAINMENU);
  // The clip is loaded even though music is off, which gives SetMusic(true) something to start
  // later.
  EXPECT_EQ(audio.musicSource->clip.name(), "BGM_mainmenu");
  EXPECT_TRUE(Played().empty());
  // Asking for the music that is already loaded still plays nothing.
  audio.PlayMusic(GameConstain::BGM_MAINMENU);
  EXPECT_TRUE(Played().empty());

  audio.SetMusic(true);
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
  EXPECT_FALSE(audio.isMusicMute);
  // Switching music on starts the loaded clip itself, with no further PlayMusic call.
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_TRUE(audio.musicSource->IsPlaying());
  // 21 steps of 0.05 s, one more than the one-second fade needs, so the volume has settled at its
  // end value and can be compared exactly.
  world.RunFor(1.05);
  EXPECT_FLOAT_EQ(audio.musicSource->volume, 0.5f);
}

TEST_F(AudioControllerTest, SwitchingMusicOffStopsItAndOnFadesItBackIn) {
  AudioController& audio = Make();
  audio.PlayMusic(GameConstain::BGM_MAINMENU);
  // Switching off takes effect at once, with no fade and no frame run, and leaves the volume at 0
  // for the next fade to start from.
  audio.SetMusic(false);
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 0);
  EXPECT_FALSE(audio.musicSource->IsPlaying());
  EXPECT_FLOAT_EQ(audio.musicSource->volume, 0.0f);

  audio.SetMusic(true);
  EXPECT_TRUE(audio.musicSource->IsPlaying());
  world.Frames(10);  // 0.5 s of the 1 s fade, out-quad: 0.5 * (1 - 0.5^2)
  // The tolerance covers being one frame early or late: 9 frames give about 0.349 and 11 give
  // about 0.399, both within 0.03 of 0.375.
  EXPECT_NEAR(audio.musicSource->volume, 0.375f, 0.03f);
  EXPECT_NEAR(HeardMusicVolume(), 0.375f, 0.03f);
  // Together with the 10 frames above this makes 1.05 s, just past the end of the fade.
  world.Frames(11);
  EXPECT_FLOAT_EQ(audio.musicSource->volume, 0.5f);
  EXPECT_FLOAT_EQ(HeardMusicVolume(), 0.5f);
}

TEST_F(AudioControllerTest, TheFadeRunsInRealTimeSoAPausedGameHearsIt) {
  AudioController& audio = Make();
  audio.PlayMusic(GameConstain::BGM_MAINMENU);
  audio.SetMusic(false);
  // Game time now stands still, so a fade driven by scaled time would stay at volume 0 through the
  // 21 frames below.
  world.SetTimeScale(0.0f);
  audio.SetMusic(true);
  world.Frames(21);
  EXPECT_FLOAT_EQ(audio.musicSource->volume, 0.5f);
}

TEST_F(AudioControllerTest, TheMusicSourceStartsAtTheFirstRunUnlessMusicIsOff) {
  for (const int setting : {1, 0}) {
    // Each setting gets a world of its own. The fixture's world is still the current one, so the
    // preference is written through StoreOf(other) instead of PlayerPrefs::SetInt.
    engine::World other(std::make_unique<engine::VirtualClock>(0.05));
    UseContentRoot(other);
    PlayerPrefs::StoreOf(other).SetInt("music", setting);
    auto& audio = other.CreateObject("AudioController").AddComponent<AudioController>();
    // The source exists as soon as the component is added, so the clip can be given before the
    // first frame, the point at which playing starts.
    audio.musicSource->clip = other.Service<engine::Audio>().FindClip("BGM_Town");
    other.Frame();
    EXPECT_EQ(audio.musicSource->IsPlaying(), setting == 1) << setting;
  }
}

TEST_F(AudioControllerTest, AuthoredListsMakeTheCatalogueTheFirstOfANameWinning) {
  // Make isn't used here because the lists have to be filled before the controller's first frame
  // builds its data from them.
  auto& audio = world.CreateObject("AudioController").AddComponent<AudioController>();
  engine::Audio& service = world.Service<engine::Audio>();
  // Two different clips share the name heal_1. With BGM_Forest that is three entries but two
  // names, hence the size of 2, and the lookup must return the first heal_1.
  audio.sounds = {service.FindClip("heal_1"), engine::AudioClip::Named("heal_1")};
  audio.music = {service.FindClip("BGM_Forest")};
  world.Frame();
  EXPECT_EQ(audio.data.size(), 2u);
  EXPECT_EQ(audio.GetSound("heal_1"), service.FindClip("heal_1"));
  EXPECT_TRUE(audio.GetSound("BGM_Forest"));
  EXPECT_FALSE(audio.GetSound("reward_pop")) << "only the authored clips";
}

TEST_F(AudioControllerTest, AControllerAuthoredInASceneUsesItsOwnSourcesAndLists) {
  // The component types have to be registered before BuildRoots can create them from the type
  // names in the JSON.
  RegisterGameServiceComponents();
  // The controller's two source fields name child objects, and its clips are given by name. The
  // music source carries its own channel and loop settings, which are read back from the played
  // sound further down.
  const auto nodes = engine::Json::parse(R"([{
    "name": "AudioController",
    "components": [{"type": "AudioController", "fields": {
      "sfxSource": "Effects", "musicSource": "Music",
      "sounds": ["heal_1"], "music": ["BGM_Town"]}}],
    "children": [
      {"name": "Effects", "components": [{"type": "AudioSource"}]},
      {"name": "Music", "components": [{"type": "AudioSource",
                                        "fields": {"channel": 1, "loop": true}}]}]}])");
  ASSERT_EQ(world.Service<engine::Templates>().BuildRoots(nodes, world.GetActiveScene(), "test"),
            0);
  world.Frame();
  auto* audio = AudioController::Instance();
  ASSERT_NE(audio, nullptr);
  // The single component is the controller itself; both sources sit on the children.
  EXPECT_EQ(audio->GetGameObject().ComponentCount(), 1) << "no sources of its own were made";
  EXPECT_EQ(audio->data.size(), 2u);

  audio->PlaySfx(GameConstain::HEAL, 0.8f);
  audio->PlayMusic("BGM_Town");
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_EQ(Played()[0].name(), "heal_1");
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(Played()[0].clip.length(), 1.1f) << "the catalogue's clip";
  EXPECT_EQ(Played()[1].name(), "BGM_Town");
  EXPECT_EQ(Played()[1].channel, engine::AudioChannel::Music);
  EXPECT_TRUE(Played()[1].loop);
  EXPECT_EQ(audio->musicSource->GetGameObject().GetName(), "Music");
}

}  // namespace
}  // namespace game

/*
 * Tests the path from catalogue text to played sound. Plain tests parse catalogue JSON and look at
 * the clips, the error that refuses a whole text and the problems reported per entry. The
 * AudioTest fixture gives its world a parsed catalogue and a virtual clock, so a test plays
 * through sources, steps frames and then reads what the silent backend recorded or still counts as
 * sounding. The last test starts from files on disk: a template names a clip, and instantiating it
 * plays the sound.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "support/CurrentWorld.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// The second "shot" differs in length and file and has no group, so a lookup that picked it would
// show at once: 9.0 s instead of 0.5 s.
constexpr const char* kCatalogue = R"({"clips": [
  {"name": "shot", "length": 0.5, "file": "Sfx/shot.ogg", "group": "sfx"},
  {"name": "reload", "length": 2.0, "file": "Sfx/reload.ogg", "group": "sfx"},
  {"name": "theme", "length": 10.0, "file": "Music/theme.ogg", "group": "music"},
  {"name": "shot", "length": 9.0, "file": "Sfx/shot_old.ogg"}
]})";

TEST(AudioCatalogue, FindsClipsByNameTheFirstOfANameWinning) {
  const auto catalogue = AudioCatalogue::Parse(kCatalogue);
  ASSERT_TRUE(catalogue);
  // The duplicate stays in the list; only the lookup by name prefers the first.
  EXPECT_EQ(catalogue->Clips().size(), 4u);
  const AudioClip shot = catalogue->Find("shot");
  ASSERT_TRUE(shot);
  EXPECT_FLOAT_EQ(shot.length(), 0.5f);
  EXPECT_EQ(shot.file(), "Sfx/shot.ogg");
  // Names are matched with case.
  EXPECT_FALSE(catalogue->Find("Shot"));
  const auto music = catalogue->Group("music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].name(), "theme");
  // "shot" and "reload"; the later "shot" names no group and so is not counted.
  EXPECT_EQ(catalogue->Group("sfx").size(), 2u);
}

// One bad entry costs only itself. Six fail here, with one problem each: no name, a negative
// length, a path that climbs out with "..", an absolute path, a group that is not a string, and an
// entry that is not an object. Only "ok" is left.
TEST(AudioCatalogue, LeavesOutBadEntriesAndRefusesWhatIsNoCatalogue) {
  std::vector<std::string> problems;
  const auto catalogue = AudioCatalogue::Parse(R"({"clips": [
    {"name": "ok", "length": 1, "file": "Sfx/ok.ogg"},
    {"length": 1, "file": "Sfx/a.ogg"},
    {"name": "short", "length": -1, "file": "Sfx/b.ogg"},
    {"name": "up", "length": 1, "file": "../outside.ogg"},
    {"name": "abs", "length": 1, "file": "/etc/passwd"},
    {"name": "group", "length": 1, "file": "Sfx/c.ogg", "group": 3},
    7
  ]})",
                                               nullptr, &problems);
  ASSERT_TRUE(catalogue);
  EXPECT_EQ(catalogue->Clips().size(), 1u);
  EXPECT_EQ(problems.size(), 6u);
  // These fail as a whole, with an error instead of problems: empty text, a root that is not an
  // object, "clips" that is not an array, and JSON that breaks off.
  for (const char* text : {"", "[]", R"({"clips": 3})", "{\"clips\": ["}) {
    std::string error;
    EXPECT_FALSE(AudioCatalogue::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

// `levels` objects, each the only member of the one before.
std::string Objects(int levels) {
  // Objects(2) gives {"a":{"a":1}}: the openings come first, then the innermost value, then as
  // many closing braces.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

TEST(AudioCatalogue, ADeeplyNestedCatalogueIsNoCatalogue) {
  // The bad entry would be quoted in its problem line: it must never be that deep.
  for (const std::string& text :
       {R"({"clips": [)" + std::string(100000, '[') + std::string(100000, ']') + "]}",
        R"({"clips": [{"name": "a", "length": 1, "file": "a.ogg", "group": )" + Objects(100000) +
            "}]}"}) {
    std::string error;
    std::vector<std::string> problems;
    EXPECT_FALSE(AudioCatalogue::Parse(text, &error, &problems));
    EXPECT_EQ(error, "the text nests deeper than 64 levels");
    // The refusal covers the whole text, so no single entry is reported, not even the one whose
    // group is nested.
    EXPECT_TRUE(problems.empty());
  }
}

// 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the length cannot be
// stored as a finite float.
TEST(AudioCatalogue, ALengthBeyondAFloatLeavesTheClipOut) {
  std::vector<std::string> problems;
  const auto catalogue = AudioCatalogue::Parse(
      R"({"clips": [{"name": "long", "length": 1e39, "file": "Sfx/long.ogg"},
                    {"name": "whole", "length": 2.0, "file": "Sfx/whole.ogg"}]})",
      nullptr, &problems);
  ASSERT_TRUE(catalogue);
  EXPECT_FALSE(catalogue->Find("long"));
  ASSERT_TRUE(catalogue->Find("whole"));
  // The quoted entry has its keys in alphabetical order, not in the order of the source text, and
  // the comparison is exact.
  EXPECT_EQ(problems,
            std::vector<std::string>{"clip without a length of 0 s or more: "
                                     R"({"file":"Sfx/long.ogg","length":1e+39,"name":"long"})"});
}

// A world whose audio plays the catalogue above through the silent backend.
class AudioTest : public ::testing::Test {
 protected:
  // Dereferences the parse result unchecked, so kCatalogue must stay a text that parses.
  AudioTest() { audio.SetCatalogue(*AudioCatalogue::Parse(kCatalogue)); }

  // Each call makes a new object, so two calls in one test give two independent sources.
  AudioSource& Source(AudioChannel channel = AudioChannel::Sfx) {
    auto& s = world.CreateObject("Speaker").AddComponent<AudioSource>();
    s.channel = channel;
    return s;
  }
  // Asks the audio service on each call, so it also reads the right record after a test has
  // swapped the backend. The backend in use must be the silent one.
  const std::vector<PlayedSound>& Played() { return audio.Silent()->Played(); }

  // One frame is 0.1 s. The world must be declared before the audio reference, which is taken from
  // it.
  World world{std::make_unique<VirtualClock>(0.1)};
  Audio& audio = world.Service<Audio>();
};

TEST_F(AudioTest, OneShotsAreRecordedWithTheirVolumeAndTimeAndOverlap) {
  AudioSource& source = Source();
  world.Frames(2);
  source.volume = 0.5f;
  source.PlayOneShot(audio.FindClip("shot"));
  source.PlayOneShot(audio.FindClip("reload"), 0.5f);
  ASSERT_EQ(Played().size(), 2u);
  EXPECT_EQ(Played()[0].name(), "shot");
  EXPECT_FLOAT_EQ(Played()[0].volume, 0.5f);
  EXPECT_NEAR(Played()[0].time, 0.2, 1e-9);
  EXPECT_EQ(Played()[1].name(), "reload");
  // The source's volume times the one-shot's own scale: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(Played()[1].volume, 0.25f);
  EXPECT_EQ(audio.Silent()->SoundingCount(audio.Now()), 2);
  EXPECT_TRUE(source.IsPlaying());
  // IsPlaying counts one-shots as well; IsClipPlaying looks only at the clip started by Play.
  EXPECT_FALSE(source.IsClipPlaying());
  world.Frames(6);  // 0.6 s: the shot has ended, the reload goes on
  EXPECT_EQ(audio.Silent()->SoundingCount(audio.Now()), 1);
  // 2.6 s after the start, past the reload's 2.0 s.
  world.Frames(20);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PlayRestartsTheClipAndALoopSoundsUntilStopped) {
  AudioSource& source = Source();
  source.clip = audio.FindClip("shot");
  source.Play();
  source.Play();
  // Both plays are recorded although only the second still sounds: the record is a history, not a
  // list of voices.
  EXPECT_EQ(Played().size(), 2u);
  EXPECT_EQ(audio.Silent()->SoundingCount(audio.Now()), 1) << "the second play ended the first";
  world.Frames(6);
  EXPECT_FALSE(source.IsClipPlaying()) << "0.5 s clip after 0.6 s";

  source.loop = true;
  source.Play();
  // 5 s, ten times the clip's length, so only the loop can keep it sounding.
  world.Frames(50);
  EXPECT_TRUE(source.IsClipPlaying());
  EXPECT_TRUE(Played().back().loop);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, VolumeAndMuteChangesReachWhatIsSounding) {
  AudioSource& source = Source(AudioChannel::Music);
  source.clip = audio.FindClip("theme");
  source.Play();
  world.Frame();
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("theme"), 1.0f);
  source.volume = 0.25f;
  world.Frame();
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("theme"), 0.25f);
  audio.SetChannelVolume(AudioChannel::Music, 0.5f);
  world.Frame();
  // Source and channel volume multiply: 0.25 * 0.5 = 0.125.
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("theme"), 0.125f);
  audio.SetChannelMuted(AudioChannel::Music, true);
  world.Frame();
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("theme"), 0.0f);
  EXPECT_TRUE(source.IsClipPlaying()) << "a muted channel still runs its voices";
  // The channel is unmuted first, so that the zero below can only come from the source's own mute.
  audio.SetChannelMuted(AudioChannel::Music, false);
  source.mute = true;
  world.Frame();
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("theme"), 0.0f);

  // The other channel is untouched.
  AudioSource& effects = Source(AudioChannel::Sfx);
  effects.PlayOneShot(audio.FindClip("shot"));
  EXPECT_FLOAT_EQ(Played().back().volume, 1.0f);
  audio.SetChannelVolume(AudioChannel::Sfx, 7.0f);
  // Volumes above 1 are clamped: 7 becomes 1.
  EXPECT_FLOAT_EQ(audio.ChannelVolume(AudioChannel::Sfx), 1.0f);
}

TEST_F(AudioTest, AOneShotKeepsItsVolumeButFollowsMuteAndChannel) {
  AudioSource& source = Source();
  source.volume = 1.0f;
  source.PlayOneShot(audio.FindClip("reload"));
  source.volume = 0.2f;
  source.PlayOneShot(audio.FindClip("shot"));
  world.Frame();
  // The source's volume is taken when a one-shot starts, so the later 0.2 reaches only the shot.
  // Channel volume and mute still apply while it sounds.
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("reload"), 1.0f);
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("shot"), 0.2f);
  audio.SetChannelVolume(AudioChannel::Sfx, 0.5f);
  world.Frame();
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("reload"), 0.5f);
  source.mute = true;
  world.Frame();
  EXPECT_FLOAT_EQ(audio.Silent()->SoundingVolume("reload"), 0.0f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioTest, ADisabledSourceIsSilencedAndPlaysNothing) {
  AudioSource& source = Source();
  source.clip = audio.FindClip("theme");
  source.Play();
  source.GetGameObject().SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.PlayOneShot(audio.FindClip("shot"));
  // Only the play from before the deactivation is recorded; the two calls after it add nothing.
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_EQ(audio.Silent()->SoundingCount(audio.Now()), 0);
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
  GameObject& speaker = world.CreateObject("Speaker");
  // Inactive while the fields are set; otherwise the source would be enabled before it has a clip
  // and the flag.
  speaker.SetActive(false);
  auto& source = speaker.AddComponent<AudioSource>();
  source.clip = audio.FindClip("shot");
  source.playOnAwake = true;
  speaker.SetActive(true);
  speaker.SetActive(false);
  speaker.SetActive(true);
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(AudioTest, AClipOutsideTheCatalogueDoesNotPlayAndLogsOnce) {
  AudioSource& source = Source();
  LogCapture log;
  source.PlayOneShot(AudioClip::Named("missing"));
  source.PlayOneShot(AudioClip::Named("missing"));
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(log.Count("Audio clip not in the catalogue: missing"), 1);
  // A clip known by name only is resolved against the catalogue.
  source.PlayOneShot(AudioClip::Named("reload"));
  ASSERT_EQ(Played().size(), 1u);
  // The named clip carries no length of its own; 2.0 s comes from the catalogue entry.
  EXPECT_FLOAT_EQ(Played()[0].clip.length(), 2.0f);
}

TEST_F(AudioTest, EachSoundGoesToTheTraceWithItsNameAndVolume) {
  std::vector<nlohmann::ordered_json> sounds;
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    if (kind == "sound") sounds.push_back(fields);
  });
  AudioSource& source = Source();
  source.volume = 0.5f;
  source.PlayOneShot(audio.FindClip("shot"));
  // The sink holds a reference to the local vector, so it is taken out before that vector goes
  // away.
  world.GetTrace().SetSink({});
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].dump(), R"({"name":"shot","volume":0.5})");
}

TEST_F(AudioTest, TheRecordKeepsTheLatestSounds) {
  audio.UseBackend(std::make_unique<SilentAudioBackend>(4));
  AudioSource& source = Source();
  // Even steps play the reload, so the ninth and last sound (i = 8) is a reload.
  for (int i = 0; i < 9; ++i) source.PlayOneShot(audio.FindClip(i % 2 ? "shot" : "reload"));
  // The count covers all nine sounds, while the list holds no more than the four given to the
  // backend.
  EXPECT_EQ(audio.Silent()->PlayedCount(), 9u);
  ASSERT_LE(Played().size(), 4u);
  EXPECT_EQ(Played().back().name(), "reload");
}

TEST_F(AudioTest, ACopiedSourceStartsSilent) {
  AudioSource& source = Source();
  source.clip = audio.FindClip("theme");
  source.volume = 0.3f;
  source.Play();
  GameObject& copy = world.Instantiate(source.GetGameObject());
  auto* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  // The settings are copied but the running voice is not.
  EXPECT_FALSE(copied->IsPlaying());
  EXPECT_EQ(copied->clip, source.clip);
  EXPECT_FLOAT_EQ(copied->volume, 0.3f);
  EXPECT_TRUE(source.IsPlaying());
}

TEST(AudioTemplates, ASourceInATemplateNamesItsClip) {
  testing_support::TempFolder folder("audio");
  std::filesystem::create_directories(folder / "Audio");
  // The temporary stream closes at the end of the statement, so the file is fully written before
  // the world reads it.
  std::ofstream(folder / "Audio" / "Clips.json") << kCatalogue;
  std::ofstream(folder / "Radio.json") << R"({"name": "Radio", "components": [
      {"type": "AudioSource", "fields": {"clip": "theme", "volume": 0.4, "loop": true,
                                         "playOnAwake": true, "channel": 1}}]})";
  // Must come before Instantiate, since the template refers to the component by its type name.
  RegisterAudioComponents(ComponentRegistry::Instance());
  testing_support::CurrentWorld world(folder.path());
  ASSERT_NE(world->Service<Templates>().Instantiate("Radio"), nullptr);
  const auto& played = world->Service<Audio>().Silent()->Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name(), "theme");
  EXPECT_FLOAT_EQ(played[0].clip.length(), 10.0f);
  EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
  EXPECT_EQ(played[0].channel, AudioChannel::Music);
  EXPECT_TRUE(played[0].loop);
}

}  // namespace
}  // namespace engine

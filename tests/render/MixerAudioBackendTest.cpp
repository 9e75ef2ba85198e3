/*
 * Plays clips through the mixer backend and asks it which voices still sound. The fixture opens
 * the backend on SDL's dummy driver and loads the clip catalogue; most tests name a clip, start it
 * and follow the id that Start returns. The second argument of Start and IsPlaying stays 0.0
 * throughout, so a one-shot ends here by real playback, which is why some tests sleep. The last
 * test opens no backend and looks only at how clip paths become files.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioCatalogue.h"
#include "engine/backend/audio/MixerAudioBackend.h"
#include "engine/resources/TextAssets.h"
#include "support/CurrentWorld.h"

namespace engine {
namespace {

// SDL's dummy sound driver plays in real time into nothing, so voices start
// and end as they would on a speaker. The clips are the checks' own
// (render/data/Audio): a click, a shot, a loop and a music track.
class MixerBackend_ : public ::testing::Test {
 protected:
  testing_support::CurrentWorld world{MF_RENDER_DATA_DIR};
  std::unique_ptr<MixerAudioBackend> backend;
  AudioCatalogue catalogue;

  void SetUp() override {
    // SDL reads this variable when its audio starts up, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    backend = MixerAudioBackend::Open(error);
    // The skip leaves SetUp and the test body does not run. TearDown still does, and reset() on a
    // null pointer does nothing.
    if (!backend) GTEST_SKIP() << error;
    catalogue = AudioCatalogue::Load();
    ASSERT_FALSE(catalogue.Empty());
  }
  void TearDown() override {
    backend.reset();
    unsetenv("SDL_AUDIODRIVER");
  }
  VoiceStart Voice(const char* name, bool loop = false, AudioChannel channel = AudioChannel::Sfx) {
    VoiceStart v;
    v.clip = catalogue.Find(name);
    v.loop = loop;
    v.channel = channel;
    return v;
  }
  static void Wait(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  }
};

TEST_F(MixerBackend_, AOneShotPlaysForItsLengthThenEnds) {
  const VoiceId v = backend->Start(Voice("Click"), 0.0);
  ASSERT_NE(v, kNoVoice);
  EXPECT_TRUE(backend->IsPlaying(v, 0.0));
  // Real time: Click has to be shorter than this, or the next check fails.
  Wait(0.6);
  EXPECT_FALSE(backend->IsPlaying(v, 0.0));
}

TEST_F(MixerBackend_, LoopsPlayUntilStopped) {
  const VoiceId v = backend->Start(Voice("Click", true), 0.0);
  Wait(0.5);
  EXPECT_TRUE(backend->IsPlaying(v, 0.0));
  backend->SetVolume(v, 0.3f);
  EXPECT_TRUE(backend->IsPlaying(v, 0.0));
  backend->Stop(v);
  EXPECT_FALSE(backend->IsPlaying(v, 0.0));
  backend->Stop(v);  // twice is harmless
}

TEST_F(MixerBackend_, MusicAndEffectsSoundTogether) {
  const VoiceId music = backend->Start(Voice("Music", true, AudioChannel::Music), 0.0);
  const VoiceId shot = backend->Start(Voice("Shot"), 0.0);
  ASSERT_NE(music, kNoVoice);
  ASSERT_NE(shot, kNoVoice);
  EXPECT_NE(music, shot);
  EXPECT_TRUE(backend->IsPlaying(music, 0.0));
  EXPECT_TRUE(backend->IsPlaying(shot, 0.0));
  backend->Stop(music);
  EXPECT_FALSE(backend->IsPlaying(music, 0.0));
  EXPECT_TRUE(backend->IsPlaying(shot, 0.0));
}

// Looping voices do not end by themselves, so if the first one is silent it was replaced. Four
// more than kChannels are started, and every Start must still return a voice.
TEST_F(MixerBackend_, MoreEffectsThanChannelsReplaceTheOldest) {
  std::vector<VoiceId> voices;
  for (int i = 0; i < MixerAudioBackend::kChannels + 4; ++i)
    voices.push_back(backend->Start(Voice("Loop", true), 0.0));
  for (VoiceId v : voices) EXPECT_NE(v, kNoVoice);
  EXPECT_FALSE(backend->IsPlaying(voices.front(), 0.0));
  EXPECT_TRUE(backend->IsPlaying(voices.back(), 0.0));
}

TEST_F(MixerBackend_, ClipsWithoutAFilePlayNothing) {
  VoiceStart v;
  v.clip = AudioClip::Named("Nowhere");
  EXPECT_EQ(backend->Start(v, 0.0), kNoVoice);
  EXPECT_FALSE(backend->IsPlaying(kNoVoice, 0.0));
  EXPECT_FALSE(backend->IsPlaying(12345, 0.0));
}

TEST(MixerFiles, GeneratedSoundsStandInForMissingOnes) {
  const testing_support::CurrentWorld world(MF_RENDER_DATA_DIR);
  const auto file = MixerAudioBackend::FileFor("Sfx/Shot.ogg");
  // Stops the test here when no file is found, because the next line dereferences the result.
  ASSERT_TRUE(file);
  EXPECT_EQ(std::filesystem::path(*file).filename(), "Shot.wav");
  // A path that climbs out with "..", an absolute path and an empty one all give no file.
  EXPECT_FALSE(MixerAudioBackend::FileFor("../Data/Level_Data.json"));
  EXPECT_FALSE(MixerAudioBackend::FileFor("/etc/passwd"));
  EXPECT_FALSE(MixerAudioBackend::FileFor(""));
}

}  // namespace
}  // namespace engine

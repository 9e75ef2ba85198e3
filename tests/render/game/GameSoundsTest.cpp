// The game's clip catalogue against the sound device's backend: built only
// with the game, whose content folder this reads.

#include <gtest/gtest.h>

#include "engine/audio/AudioCatalogue.h"
#include "engine/backend/audio/MixerAudioBackend.h"
#include "engine/resources/TextAssets.h"
#include "support/CurrentWorld.h"

namespace engine {
namespace {

// Every sound the catalogue names has a file a speaker can play.
TEST(GameSounds, EveryCataloguedClipHasASound) {
  const testing_support::CurrentWorld world(MF_CONTENT_DIR);
  const AudioCatalogue catalogue = AudioCatalogue::Load();
  ASSERT_FALSE(catalogue.Empty());
  for (const AudioClip& clip : catalogue.Clips())
    EXPECT_TRUE(MixerAudioBackend::FileFor(clip.file())) << clip.name();
}

}  // namespace
}  // namespace engine

// A map's look and music: the sky and three-colour ambient light when the map
// first runs, one of its tracks when the scene has loaded.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/mission/MapEnvironmentManager.h"

namespace game::level_test {
namespace {

// Adds a map to the mission fixture, whose bus, audio record and SceneLoaded the tests use to
// start and observe the music.
class MapEnvironmentManagerTest : public MissionTest {
 protected:
  // The clips are set before the frame in which the map first runs, so the returned map has
  // already applied its sky and light. It has played nothing yet, because the music waits for
  // SceneLoaded.
  MapEnvironmentManager& MakeMap(std::vector<std::string> clips) {
    auto& map = world.CreateObject("Map").AddComponent<MapEnvironmentManager>();
    map.audioClips = std::move(clips);
    world.Frame();
    return map;
  }
  const engine::SceneEnvironment& Environment() { return world.GetActiveScene().environment; }
};

TEST_F(MapEnvironmentManagerTest, TheAuthoredMapSetsSkyAndLightThenPlaysItsTrack) {
  engine::GameObject* map = world.Service<engine::Templates>().Instantiate("Map/Map_1");
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(Environment().trilight) << "nothing changes before the map first runs";
  world.Frame();
  EXPECT_EQ(Environment().skybox, "Sky_Normandy_Overcast");
  EXPECT_TRUE(Environment().trilight);
  // One channel of each colour is compared as a byte over 255: 0xC9 is 201, so about 0.788. The
  // tolerance of 0.001 is smaller than one byte step, about 0.004, so a neighbouring value would
  // fail.
  EXPECT_NEAR(Environment().ambientSky.x, 0xC9 / 255.0f, 1e-3f);
  EXPECT_NEAR(Environment().ambientEquator.y, 0x93 / 255.0f, 1e-3f);
  EXPECT_NEAR(Environment().ambientGround.z, 0x2C / 255.0f, 1e-3f);
  EXPECT_TRUE(audio->music.empty()) << "the music waits for the loaded scene";
  SceneLoaded();
  EXPECT_EQ(audio->music, (std::vector<std::string>{"BGM_Normandy"}));
}

TEST_F(MapEnvironmentManagerTest, DefaultsGiveTheStandardThreeColours) {
  MakeMap({});
  EXPECT_TRUE(Environment().trilight);
  EXPECT_EQ(Environment().skybox, "");
  EXPECT_EQ(Environment().ambientSky, glm::vec4(1.0f));
  EXPECT_EQ(Environment().ambientEquator, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
  EXPECT_EQ(Environment().ambientGround, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(MapEnvironmentManagerTest, OneTrackIsChosenUniformly) {
  // A fixed seed gives the same 600 draws on each run, so the bounds below cannot fail now and
  // then by chance.
  engine::Random::Shared().Seed(11);
  MakeMap({"BGM_A", "BGM_B", "BGM_C"});
  for (int i = 0; i < 600; ++i) SceneLoaded();
  std::map<std::string, int> counts;
  for (const auto& m : audio->music) ++counts[m];
  ASSERT_EQ(audio->music.size(), 600u);
  ASSERT_EQ(counts.size(), 3u);
  for (const auto& [name, count] : counts) {
    // An even choice among three tracks gives about 200 each with a standard deviation near 11.5,
    // so a margin of 50 catches a skewed choice without being tight.
    EXPECT_GT(count, 150) << name;
    EXPECT_LT(count, 250) << name;
  }
}

TEST_F(MapEnvironmentManagerTest, AMapWithoutTracksPlaysNothingAndReportsNothing) {
  MakeMap({});
  engine::LogCapture log;
  SceneLoaded();
  EXPECT_TRUE(audio->music.empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MapEnvironmentManagerTest, StopsListeningWhenDestroyed) {
  // Counted before the map exists, so the test does not depend on how many others listen to the
  // same message.
  const int before = bus->SubscriberCount(VellMessageType::OnSceneLoaded);
  MapEnvironmentManager& map = MakeMap({"BGM_Normandy"});
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnSceneLoaded), before + 1);
  world.Destroy(map.GetGameObject());
  // The subscription is checked after a further frame, once the destruction has been carried out.
  world.Frame();
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnSceneLoaded), before);
  SceneLoaded();
  EXPECT_TRUE(audio->music.empty());
}

}  // namespace
}  // namespace game::level_test

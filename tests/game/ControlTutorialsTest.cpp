// The training lessons record themselves done: the machine-gun and sniper
// lessons at their mission's second wave, the SMG lesson once the grenade it
// hands over in the second group has been thrown.

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/mission/ControlTutorials.h"

namespace game::level_test {
namespace {

// Both lessons run inside a live mission: the tests move the level's wave counters by hand, step
// frames so that the lesson's own update reacts, then read the saved state. A failed assertion in
// SetUp skips the test body, so the tests can use the level pointer unchecked.
class ControlTutorials : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    StartMission(1);
    ASSERT_NE(level, nullptr);
  }
};

TEST_F(ControlTutorials, TheWaveLessonsMarkThemselvesDoneAtTheSecondWave) {
  struct Case {
    std::string_view key;
    bool sniper;
  };
  for (const Case& c : {Case{GameConstain::MACHINEGUN_CONTROL_TUT, false},
                        Case{GameConstain::SNIPER_CONTROL_TUT, true}}) {
    SCOPED_TRACE(std::string(c.key));
    PlayerPrefs::SetInt(c.key, 0);
    // The two cases share one level, and the first leaves this at 1, so without the reset the
    // sniper lesson would start in the second wave.
    level->currentWave = 0;
    engine::GameObject& lesson = world.CreateObject("Lesson");
    if (c.sniper)
      lesson.AddComponent<SniperControlTutorial>();
    else
      lesson.AddComponent<MachineGunControlTutorial>();
    world.Frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 0) << "the first wave teaches";
    EXPECT_TRUE(lesson.activeSelf());
    level->currentWave = 1;
    world.Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 1);
    EXPECT_FALSE(lesson.activeSelf());
  }
}

TEST_F(ControlTutorials, TheSmgLessonRaisesTheSaveOnceItsGrenadeIsThrown) {
  // Starting both at 0 means the 1s expected below can only come from the lesson.
  data->GetGameData().level = 0;
  data->SetGrenade(0);
  engine::GameObject& lesson = world.CreateObject("Lesson");
  auto& smg = lesson.AddComponent<SMGControlTutorial>();
  world.Frames(3);
  EXPECT_EQ(smg.step, 2);
  EXPECT_EQ(data->Grenade(), 0) << "no grenade before the second group";
  // Counted from one, unlike currentWave above, where 1 is already the second wave.
  level->currentEnemyWave = 2;
  world.Frame();
  EXPECT_EQ(smg.step, 3);
  EXPECT_EQ(data->Grenade(), 1);
  world.Frames(3);
  EXPECT_EQ(data->Level(), 0) << "the grenade is still held";
  // An empty count ends the lesson only after the handover: it was also 0 at step 2, yet the level
  // stayed 0.
  data->SetGrenade(0);  // thrown
  world.Frame();
  EXPECT_EQ(data->Level(), 1);
  EXPECT_EQ(data->levelSelect, 1);
  EXPECT_FALSE(lesson.activeSelf());
}

}  // namespace
}  // namespace game::level_test

/*
 * Drives a GlobalTimer through virtual seconds that move the game clock and a manual wall clock
 * together, starting five seconds before New Year. The tests follow the timer's stamps over the
 * end of the day, through a pause and back into step with the wall clock when focus returns. They
 * also check which listeners receive ticks and added time, and that a second timer does not
 * replace the registered one.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/core/GlobalTimer.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Counts what the timer delivers. Setting gone makes IsNull() report the listener as dead while
// the object itself still exists.
struct Listener : ITimer {
  void OnTick() override { ++ticks; }
  void OnAddTime(int sec) override { added += sec; }
  bool IsNull() override { return gone; }
  int ticks = 0, added = 0;
  bool gone = false;
};

class Timer : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetPersistentDataPath(folder.path());
    timer = &world.CreateObject("GlobalTimer").AddComponent<GlobalTimer>();
    world.Frame();
  }
  // Real seconds pass on the virtual clock and on the wall clock together.
  void Seconds(int n) {
    // Sixty steps make a second, and the wall clock moves first so that each frame already sees
    // the new time.
    for (int i = 0; i < n * 60; ++i) {
      wall.AdvanceSeconds(1.0 / 60.0);
      world.Frame();
    }
  }
  testing_support::TempFolder folder{"mf-timer"};
  engine::ManualWallClock wall{engine::DateTime{2026, 12, 31, 23, 59, 55}};
  engine::World world;
  // Declared after the world and the clock it links, so it is destroyed before either of them.
  engine::WallClockScope scope{world, wall};
  GlobalTimer* timer = nullptr;
};

TEST_F(Timer, MidnightResetsTheDayOnceWithinASecond) {
  auto& data = world.CreateObject("DataController").AddComponent<DataController>();
  world.Frame();
  data.gameData.level = 3;
  PlayerPrefs::SetInt("Claim_Daily_Reward", 1);
  EXPECT_EQ(GlobalTimer::Instance(), timer);
  // The day ends at 23:59:59 for the timer, four seconds after the starting time of 23:59:55.
  EXPECT_DOUBLE_EQ(timer->UnixTimeStampMidnight - timer->UnixTimeStampNow, 4.0);

  Seconds(3);  // 23:59:58
  EXPECT_EQ(PlayerPrefs::GetInt("Claim_Daily_Reward"), 1);
  Seconds(1);  // 23:59:59: the day is over
  EXPECT_EQ(PlayerPrefs::GetInt("Claim_Daily_Reward"), 0);
  // The next midnight is the new year's first day, not the same second again.
  PlayerPrefs::SetInt("Claim_Daily_Reward", 1);
  // Nine seconds have now passed and the clock reads 00:00:04, so a second reset would have
  // cleared the claim again.
  Seconds(5);
  EXPECT_EQ(PlayerPrefs::GetInt("Claim_Daily_Reward"), 1);
  EXPECT_DOUBLE_EQ(timer->UnixTimeStampMidnight,
                   ToolHelper::ConvertToUnixTime(engine::DateTime{2027, 1, 1, 23, 59, 59}));
}

TEST_F(Timer, PausedGameStandsStillAndFocusResynchronises) {
  const double start = timer->UnixTimeStampNow;
  Seconds(2);
  EXPECT_DOUBLE_EQ(timer->UnixTimeStampNow, start + 2);
  world.SetTimeScale(0.0f);
  // The wall clock runs on during the pause, leaving the timer three seconds behind until focus
  // returns. The stamp then jumps to start + 5 and the play time begins again at 0.
  Seconds(3);
  EXPECT_DOUBLE_EQ(timer->UnixTimeStampNow, start + 2) << "drifts while the time scale is 0";
  EXPECT_DOUBLE_EQ(timer->UnixTimePlay, 2);
  world.SendApplicationFocus(true);
  EXPECT_DOUBLE_EQ(timer->UnixTimeStampNow, ToolHelper::ConvertToUnixTimeNow());
  EXPECT_DOUBLE_EQ(timer->UnixTimePlay, 0);
}

TEST_F(Timer, ListenersHearTicksUntilTheyAreGoneAndImmortalsSurviveClearing) {
  Listener plain, immortal, leaving;
  auto destroyed = std::make_unique<Listener>();
  timer->SubcribeITimer(&plain);
  // Subscribing twice must not double the ticks or the count, so SubCount is 3: plain, leaving and
  // destroyed. The immortal listener is not included.
  timer->SubcribeITimer(&plain);
  timer->SubcribeITimer(&leaving);
  timer->SubcribeITimer(destroyed.get());
  timer->SubcribeImmortalTimer(&immortal);
  Seconds(1);
  EXPECT_EQ(plain.ticks, 1);
  EXPECT_EQ(timer->SubCount, 3);

  leaving.gone = true;
  // This listener is deleted without unsubscribing, so the timer must drop it without calling it.
  // Only plain remains in the count.
  destroyed.reset();
  Seconds(1);
  EXPECT_EQ(leaving.ticks, 1) << "a gone listener is not called";
  EXPECT_EQ(timer->TimerCount(), 1);

  timer->OnAddTime(30);
  EXPECT_EQ(plain.added, 30);
  EXPECT_EQ(immortal.added, 0) << "added time goes to the ordinary listeners";
  // Clearing removes plain, which stays at 2 ticks, while immortal gets its third.
  timer->ClearTimers();
  Seconds(1);
  EXPECT_EQ(plain.ticks, 2);
  EXPECT_EQ(immortal.ticks, 3);
}

TEST_F(Timer, ASecondTimerTicksButTheFirstStaysRegistered) {
  auto& second = world.CreateObject("Another").AddComponent<GlobalTimer>();
  world.Frame();
  Seconds(1);
  EXPECT_EQ(GlobalTimer::Instance(), timer);
  EXPECT_GT(second.UnixTimeStampNow, 0.0);
  EXPECT_EQ(timer->GetUnixTimeStampNow(false), timer->UnixTimeStampNow);
  // With true the result is the one second played, not the date stamp.
  EXPECT_EQ(timer->GetUnixTimeStampNow(true), 1.0);
}

}  // namespace
}  // namespace game

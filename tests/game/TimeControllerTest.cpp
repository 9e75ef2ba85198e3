/*
 * Drives the slow-motion controller through its slow-down, hold and return, and through the ways
 * these can be cut short. The virtual clock makes every frame 0.01 s of real time, so the phases
 * can be timed exactly. The slow-down and the return are measured in game time, the hold in real
 * time.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/mission/TimeController.h"

namespace game {
namespace {

class SlowMotion : public ::testing::Test {
 protected:
  engine::World world{std::make_unique<engine::VirtualClock>(0.01)};
  TimeController& time = world.CreateObject("TimeController").AddComponent<TimeController>();
  // Runs frames until `seconds` of real time have passed.
  void Real(double seconds) {
    // The small allowance keeps rounding in the summed frame times from costing one frame too
    // many.
    const double until = world.GetTime().unscaledTime + seconds - 1e-9;
    while (world.GetTime().unscaledTime < until) world.Frame();
  }
  float Scale() const { return world.GetTime().timeScale; }
  float Step() const { return world.GetTime().fixedDeltaTime; }
};

TEST_F(SlowMotion, ATanksDeathSlowsToOneFifthHoldsAndReturns) {
  world.Frame();
  time.DoSlowMotion(0.2f, 1.0f, 0.5f, true);
  EXPECT_TRUE(time.isSlowMotion);
  // The slow-down takes 1 s of game time, which stretches as the game slows.
  while (Scale() > 0.2f + 1e-6f && world.GetTime().frameCount < 100000) world.Frame();
  EXPECT_FLOAT_EQ(Scale(), 0.2f);
  // The fixed step moves against the scale: 0.02 at full speed, 0.1 at one fifth.
  EXPECT_NEAR(Step(), 0.1f, 1e-6f);
  const double holdStart = world.GetTime().unscaledTime;
  Real(0.49);
  EXPECT_FLOAT_EQ(Scale(), 0.2f) << "held for 0.5 s of real time";
  // Together with the 0.49 s before, this makes 0.52 s, just past the hold.
  Real(0.03);
  EXPECT_GT(Scale(), 0.2f) << "returning after the hold";
  const double returnStart = world.GetTime().time;
  while (time.isSlowMotion && world.GetTime().frameCount < 100000) world.Frame();
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_NEAR(Step(), 0.02f, 1e-6f);
  EXPECT_NEAR(world.GetTime().time - returnStart, 1.0, 0.05) << "the return takes 1 s of game time";
  EXPECT_GT(world.GetTime().unscaledTime - holdStart, 0.5);
}

TEST_F(SlowMotion, AMomentCutOffByItsSceneGoingLeavesTheGameAtFullSpeed) {
  world.Frame();
  time.DoSlowMotion(0.1f, 0.2f, 1.0f, false);
  while (Scale() > 0.1f + 1e-6f && world.GetTime().frameCount < 100000) world.Frame();
  ASSERT_NEAR(Scale(), 0.1f, 1e-6f);
  // Destroyed during its hold of 1 s, so nothing is left to run the return; the controller has to
  // reset scale and step as it goes.
  world.Destroy(time.GetGameObject());
  world.Frame();
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Step(), 0.02f);
  // A crawl set without a moment (a bullet camera's) is undone by the next
  // scene's controller.
  world.SetTimeScale(0.1f);
  // The reset happens as the component is added, before any frame.
  world.CreateObject("NextScene").AddComponent<TimeController>();
  EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(SlowMotion, ACutDuringTheSlowDownRestoresFullSpeedAtOnce) {
  engine::LogCapture log;
  world.Frame();
  time.DoSlowMotion(0.5f, 0.2f, 0.5f, true);
  world.Frames(5);
  ASSERT_LT(Scale(), 1.0f);
  time.DoKillSlowMotion();
  EXPECT_TRUE(log.Contains("DoKillSlowMotion"));
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FLOAT_EQ(Step(), 0.02f);
  EXPECT_FALSE(time.isSlowMotion);
  // Longer than the slow-down, hold and return together, so a phase left running would show.
  Real(2.0);
  EXPECT_FLOAT_EQ(Scale(), 1.0f) << "a stopped slow-down never holds or returns";
}

TEST_F(SlowMotion, ACutDuringTheHoldIsUndoneByTheReturnOnlyInItsFlag) {
  world.Frame();
  time.DoSlowMotion(0.5f, 0.2f, 0.5f, true);
  while (Scale() > 0.5f + 1e-6f) world.Frame();
  Real(0.1);  // holding
  time.DoKillSlowMotion();
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(time.isSlowMotion);
  // About 0.4 s of hold and 0.2 s of return remain, so one second covers both.
  Real(1.0);  // the return runs from 1 to 1 and ends the moment once more
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(time.isSlowMotion);
}

// The last argument says whether the moment may be cut. With false, the call leaves scale and flag
// as they were.
TEST_F(SlowMotion, AMomentThatMayNotBeCutIsNotCut) {
  world.Frame();
  time.DoSlowMotion(0.5f, 0.2f, 0.5f, false);
  world.Frames(5);
  const float before = Scale();
  time.DoKillSlowMotion();
  EXPECT_FLOAT_EQ(Scale(), before);
  EXPECT_TRUE(time.isSlowMotion);
}

}  // namespace
}  // namespace game

/*
 * Drives a World's Input service as a platform would and checks what a game reads back. Reports
 * such as Press, Move or PressKey only queue up; the next world.Frame() applies them, and the
 * getters then show the state of that frame. Each test therefore reports first, runs a frame and
 * reads last. One-frame states such as Began, Ended or a key going down are gone a frame later, so
 * an extra Frame() between two checks changes their meaning.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "support/Recorder.h"

namespace engine {
namespace {

// A new fixture, and with it a new world, is made for each test, so no touch or key carries over
// from one test to the next.
class Input_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  // Taken from world, so it must stay declared after it: members are initialised in the order they
  // are declared.
  Input& input = world.Service<Input>();
};

TEST_F(Input_, ATouchGoesThroughItsPhasesFrameByFrame) {
  input.Press(3, {100, 200});
  EXPECT_EQ(input.touchCount(), 0) << "reports take effect in the next input phase";

  world.Frame();
  ASSERT_EQ(input.touchCount(), 1);
  // t is a copy of this frame's touch. It does not follow later frames, which is why it is fetched
  // again after each one that changes it.
  Touch t = input.GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, glm::vec2(100, 200));
  // A touch that has just begun has no earlier position to differ from, so its delta is zero.
  EXPECT_EQ(t.deltaPosition, glm::vec2(0, 0));

  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

  input.Move(3, {110, 230});
  world.Frame();
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.position, glm::vec2(110, 230));
  EXPECT_EQ(t.deltaPosition, glm::vec2(10, 30));
  // The press position stays where the finger came down, while position moves on.
  EXPECT_EQ(t.pressPosition, glm::vec2(100, 200));

  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));

  // A release carries a position of its own and counts as movement too: from (110, 230) to (115,
  // 230) the delta is (5, 0), though the phase is Ended and not Moved.
  input.Release(3, {115, 230});
  world.Frame();
  t = input.GetTouch(0);
  EXPECT_EQ(t.phase, TouchPhase::Ended);
  EXPECT_EQ(t.position, glm::vec2(115, 230));
  EXPECT_EQ(t.deltaPosition, glm::vec2(5, 0));

  // The ended touch was still listed for one frame, so that a game can see it end; it takes this
  // further frame to go.
  world.Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Input_, SeveralMovesInOneFrameAddUpToOneDelta) {
  input.Press(0, {0, 0});
  world.Frame();
  input.Move(0, {5, 0});
  // Moves give positions, not offsets. The delta runs from the last frame's (0, 0) to the final
  // (9, 4); adding up the two reports would give (14, 4).
  input.Move(0, {9, 4});
  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(9, 4));

  // Back where it was: it did not move this frame.
  input.Move(0, {12, 4});
  input.Move(0, {9, 4});
  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
}

TEST_F(Input_, ATapBetweenTwoFramesIsStillSeenDownThenUp) {
  input.Press(0, {50, 60});
  // Both reports wait for the same frame, but a touch shows one phase per frame. The release is
  // held over to the next one, or a quick tap would never be seen as down.
  input.Release(0, {50, 60});
  world.Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));

  world.Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  world.Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Input_, ATouchPressedAgainRightAfterItsReleaseStartsOverInTheFrameAfter) {
  input.Press(1, {0, 0});
  world.Frame();
  input.Release(1, {0, 0});
  // Three reports take three frames here: Began, Ended, then Began again at (40, 40). The second
  // press waits until the frame that shows the end has passed.
  input.Press(1, {40, 40});
  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  world.Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(40, 40));
}

TEST_F(Input_, ACancelledTouchEndsAsCanceled) {
  input.Press(2, {1, 1});
  world.Frame();
  // A cancel names just the finger, with no position; the touch still gets its one last frame, as
  // a released one does.
  input.Cancel(2);
  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
  world.Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(Input_, TouchesKeepTheOrderTheyBeganIn) {
  // The higher id goes first, so that a list sorted by finger id would fail the checks below.
  input.Press(7, {1, 1});
  input.Press(2, {2, 2});
  world.Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).fingerId, 7);
  EXPECT_EQ(input.GetTouch(1).fingerId, 2);
  ASSERT_NE(input.FindTouch(2), nullptr);
  EXPECT_EQ(input.FindTouch(2)->position, glm::vec2(2, 2));
  EXPECT_EQ(input.FindTouch(5), nullptr);
  // An index outside the list, above or below, yields a touch with finger id -1, whereas FindTouch
  // answers an unknown id with null.
  EXPECT_EQ(input.GetTouch(2).fingerId, -1);
  EXPECT_EQ(input.GetTouch(-1).fingerId, -1);
}

TEST_F(Input_, TheMouseIsTouchZeroAndItsPositionFollowsEvenWithoutAPress) {
  input.Move(0, {300, 400});  // hovering: no touch
  world.Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(300, 400));

  input.Press(0, {310, 400});
  world.Frame();
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(1));

  world.Frame();
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonDown(0));

  input.Release(0, {320, 410});
  world.Frame();
  // In the frame of the release the button already reads as not held, and GetMouseButtonUp alone
  // tells of the change.
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(320, 410));
}

TEST_F(Input_, KeysAreHeldDownAndUpByNameInAnyCase) {
  input.PressKey("Space");
  world.Frame();
  EXPECT_TRUE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKey("SPACE"));
  EXPECT_FALSE(input.GetKeyUp("space"));
  EXPECT_FALSE(input.GetKey("r"));

  world.Frame();
  EXPECT_FALSE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKey("space"));

  input.ReleaseKey("space");
  world.Frame();
  EXPECT_TRUE(input.GetKeyUp("space"));
  // Held and up do not overlap: the frame that reports the key going up no longer counts it as
  // held.
  EXPECT_FALSE(input.GetKey("space"));

  world.Frame();
  EXPECT_FALSE(input.GetKeyUp("space"));
}

TEST_F(Input_, AKeyTappedBetweenFramesIsDownInOneFrameAndUpInTheNext) {
  input.PressKey("r");
  // Held over like the release of a quick tap: down in the first frame, up in the second.
  input.ReleaseKey("r");
  world.Frame();
  EXPECT_TRUE(input.GetKeyDown("r"));
  EXPECT_FALSE(input.GetKeyUp("r"));
  world.Frame();
  EXPECT_TRUE(input.GetKeyUp("r"));
  EXPECT_FALSE(input.GetKey("r"));
}

TEST_F(Input_, NoMoreTouchesAreDownThanAScreenTracks) {
  LogCapture log;
  // A driver gone wrong: far more fingers than a hand has, in one frame.
  for (int id = 0; id < 3 * Input::kMaxTouches; ++id) input.Press(id, {1, 1});
  world.Frame();
  ASSERT_EQ(input.touchCount(), Input::kMaxTouches);
  EXPECT_EQ(input.GetTouch(Input::kMaxTouches - 1).fingerId, Input::kMaxTouches - 1);
  // Ids 0 to 32 were pressed and 11 to 32 refused. Those 22 refusals leave a single line, which
  // names the first of them.
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"Touch 11 ignored: 11 touches are already down"}));

  // What follows an ignored press is ignored with it.
  input.Move(Input::kMaxTouches, {5, 5});
  input.Release(Input::kMaxTouches, {5, 5});
  world.Frame();
  EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
  EXPECT_EQ(input.FindTouch(Input::kMaxTouches), nullptr);

  // Once a finger lifts there is room again, and the next overflow is told again.
  input.Release(4, {1, 1});
  // The first frame shows finger 4 as Ended, the second drops it from the list, which leaves ten
  // touches and room for one more.
  world.Frame();
  world.Frame();
  input.Press(50, {2, 2});
  input.Press(51, {2, 2});
  world.Frame();
  EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
  EXPECT_NE(input.FindTouch(50), nullptr);
  EXPECT_EQ(input.FindTouch(51), nullptr);
  EXPECT_EQ(log.Count("Touch 51 ignored: 11 touches are already down"), 1);
  // One line for each overflow: the first named touch 11, this one touch 51.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(Input_, NoMoreKeysAreHeldThanAKeyboardHas) {
  LogCapture log;
  // The loop runs one past the limit on purpose: k0 to k127 fill the 128 places and k128 is the
  // one refused.
  for (int k = 0; k <= Input::kMaxHeldKeys; ++k) input.PressKey("k" + std::to_string(k));
  world.Frame();
  EXPECT_TRUE(input.GetKey("k0"));
  EXPECT_TRUE(input.GetKey("k127"));
  EXPECT_FALSE(input.GetKey("k128"));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Key k128 ignored: 128 keys are already held"}));

  // A key let go makes room, and its release is still seen.
  input.ReleaseKey("k0");
  world.Frame();
  EXPECT_TRUE(input.GetKeyUp("k0"));
  input.PressKey("k128");
  world.Frame();
  EXPECT_FALSE(input.GetKeyUp("k0"));
  EXPECT_TRUE(input.GetKeyDown("k128"));
  // Still the one line from the first overflow, since k128 found the place that k0 left.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Input_, ReportsMadeDuringAFrameAreSeenByEveryoneInTheNext) {
  auto& bot = world.CreateObject("Bot").AddComponent<testing_support::Recorder>(nullptr, "bot");
  std::vector<int> seen;
  // The first update sees 0 touches and then presses. That press waits for the input phase of the
  // next frame, so the counts are 0, 1, 1. The callback refers to locals of this test, so no frame
  // may run once the body has ended.
  bot.onUpdate = [&](testing_support::Recorder&) {
    seen.push_back(input.touchCount());
    if (seen.size() == 1) input.Press(0, {10, 10});
  };
  world.Frames(3);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 1}));
}

// One frame of a pinch: the reports made before it, and the pinch it shows.
struct PinchStep {
  enum Kind { Press, Move, Release };
  struct Report {
    Kind kind;
    int id;
    glm::vec2 at;
  };
  const char* what;
  std::vector<Report> reports;
  // Steps that expect no pinch leave this as {}, so the loop also checks that centre, distance and
  // the rest are back at their defaults.
  Pinch expected;
};

TEST_F(Input_, TwoTouchesDownMakeAPinchThatAThirdPauses) {
  using S = PinchStep;
  // The steps build on each other in one world, so their order matters. In "spread" the touches
  // stand at x 100 and 300: centre 200, distance 200, change 200 - 100 = 100, scale 200 / 100 = 2.
  // In "the third lifts" they stand at 150 and 350: the distance is 200, and the 100 gained since
  // the last pinch is not reported as a change.
  const PinchStep steps[] = {
      {"one touch", {{S::Press, 0, {100, 100}}}, {}},
      {"a second begins",
       {{S::Press, 1, {200, 100}}},
       {.active = true, .centre = {150, 100}, .distance = 100}},
      {"both still", {}, {.active = true, .centre = {150, 100}, .distance = 100}},
      {"spread",
       {{S::Move, 1, {300, 100}}},
       {.active = true, .centre = {200, 100}, .distance = 200, .deltaDistance = 100, .scale = 2}},
      {"close with both",
       {{S::Move, 0, {150, 100}}, {S::Move, 1, {250, 100}}},
       {.active = true,
        .centre = {200, 100},
        .distance = 100,
        .deltaDistance = -100,
        .scale = 0.5f}},
      {"a third touch", {{S::Press, 2, {500, 500}}}, {}},
      {"moves while three", {{S::Move, 1, {350, 100}}}, {}},
      // The pair takes up where it stands: what it moved while paused is no change.
      {"the third lifts",
       {{S::Release, 2, {500, 500}}},
       {.active = true, .centre = {250, 100}, .distance = 200}},
      {"spread again",
       {{S::Move, 1, {450, 100}}},
       {.active = true,
        .centre = {300, 100},
        .distance = 300,
        .deltaDistance = 100,
        .scale = 1.5f}},
      {"one lifts", {{S::Release, 0, {150, 100}}}, {}},
      {"one left", {}, {}},
  };
  for (const PinchStep& step : steps) {
    SCOPED_TRACE(step.what);
    for (const PinchStep::Report& r : step.reports) {
      if (r.kind == S::Press) input.Press(r.id, r.at);
      if (r.kind == S::Move) input.Move(r.id, r.at);
      if (r.kind == S::Release) input.Release(r.id, r.at);
    }
    world.Frame();
    // Touches that ended in this frame do not count: the pinch is back in the same frame in which
    // the third finger lifts, and gone in the one in which finger 0 does.
    const Pinch pinch = input.GetPinch();
    EXPECT_EQ(pinch.active, step.expected.active);
    EXPECT_EQ(pinch.centre, step.expected.centre);
    EXPECT_FLOAT_EQ(pinch.distance, step.expected.distance);
    EXPECT_FLOAT_EQ(pinch.deltaDistance, step.expected.deltaDistance);
    EXPECT_FLOAT_EQ(pinch.scale, step.expected.scale);
  }
}

TEST_F(Input_, APinchFromOnePointHasAChangeButNoScale) {
  input.Press(4, {300, 300});
  // Fingers 4 and 7 show that a pinch does not depend on the ids 0 and 1. Both start on one point,
  // so the distance is 0 and the later move makes it 40.
  input.Press(7, {300, 300});
  world.Frame();
  input.Move(7, {300, 340});
  world.Frame();
  const Pinch pinch = input.GetPinch();
  EXPECT_TRUE(pinch.active);
  EXPECT_FLOAT_EQ(pinch.deltaDistance, 40.0f);
  EXPECT_FLOAT_EQ(pinch.scale, 1.0f) << "no ratio of a distance of zero";
  EXPECT_EQ(pinch.centre, glm::vec2(300, 320));
}

}  // namespace
}  // namespace engine

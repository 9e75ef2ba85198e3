/*
 * Checks when coroutines started on a component resume, in what order they run, and that their
 * frames are freed however they end. The timing tests step a World by hand through a VirtualClock,
 * so a wait can be pinned to an exact frame. StartRoutine runs a body up to its first wait, and
 * later frames carry it on. The bodies report through pointers to the test's locals, which must
 * outlive the routine.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineFrames.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/Recorder.h"

namespace engine {
namespace {

using testing_support::Recorder;

// Counts live instances, to prove that a stopped routine's locals are freed.
struct Tracked {
  explicit Tracked(int* counter) : live(counter) { ++*live; }
  ~Tracked() { --*live; }
  int* live;
};

// Callers start the result at 0, which reads as not resumed yet.
Routine WaitThenMark(float seconds, std::uint64_t* resumedFrame, const World* world) {
  co_await WaitForSeconds(seconds);
  *resumedFrame = world->GetTime().frameCount;
}

Routine Steps(std::vector<std::string>* log, int* live) {
  // Lives in the coroutine frame, so its destructor runs when the body finishes and also when the
  // frame is destroyed while suspended at a wait.
  Tracked t(live);
  log->push_back("begin");
  co_await NextFrame{};
  log->push_back("frame");
  co_await WaitForSeconds(1.0f);
  log->push_back("second");
}

class Routines : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  GameObject& object = world.CreateObject("runner");
  Recorder& owner = object.AddComponent<Recorder>();
  // The unchecked cast holds because the world above is built with a VirtualClock.
  VirtualClock& clock = static_cast<VirtualClock&>(world.GetClock());
};

TEST_F(Routines, HalfASecondAtSixtyFramesResumesThirtyFramesLater) {
  std::uint64_t resumed = 0;
  world.Frames(3);
  owner.StartRoutine(WaitThenMark(0.5f, &resumed, &world));
  // Thirty steps of 1/60 s make 0.5 s. Started at frame 3, the routine is one frame short at 32
  // and due at 33.
  world.Frames(29);
  EXPECT_EQ(resumed, 0u);
  world.Frame();
  EXPECT_EQ(resumed, 33u);
}

// Three steps of 0.3 s and two of 0.05 s reach 1.0 s at frame 5. A frame count worked out from the
// first step would end the wait at frame 4 instead.
TEST_F(Routines, UnevenFramesResumeWhereTheTimeIsFirstReached) {
  std::uint64_t resumed = 0;
  clock.SetStep(0.3);
  owner.StartRoutine(WaitThenMark(1.0f, &resumed, &world));
  world.Frames(3);  // 0.9 s
  EXPECT_EQ(resumed, 0u);
  clock.SetStep(0.05);
  world.Frames(1);  // 0.95 s
  EXPECT_EQ(resumed, 0u);
  world.Frames(1);  // 1.0 s
  EXPECT_EQ(resumed, 5u);
}

TEST_F(Routines, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
  struct Flags {
    bool game = false, real = false;
  } flags;
  // Takes its pointer as a parameter because parameters are copied into the coroutine frame, while
  // captures would stay in the closure object.
  auto gameWait = [](Flags* f) -> Routine {
    co_await WaitForSeconds(0.1f);
    f->game = true;
  };
  auto realWait = [](Flags* f) -> Routine {
    co_await WaitForSecondsRealtime(0.1f);
    f->real = true;
  };
  world.SetTimeScale(0.0f);
  owner.StartRoutine(gameWait(&flags));
  owner.StartRoutine(realWait(&flags));
  world.Frames(60);
  EXPECT_FALSE(flags.game);
  EXPECT_TRUE(flags.real);
  world.SetTimeScale(1.0f);
  // Six steps of 1/60 s give just the 0.1 s waited for, so the frames at scale zero must not have
  // lengthened the wait.
  world.Frames(6);
  EXPECT_TRUE(flags.game);
}

TEST_F(Routines, RunsAtOnceToTheFirstWaitThenStepByStep) {
  std::vector<std::string> log;
  int live = 0;
  RoutineHandle h = owner.StartRoutine(Steps(&log, &live));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.IsRunning());
  world.Frame();
  EXPECT_EQ(log.back(), "frame");
  // The 1 s wait begins on frame 1, so it ends on frame 61, and these 59 frames stop one short.
  world.Frames(59);
  EXPECT_EQ(log.back(), "frame");
  world.Frame();
  EXPECT_EQ(log.back(), "second");
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(live, 0);
  EXPECT_EQ(world.Routines().RunningCount(), 0);
}

// Built afresh for each case, because the stops deactivate or destroy its objects. The parent lets
// a stop come from above the component's own object.
struct Rig {
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  GameObject& parent = world.CreateObject("parent");
  GameObject& object = parent.CreateChild("runner");
  Recorder& owner = object.AddComponent<Recorder>();
};

TEST(RoutineStops, FreeTheFrameWhicheverWayTheRoutineStops) {
  struct Case {
    const char* name;
    std::function<void(Rig&, RoutineHandle&)> stop;
    // Destruction waits for the end of the frame, so the routine still has
    // that frame's step.
    bool runsOneMoreStep = false;
  };
  const std::vector<Case> cases = {
      {"by handle", [](Rig& r, RoutineHandle& h) { r.owner.StopRoutine(h); }},
      {"every routine of the component", [](Rig& r, RoutineHandle&) { r.owner.StopAllRoutines(); }},
      {"object deactivated", [](Rig& r, RoutineHandle&) { r.object.SetActive(false); }},
      {"parent deactivated", [](Rig& r, RoutineHandle&) { r.parent.SetActive(false); }},
      {"object destroyed", [](Rig& r, RoutineHandle&) { r.world.Destroy(r.object); }, true},
      {"parent destroyed", [](Rig& r, RoutineHandle&) { r.world.Destroy(r.parent); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    std::vector<std::string> log;
    int live = 0;
    RoutineHandle h = rig.owner.StartRoutine(Steps(&log, &live));
    // The routine must be holding its local at the first wait, or a count of 0 later would prove
    // nothing.
    ASSERT_EQ(live, 1);
    c.stop(rig, h);
    // Long enough for an unstopped routine to log "second" at frame 61, so a failed stop would
    // show.
    rig.world.Frames(120);
    const std::vector<std::string> expected = c.runsOneMoreStep
                                                  ? std::vector<std::string>{"begin", "frame"}
                                                  : std::vector<std::string>{"begin"};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(live, 0);
    EXPECT_EQ(rig.world.Routines().RunningCount(), 0);
  }
}

TEST_F(Routines, ReactivatingDoesNotRestartStoppedRoutines) {
  std::vector<std::string> log;
  int live = 0;
  owner.StartRoutine(Steps(&log, &live));
  object.SetActive(false);
  object.SetActive(true);
  world.Frames(120);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(live, 0);
}

Routine DestroyOwnObject(Component* self, std::vector<std::string>* log) {
  co_await NextFrame{};
  self->GetWorld().Destroy(self->GetGameObject());
  log->push_back("after destroy");  // runs: destruction waits for the frame's end
  co_await NextFrame{};
  log->push_back("never");
}

Routine DeactivateOwnObject(Component* self, std::vector<std::string>* log, int* live) {
  Tracked t(live);
  co_await NextFrame{};
  // The routine being stopped is the one now executing, so its frame has to stay alive until
  // control leaves it at the next wait.
  self->GetGameObject().SetActive(false);
  log->push_back("after deactivate");  // runs on until the next wait
  co_await NextFrame{};
  log->push_back("never");
}

TEST_F(Routines, ARoutineMayDestroyOrDeactivateItsOwnObject) {
  std::vector<std::string> log;
  int live = 0;
  owner.StartRoutine(DeactivateOwnObject(&owner, &log, &live));
  world.Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"after deactivate"}));
  EXPECT_EQ(live, 0);

  log.clear();
  object.SetActive(true);
  // Tells whether the object is gone without touching it; object and owner must not be used once
  // the frames below have run.
  Handle<GameObject> handle(object);
  owner.StartRoutine(DestroyOwnObject(&owner, &log));
  world.Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"after destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_EQ(world.Routines().RunningCount(), 0);
}

Routine Child(std::vector<std::string>* log, int* live) {
  Tracked t(live);
  log->push_back("child begins");
  co_await WaitForSeconds(0.5f);
  log->push_back("child ends");
}

Routine Parent(std::vector<std::string>* log, int* live) {
  log->push_back("parent begins");
  // The child begins inside this await, within the same StartRoutine call that began the parent.
  co_await Child(log, live);
  log->push_back("parent resumes");
}

Routine InstantChild(std::vector<std::string>* log) {
  log->push_back("instant");
  co_return;
}

Routine ParentOfInstant(std::vector<std::string>* log) {
  co_await InstantChild(log);
  log->push_back("parent carries on at once");
}

TEST_F(Routines, AwaitingAChildRoutine) {
  std::vector<std::string> log;
  int live = 0;
  RoutineHandle parent = owner.StartRoutine(Parent(&log, &live));
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
  world.RunFor(0.5);
  EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                           "parent resumes"}));
  EXPECT_FALSE(parent.IsRunning());

  log.clear();
  owner.StartRoutine(ParentOfInstant(&log));
  // No frame has run since the start: a child that ends without waiting hands control straight
  // back to its parent.
  EXPECT_EQ(log, (std::vector<std::string>{"instant", "parent carries on at once"}));

  // Stopping the parent stops the child it is waiting on.
  log.clear();
  parent = owner.StartRoutine(Parent(&log, &live));
  EXPECT_EQ(live, 1);
  owner.StopRoutine(parent);
  // Checked before another frame runs, so the child's frame must be freed within StopRoutine
  // itself.
  EXPECT_EQ(live, 0);
  EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST_F(Routines, WaitUntilAndWaitForAnotherRoutine) {
  bool open = false;
  std::vector<std::string> log;
  int live = 0;
  auto gate = [](bool* isOpen, std::vector<std::string>* into) -> Routine {
    co_await WaitUntil([isOpen] { return *isOpen; });
    into->push_back("gate");
  };
  auto follower = [](RoutineHandle other, std::vector<std::string>* into) -> Routine {
    co_await WaitForRoutine(other);
    into->push_back("follower");
  };
  RoutineHandle g = owner.StartRoutine(gate(&open, &log));
  owner.StartRoutine(follower(g, &log));
  world.Frames(10);
  EXPECT_TRUE(log.empty());
  open = true;
  // One frame has to serve both routines: the gate finds its condition true, and its end releases
  // the follower.
  world.Frame();
  // The follower resumes as soon as the gate has finished.
  EXPECT_EQ(log, (std::vector<std::string>{"gate", "follower"}));
  (void)live;
}

TEST_F(Routines, AnInactiveObjectCannotStartRoutines) {
  LogCapture capture;
  object.SetActive(false);
  std::vector<std::string> log;
  int live = 0;
  // Calling Steps creates the coroutine, but its body waits for the scheduler to start it. Refused
  // here, it logs nothing and never makes its Tracked.
  RoutineHandle h = owner.StartRoutine(Steps(&log, &live));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(capture.Contains("Routine not started: \"runner\" is inactive"));
}

TEST_F(Routines, AFinishedRoutinesFrameServesTheNextOne) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "frames go straight to the heap under the address sanitizer";
#endif
  std::uint64_t resumed = 0;
  owner.StartRoutine(WaitThenMark(0.1f, &resumed, &world));
  world.Frames(10);
  ASSERT_NE(resumed, 0u);
  // Used as a baseline, since the count is not tied to this world and may include frames left by
  // earlier tests.
  const std::size_t kept = routine_detail::FreeFramesKept();
  ASSERT_GE(kept, 1u);
  // Same routine, same frame size: the kept frame is taken, not a new one.
  owner.StartRoutine(WaitThenMark(0.1f, &resumed, &world));
  // One fewer while the second routine waits in the reused frame; the count returns to kept when
  // it ends.
  EXPECT_EQ(routine_detail::FreeFramesKept(), kept - 1);
  world.Frames(10);
  EXPECT_EQ(routine_detail::FreeFramesKept(), kept);
}

TEST(RoutineHandles, OutliveTheirWorld) {
  RoutineHandle h;
  // Declared outside the block because tearing down the world destroys the suspended routine,
  // whose Tracked then writes to this counter.
  int live = 0;
  std::vector<std::string> log;
  {
    World world;
    auto& o = world.CreateObject("o");
    auto& c = o.AddComponent<Recorder>();
    h = c.StartRoutine(Steps(&log, &live));
    EXPECT_TRUE(h.IsRunning());
  }
  // The handle must answer without help from the world, which is gone by now.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace engine

// The animator's state machine as a game sees it: parameters, transitions,
// cross-fades, layers, time and the animation events it sends.

#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The texts are copied, as the name arrives as a view and the log is read only after the frame is
// over.
struct Fired {
  std::string name;
  // The world's frame count at the moment of the call; the first frame a test runs counts as 1.
  std::uint64_t frame;
  std::string state;
  int layer;
};

// Writes down every animation event its object receives, with the frame.
class EventLog : public Component, public AnimationEventReceiver {
  ENGINE_COMPONENT(EventLog)
  std::vector<Fired> fired;
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Fired& f : fired) names.push_back(f.name);
    return names;
  }
  std::vector<std::uint64_t> Frames() const {
    std::vector<std::uint64_t> frames;
    for (const Fired& f : fired) frames.push_back(f.frame);
    return frames;
  }
  void OnAnimationEvent(std::string_view name, const AnimationEvent& e) override {
    fired.push_back(
        {std::string(name), GetWorld().GetTime().frameCount, std::string(e.stateName), e.layer});
  }
};

// Degrees the bone's local rotation is turned away from identity.
float AngleOf(const Transform& t) {
  return glm::degrees(glm::angle(t.localRotation()));
}

// The world holds a humanoid with an event log and no animator; each test adds its own through
// Use, after any bone or receiver it wants in place first. The model, clock and event log
// references point into the world, so they are declared after it.
class AnimatorTest : public ::testing::Test {
 protected:
  Animator& Use(std::string_view json) {
    auto controller = LoadAnimatorController(json, "test");
    EXPECT_NE(controller, nullptr) << ::testing::PrintToString(log.Texts());
    return model.AddComponent<Animator>(std::move(controller));
  }
  // Plays "GetHit", sets "get_hit" ten frames in and runs one more frame.
  Animator& HitAgainTenFramesIntoTheHit(std::string_view json) {
    Animator& animator = Use(json);
    // Play takes effect at once, so all ten frames move GetHit. The eleventh then tells two
    // outcomes apart: a hit of 0.5 s that runs on stands at 11/30 of its length, a restarted one
    // at 1/30.
    animator.Play("GetHit");
    world.Frames(10);
    animator.SetTrigger("get_hit");
    world.Frame();
    return animator;
  }
  Transform& Bone(HumanBone bone) {
    // Finds the bone by its name under the model without asking the animator, so it also works
    // before Use has been called. It relies on the default rig's object names.
    return model.FindDescendant(HumanBoneName(bone))->GetTransform();
  }

  LogCapture log;
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  // The world takes over the clock, so the fixture gets it back by reference for SetStep. The cast
  // holds because the line above passes in a VirtualClock.
  VirtualClock& clock = static_cast<VirtualClock&>(world.GetClock());
  GameObject& model = CreateHumanoid(world, "Soldier");
  EventLog& events = model.AddComponent<EventLog>();
};

// Idle until "reload"; the reload state (1 s) fires ReloadStart at 0.26 s and
// ReloadEnd at 76 %, then leaves at its end.
constexpr const char* kReloadController = R"({
  "parameters": [{"name": "reload", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "loop": true,
     "transitions": [{"to": "Reload", "conditions": [{"parameter": "reload", "mode": "If"}]}]},
    {"name": "Reload", "length": 1.0,
     "events": [{"name": "ReloadEnd", "normalizedTime": 0.76}, {"name": "ReloadStart", "time": 0.26}],
     "transitions": [{"to": "Idle", "exitTime": 1.0}]}
  ]}]
})";

struct ScaleCase {
  float timeScale;
  std::vector<std::uint64_t> frames;  // of ReloadStart and ReloadEnd
};

// gtest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << "time scale " << c.timeScale;
}

class AnimReloadAtTimeScale : public AnimatorTest,
                              public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(AnimReloadAtTimeScale, TriggerPlaysTheStateWhoseEventsFireAtTheirTimesInGameTime) {
  world.SetTimeScale(GetParam().timeScale);
  Animator& animator = Use(kReloadController);
  // Five idle frames first, so the trigger is seen in frame 6, where the expected frame numbers
  // start counting.
  world.Frames(5);
  animator.SetTrigger("reload");
  // The slowest case fires its last event at frame 97. The remaining frames show that nothing
  // fires again once the state has gone back to Idle.
  world.Frames(300);

  std::vector<std::string> names;
  // The expected names come from the number of expected frames, so the paused case with no frames
  // expects no events.
  for (size_t i = 0; i < GetParam().frames.size(); ++i)
    names.push_back(i == 0 ? "ReloadStart" : "ReloadEnd");
  // The JSON lists ReloadEnd first, so this also checks that events come by time and not in listed
  // order.
  EXPECT_EQ(events.Names(), names);
  EXPECT_EQ(events.Frames(), GetParam().frames);
  EXPECT_FALSE(animator.GetBool("reload")) << "the transition consumes its trigger";
}

// Frame 6 enters the state and moves it one frame (1/60 s at scale 1), so
// 0.26 s is first reached in frame 5 + 16 and 0.76 s in frame 5 + 46; at
// half speed each takes twice as many frames; at scale 0 time never moves.
INSTANTIATE_TEST_SUITE_P(Scales, AnimReloadAtTimeScale,
                         ::testing::Values(ScaleCase{1.0f, {21, 51}}, ScaleCase{0.5f, {37, 97}},
                                           ScaleCase{0.0f, {}}));

TEST_F(AnimatorTest, ATriggerStillChangesStateWhileTimeStandsStill) {
  world.SetTimeScale(0.0f);
  Animator& animator = Use(kReloadController);
  world.Frame();
  animator.SetTrigger("reload");
  world.Frames(10);
  // Conditions are checked in a frame of zero length too, so the state is entered but its clock
  // stays at exactly 0 and no event time is reached.
  EXPECT_TRUE(animator.IsInState("Reload", 0));
  EXPECT_EQ(animator.GetCurrentStateNormalizedTime(0), 0.0f);
  EXPECT_TRUE(events.fired.empty());
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsOnRealTimeAtTimeScaleZero) {
  world.SetTimeScale(0.0f);
  Animator& animator = Use(kReloadController);
  animator.updateMode = AnimatorUpdateMode::UnscaledTime;
  world.Frames(5);
  animator.SetTrigger("reload");
  world.Frames(100);
  // The same frames as at time scale 1, since the unscaled step is still 1/60 s.
  EXPECT_EQ(events.Frames(), (std::vector<std::uint64_t>{21, 51}));
}

TEST_F(AnimatorTest, ExitTimeLeavesAtItsMomentAndTheNextStateKeepsTheRestOfTheFrame) {
  Animator& animator = Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Throw", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 0.95}]},
    {"name": "Idle", "length": 1.0, "loop": true}]}]})");
  // 0.95 of 0.5 s is 0.475 s, reached in frame 29 (0.4833 s).
  world.Frames(28);
  EXPECT_TRUE(animator.IsInState("Throw"));
  world.Frame();
  EXPECT_TRUE(animator.IsInState("Idle"));
  // Frame 29 ends 0.0083 s past the exit, and that rest is given to Idle. Idle is 1 s long, so its
  // normalized time equals its seconds.
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 29.0 / 60.0 - 0.475, 1e-4);
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopWaitsForItsPointInTheLoop) {
  Animator& animator = Use(R"({
    "parameters": [{"name": "stop", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "length": 1.0, "loop": true,
       "transitions": [{"to": "Stop", "exitTime": 0.5,
                        "conditions": [{"parameter": "stop", "mode": "If"}]}]},
      {"name": "Stop", "length": 1.0}]}]})");
  world.Frames(66);  // 1.1 loops: past this loop's exit point is 1.5
  // With the condition now true, a check against 0.5 alone would leave in the next frame, as 1.1
  // is already past it.
  animator.SetBool("stop", true);
  world.Frames(23);  // 1.4833
  EXPECT_TRUE(animator.IsInState("Walk"));
  world.Frame();  // 1.5
  // 90 added steps of 1/60 may round to just under 1.5, so one more frame makes sure the exit
  // point has been passed.
  world.Frame();
  EXPECT_TRUE(animator.IsInState("Stop"));
}

TEST_F(AnimatorTest, ANonLoopingStateWithoutAWayOutHoldsPastItsEnd) {
  Animator& animator = Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Dead", "length": 0.5}]}]})");
  world.Frames(60);
  EXPECT_TRUE(animator.IsInState("Dead"));
  // The time runs on past 1 instead of stopping there: 1 s over a length of 0.5 s reads 2.
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 2.0, 1e-4);
}

// Two clips that hold the left upper arm at 0 and at 90 degrees about Z.
constexpr const char* kFadeController = R"({
  "parameters": [{"name": "aim", "type": "trigger"}],
  "clips": [
    {"name": "Down", "length": 1, "loop": true,
     "tracks": [{"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [0, 0, 0]}]}]},
    {"name": "Up", "length": 1, "loop": true,
     "tracks": [{"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [0, 0, 90]}]}]}],
  "layers": [{"name": "Base", "states": [
    {"name": "Down", "clip": "Down",
     "transitions": [{"to": "Up", "duration": 0.2,
                      "conditions": [{"parameter": "aim", "mode": "If"}]}]},
    {"name": "Up", "clip": "Up"}]}]
})";

TEST_F(AnimatorTest, CrossFadeIsHalfwayAtHalfItsDuration) {
  Animator& animator = Use(kFadeController);
  world.Frames(3);
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 0.0f, 0.01f);
  animator.SetTrigger("aim");
  world.Frames(6);  // 0.1 s of the 0.2 s fade
  // During a fade the target is the state being entered, not yet the current one.
  EXPECT_TRUE(animator.IsEnteringState("Up"));
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 45.0f, 0.5f);
  world.Frames(6);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 90.0f, 0.01f);
}

TEST_F(AnimatorTest, CrossFadeByCodeBlendsLikeATransition) {
  Animator& animator = Use(kFadeController);
  world.Frame();
  // Fades without touching the aim trigger; 0.25 s of the 0.5 s is again half of 90 degrees.
  animator.CrossFade("Up", 0.5f);
  world.Frames(15);  // 0.25 s
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 45.0f, 0.5f);
  animator.Play("Down");
  // Play drops the fade, so a single frame shows the whole of Down and nothing of Up.
  world.Frame();
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 0.0f, 0.01f) << "Play cuts";
}

TEST_F(AnimatorTest, AnInterruptedFadeContinuesFromWhereThePoseWas) {
  Animator& animator = Use(kFadeController);
  world.Frame();
  animator.CrossFade("Up", 0.2f);
  world.Frames(6);  // 45 degrees
  animator.CrossFade("Down", 0.2f);
  world.Frames(6);  // halfway from 45 back to 0
  // Fading from Up's own pose of 90 degrees would give 45 here. Half of 45 shows that the new fade
  // starts from the blended pose the old one had reached.
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 22.5f, 1.5f);
}

constexpr const char* kAnyStateController = R"({
  "parameters": [{"name": "get_hit", "type": "trigger"}, {"name": "next", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "loop": true,
     "transitions": [{"to": "Walk", "conditions": [{"parameter": "next", "mode": "If"}]}]},
    {"name": "Walk", "loop": true},
    {"name": "GetHit", "length": 0.5, "transitions": [{"to": "Idle", "exitTime": 1}]}],
   "anyStateTransitions": [{"to": "GetHit",
                            "conditions": [{"parameter": "get_hit", "mode": "If"}]}]}]
})";

TEST_F(AnimatorTest, AnyStateTransitionLeavesWhicheverStateIsCurrent) {
  Animator& animator = Use(kAnyStateController);
  world.Frame();
  animator.SetTrigger("get_hit");
  world.Frame();
  EXPECT_TRUE(animator.IsInState("GetHit"));
  world.Frames(40);
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetTrigger("next");
  world.Frame();
  EXPECT_TRUE(animator.IsInState("Walk"));
  animator.SetTrigger("get_hit");
  world.Frame();
  EXPECT_TRUE(animator.IsInState("GetHit"));
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItsOwnStateUnlessAllowed) {
  Animator& animator = HitAgainTenFramesIntoTheHit(kAnyStateController);
  EXPECT_TRUE(animator.IsInState("GetHit"));
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 11.0 / 30.0, 1e-4);
  EXPECT_TRUE(animator.GetBool("get_hit")) << "a trigger no transition used stays set";
}

// The controller with its any-state hit transition allowed to restart the hit.
std::string HitAllowedToItself(std::string json) {
  // Replacing zero characters inserts the flag in front of the condition list, inside the same
  // transition object. The search text must match the controller's spacing exactly: if find fails
  // it returns npos, and replace throws std::out_of_range. The caller's text is untouched, as json
  // is a copy.
  json.replace(json.find("\"conditions\": [{\"parameter\": \"get_hit\""), 0,
               "\"canTransitionToSelf\": true, ");
  return json;
}

TEST_F(AnimatorTest, AnyStateTransitionAllowedToItselfRestartsTheState) {
  Animator& animator = HitAgainTenFramesIntoTheHit(HitAllowedToItself(kAnyStateController));
  EXPECT_TRUE(animator.IsInState("GetHit"));
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 1.0 / 30.0, 1e-4);
}

// A hit fades in over 0.1 s from any state, plays 0.5 s and fades back to
// Idle over 0.1 s from 80 % (0.4 s) of its length.
constexpr const char* kHitFadeController = R"({
  "parameters": [{"name": "get_hit", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "loop": true},
    {"name": "GetHit", "length": 0.5,
     "transitions": [{"to": "Idle", "exitTime": 0.8, "duration": 0.1}]}],
   "anyStateTransitions": [{"to": "GetHit", "duration": 0.1,
                            "conditions": [{"parameter": "get_hit", "mode": "If"}]}]}]
})";

struct FadeQueryCase {
  int frames;            // after the frame that sets the trigger's frame
  const char* current;   // the settled state
  const char* entering;  // "" when no fade runs
  const char* leaving;
  float currentTime;
  float enteringTime;  // checked only during a fade
  float leavingTime;
};

void PrintTo(const FadeQueryCase& c, std::ostream* os) {
  *os << c.frames << " frames into the hit";
}

class AnimFadeQueries : public AnimatorTest, public ::testing::WithParamInterface<FadeQueryCase> {};

TEST_P(AnimFadeQueries, NameTheSettledStateAndTheTwoSidesOfAFadeApart) {
  const FadeQueryCase& c = GetParam();
  Animator& animator = Use(kHitFadeController);
  world.Frames(30);  // Idle at 0.5
  animator.SetTrigger("get_hit");
  world.Frames(c.frames);
  // The entering name alone says whether a fade is expected; outside one, the queries for both
  // sides must come back empty together.
  const bool fading = *c.entering != '\0';
  EXPECT_EQ(animator.IsInTransition(), fading);
  EXPECT_EQ(animator.GetCurrentStateName(), c.current);
  EXPECT_TRUE(animator.IsInState(c.current));
  // While the hit fades in this is false for GetHit, and while it fades out it stays true: the
  // current state is the one being left.
  EXPECT_EQ(animator.IsInState("GetHit"), std::string_view(c.current) == "GetHit");
  // The settled state keeps its own clock. Idle is entered at the end of frame 24, so by frame 32
  // it has moved 8 frames, 8/60, and the end of the fade-out does not reset it.
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), c.currentTime, 1e-4);
  EXPECT_EQ(animator.GetEnteringStateName(), c.entering);
  EXPECT_EQ(animator.GetLeavingStateName(), c.leaving);
  for (const char* name : {"Idle", "GetHit"}) {
    EXPECT_EQ(animator.IsEnteringState(name), std::string_view(c.entering) == name) << name;
    EXPECT_EQ(animator.IsLeavingState(name), std::string_view(c.leaving) == name) << name;
  }
  // An assert, because the optionals are dereferenced below and hold nothing outside a fade.
  ASSERT_EQ(animator.GetEnteringStateNormalizedTime().has_value(), fading);
  ASSERT_EQ(animator.GetLeavingStateNormalizedTime().has_value(), fading);
  if (!fading) return;
  EXPECT_NEAR(*animator.GetEnteringStateNormalizedTime(), c.enteringTime, 1e-4);
  // Both sides go on moving during a fade: four frames into the hit, Idle has gone from 30/60 to
  // 34/60 while GetHit has reached 4/30.
  EXPECT_NEAR(*animator.GetLeavingStateNormalizedTime(), c.leavingTime, 1e-4);
}

// The hit is entered in the first frame after the trigger and moves 1/30 of
// its length a frame; Idle moves 1/60 a frame. The fade-in ends with frame
// 6, the exit time is met at the end of frame 24, the fade-out ends with
// frame 30. (Frames on the fades' last moments are left out: whether float
// sums of 1/60 reach 0.1 s there is rounding.)
INSTANTIATE_TEST_SUITE_P(
    OverAHit, AnimFadeQueries,
    ::testing::Values(FadeQueryCase{0, "Idle", "", "", 0.5f, 0.0f, 0.0f},
                      FadeQueryCase{1, "Idle", "GetHit", "Idle", 31 / 60.0f, 1 / 30.0f, 31 / 60.0f},
                      FadeQueryCase{4, "Idle", "GetHit", "Idle", 34 / 60.0f, 4 / 30.0f, 34 / 60.0f},
                      FadeQueryCase{8, "GetHit", "", "", 8 / 30.0f, 0.0f, 0.0f},
                      FadeQueryCase{24, "GetHit", "Idle", "GetHit", 0.8f, 0.0f, 0.8f},
                      FadeQueryCase{27, "GetHit", "Idle", "GetHit", 27 / 30.0f, 3 / 60.0f,
                                    27 / 30.0f},
                      FadeQueryCase{32, "Idle", "", "", 8 / 60.0f, 0.0f, 0.0f}));

TEST_F(AnimatorTest, AnInterruptedFadeLeavesTheStateItWasEntering) {
  Animator& animator = Use(kFadeController);
  world.Frame();
  animator.CrossFade("Up", 0.2f);
  world.Frames(3);
  animator.CrossFade("Down", 0.2f, 0, 0.25f);
  // Checked before the next frame: cutting into a fade at once makes the state it was entering the
  // current one, and that state is now left in turn.
  EXPECT_TRUE(animator.IsInState("Up"));
  EXPECT_TRUE(animator.IsLeavingState("Up"));
  EXPECT_TRUE(animator.IsEnteringState("Down"));
  world.Frames(3);
  // Up had moved 3 frames before the second fade and moves 3 more while it is left; Down adds the
  // same 3 to its start of 0.25.
  EXPECT_NEAR(*animator.GetLeavingStateNormalizedTime(), 6 / 60.0f, 1e-4);
  EXPECT_NEAR(*animator.GetEnteringStateNormalizedTime(), 0.25f + 3 / 60.0f, 1e-4);
  world.Frames(13);
  EXPECT_TRUE(animator.IsInState("Down"));
  EXPECT_FALSE(animator.IsInTransition());
}

TEST_F(AnimatorTest, AFadeOfAStateIntoItselfBothEntersAndLeavesIt) {
  Animator& animator = HitAgainTenFramesIntoTheHit(HitAllowedToItself(kHitFadeController));
  EXPECT_TRUE(animator.IsInState("GetHit"));
  EXPECT_TRUE(animator.IsEnteringState("GetHit"));
  // One name answers to both sides, as the old run and the new one are two separate passes through
  // the same state with their own times.
  EXPECT_TRUE(animator.IsLeavingState("GetHit"));
  EXPECT_NEAR(*animator.GetEnteringStateNormalizedTime(), 1 / 30.0f, 1e-4);
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 11 / 30.0f, 1e-4)
      << "the current state is the hit being left, not the restarted one";
}

struct ConditionCase {
  // Used as the gtest case name, so it must be unique and made of letters, digits or underscores
  // only.
  const char* name;
  const char* conditions;  // JSON list
  // A plain function pointer: a lambda converts to it only if it captures nothing.
  void (*set)(Animator&);
  bool taken;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimConditions : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimConditions, DecideWhetherTheTransitionIsTaken) {
  const ConditionCase& c = GetParam();
  // Builds a fresh controller around the case's condition list. A setter that does nothing leaves
  // the defaults to decide: f is 0.5, i is 2 and b, with no default given, is false.
  Animator& animator = Use(std::string(R"({
    "parameters": [{"name": "f", "type": "float", "default": 0.5},
                   {"name": "i", "type": "int", "default": 2},
                   {"name": "b", "type": "bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "From", "loop": true, "transitions": [{"to": "To", "conditions": )") +
                           c.conditions + R"(}]}, {"name": "To"}]}]})");
  c.set(animator);
  // One frame is enough, as the transition has neither an exit time nor a duration.
  world.Frame();
  EXPECT_EQ(animator.IsInState("To"), c.taken);
}

// Wraps body in a captureless lambda whose Animator is called a, so each body must use that name.
// Cases that change nothing pass (void)a, which keeps the parameter from counting as unused.
#define COND(name, json, body, taken)            \
  ConditionCase {                                \
    name, json, [](Animator& a) { body; }, taken \
  }

// Greater and Less are strict: 0.5 against a threshold of 0.5 satisfies neither. A list of
// conditions holds only if all of them do, so b set and i = 2 fails when the list asks for i = 5.
INSTANTIATE_TEST_SUITE_P(
    Table, AnimConditions,
    ::testing::Values(
        COND("BoolIfSet", R"([{"parameter": "b", "mode": "If"}])", a.SetBool("b", true), true),
        COND("BoolIfClear", R"([{"parameter": "b", "mode": "If"}])", a.SetBool("b", false), false),
        COND("BoolIfNotClear", R"([{"parameter": "b", "mode": "IfNot"}])", (void)a, true),
        COND("BoolIfNotSet", R"([{"parameter": "b", "mode": "IfNot"}])", a.SetBool("b", true),
             false),
        COND("FloatGreaterAbove", R"([{"parameter": "f", "mode": "Greater", "threshold": 0.5}])",
             a.SetFloat("f", 0.51f), true),
        COND("FloatGreaterEqual", R"([{"parameter": "f", "mode": "Greater", "threshold": 0.5}])",
             (void)a, false),
        COND("FloatLessBelow", R"([{"parameter": "f", "mode": "Less", "threshold": 0.5}])",
             a.SetFloat("f", 0.49f), true),
        COND("FloatLessEqual", R"([{"parameter": "f", "mode": "Less", "threshold": 0.5}])", (void)a,
             false),
        COND("FloatEqualsEnumValue", R"([{"parameter": "f", "mode": "Equals", "threshold": 3}])",
             a.SetFloat("f", 3.0f), true),
        COND("FloatEqualsOther", R"([{"parameter": "f", "mode": "Equals", "threshold": 3}])",
             a.SetFloat("f", 2.0f), false),
        COND("IntEquals", R"([{"parameter": "i", "mode": "Equals", "threshold": 2}])", (void)a,
             true),
        COND("IntEqualsOther", R"([{"parameter": "i", "mode": "Equals", "threshold": 2}])",
             a.SetInteger("i", 3), false),
        COND("IntNotEqual", R"([{"parameter": "i", "mode": "NotEqual", "threshold": 2}])",
             a.SetInteger("i", 3), true),
        COND("IntNotEqualSame", R"([{"parameter": "i", "mode": "NotEqual", "threshold": 2}])",
             (void)a, false),
        COND("IntGreater", R"([{"parameter": "i", "mode": "Greater", "threshold": 2}])",
             a.SetInteger("i", 3), true),
        COND("IntGreaterEqual", R"([{"parameter": "i", "mode": "Greater", "threshold": 2}])",
             (void)a, false),
        COND("IntLess", R"([{"parameter": "i", "mode": "Less", "threshold": 2}])",
             a.SetInteger("i", 1), true),
        COND(
            "AllMustHold",
            R"([{"parameter": "b", "mode": "If"}, {"parameter": "i", "mode": "Equals", "threshold": 2}])",
            a.SetBool("b", true), true),
        COND(
            "OneFails",
            R"([{"parameter": "b", "mode": "If"}, {"parameter": "i", "mode": "Equals", "threshold": 5}])",
            a.SetBool("b", true), false)),
    [](const ::testing::TestParamInfo<ConditionCase>& test) { return test.param.name; });

#undef COND

TEST_F(AnimatorTest, LoopingStateFiresItsEventOnEveryLoop) {
  Animator& animator = Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Run", "length": 0.25, "loop": true,
     "events": [{"name": "TriggerFootStep", "normalizedTime": 0.5}]}]}]})");
  // One loop is 15 frames. The event is due at 7.5 frames and every 15 after that, so it fires in
  // the first whole frame past each: 8, 23, 38 and 53.
  world.Frames(60);
  // 0.125 s, 0.375 s, 0.625 s, 0.875 s.
  EXPECT_EQ(events.Frames(), (std::vector<std::uint64_t>{8, 23, 38, 53}));
  // The normalized time counts loops and does not wrap: 1 s over 0.25 s is 4.
  EXPECT_NEAR(animator.GetCurrentStateNormalizedTime(), 4.0, 1e-4);
}

TEST_F(AnimatorTest, ALongFrameStillFiresASkippedEventOnceForEachPass) {
  Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Flicker", "length": 0.1, "loop": true,
     "events": [{"name": "Tick", "normalizedTime": 0.5}]}]}]})");
  clock.SetStep(0.3);
  world.Frame();  // three passes in one frame
  // The passes reach the event at 0.05, 0.15 and 0.25 s, all before the frame ends at 0.3 s, so
  // each gets its own call with the same frame number.
  EXPECT_EQ(events.Frames(), (std::vector<std::uint64_t>{1, 1, 1}));
}

TEST_F(AnimatorTest, ALongFrameOverAOneShotEventFiresItOnce) {
  Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Throw", "length": 1.0,
     "events": [{"name": "SpawmGrenade", "time": 0.1}, {"name": "GrenadeThow", "time": 0.5},
                {"name": "GrenadeThowEnd", "time": 0.9}]}]}]})");
  clock.SetStep(0.3);
  world.Frames(6);
  EXPECT_EQ(events.Names(),
            (std::vector<std::string>{"SpawmGrenade", "GrenadeThow", "GrenadeThowEnd"}));
  // The frames end at 0.3, 0.6 and 0.9 s. The last event falls right on the end of frame 3 and
  // comes there, not in frame 4; the later frames run past the state's end and repeat nothing.
  EXPECT_EQ(events.Frames(), (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(AnimatorTest, AnEventAfterTheExitTimeNeverFiresEvenWhenTheFrameCoversBoth) {
  Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Equip", "length": 1.0,
     "events": [{"name": "OnEquip", "normalizedTime": 0.4}, {"name": "OnEquipEnd", "normalizedTime": 0.55}],
     "transitions": [{"to": "Idle", "exitTime": 0.5}]},
    {"name": "Idle", "loop": true}]}]})");
  clock.SetStep(0.3);
  world.Frames(2);  // the second frame runs from 0.3 to 0.6: over 0.4, the exit at 0.5 and 0.55
  // These frames would show OnEquipEnd arriving late, if the exit had only put it off.
  world.Frames(10);
  EXPECT_EQ(events.Names(), (std::vector<std::string>{"OnEquip"}));
}

TEST_F(AnimatorTest, AStateLeftByATriggerFiresNothingMoreWhileItFadesOut) {
  Animator& animator = Use(R"({
    "parameters": [{"name": "grenade_cancer", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Throw", "length": 1.0, "events": [{"name": "GrenadeThow", "normalizedTime": 0.5}],
       "transitions": [{"to": "Idle", "duration": 0.5,
                        "conditions": [{"parameter": "grenade_cancer", "mode": "If"}]}]},
      {"name": "Idle", "loop": true}]}]})");
  world.Frames(18);  // 0.3 s
  animator.SetTrigger("grenade_cancer");
  // The event was due at 0.5 s, 0.2 s into the fade, so Throw is still part of the blend at that
  // time. Leaving alone is what silences it.
  world.Frames(60);
  EXPECT_TRUE(events.fired.empty());
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, EventsReachEveryEnabledReceiverOnTheObjectInOrder) {
  EventLog& second = model.AddComponent<EventLog>();
  EventLog& disabled = model.AddComponent<EventLog>();
  // Disabled before the first frame, so it must miss all events while the two others each get the
  // full list.
  disabled.SetEnabled(false);
  Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Reload", "length": 0.5,
     "events": [{"name": "ReloadDump", "time": 0.1}, {"name": "ReloadTake", "time": 0.2},
                {"name": "ReloadPut", "time": 0.3}]}]}]})");
  world.Frames(30);
  const std::vector<std::string> expected{"ReloadDump", "ReloadTake", "ReloadPut"};
  EXPECT_EQ(events.Names(), expected);
  EXPECT_EQ(second.Names(), expected);
  EXPECT_TRUE(disabled.fired.empty());
  EXPECT_EQ(events.fired[0].state, "Reload");
}

// Routes events to methods by name, like the game's handlers do.
class SwapHandle : public Component, public AnimationEventReceiver {
  ENGINE_COMPONENT(SwapHandle)
  std::vector<std::string> calls;
  void OnHolster() { calls.push_back("OnHolster"); }
  void OnEquip(const AnimationEvent& e) {
    calls.push_back("OnEquip " + std::to_string(e.intParameter) + " " +
                    std::string(e.stringParameter));
  }
  void OnAnimationEvent(std::string_view name, const AnimationEvent& e) override {
    // Built once, on the first event, and shared by all instances; it holds member pointers, so
    // Dispatch needs the object passed in. Handlers may take the event or leave it out, as the two
    // entries show.
    static const AnimationEventTable<SwapHandle> table{{"OnHolster", &SwapHandle::OnHolster},
                                                       {"OnEquip", &SwapHandle::OnEquip}};
    if (!table.Dispatch(*this, name, e)) calls.push_back("unhandled " + std::string(name));
  }
};

TEST_F(AnimatorTest, AnEventTableCallsTheMethodOfEachName) {
  auto& handle = model.AddComponent<SwapHandle>();
  Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Swap", "length": 0.5,
     "events": [{"name": "OnHolster", "time": 0.1}, {"name": "OnEquip", "time": 0.2, "int": 7, "string": "smg"},
                {"name": "OnEquipEnd", "time": 0.3}]}]}]})");
  world.Frames(30);
  EXPECT_EQ(handle.calls,
            (std::vector<std::string>{"OnHolster", "OnEquip 7 smg", "unhandled OnEquipEnd"}));
}

// Runs a test's reaction to each event.
class EventReaction : public Component, public AnimationEventReceiver {
  ENGINE_COMPONENT(EventReaction)
  std::function<void(std::string_view)> react;
  void OnAnimationEvent(std::string_view name, const AnimationEvent&) override {
    if (react) react(name);
  }
};

// All three times lie below 1/60 s (0.0167), so the first frame covers them and they are due in
// one go.
constexpr const char* kThreeEventsInOneFrame = R"({"layers": [{"name": "Base", "states": [
  {"name": "Burst", "length": 1.0, "events": [{"name": "One", "time": 0.01},
   {"name": "Two", "time": 0.011}, {"name": "Three", "time": 0.012}]}]}]})";

TEST_F(AnimatorTest, AHandlerThatDisablesTheAnimatorStopsTheRestOfTheFramesEvents) {
  Animator& animator = Use(kThreeEventsInOneFrame);
  auto& reaction = model.AddComponent<EventReaction>();
  reaction.react = [&](std::string_view name) {
    // Runs in the middle of the event delivery: Two and Three are already due in this frame, yet
    // must not be sent.
    if (name == "One") animator.SetEnabled(false);
  };
  world.Frames(3);
  EXPECT_EQ(events.Names(), std::vector<std::string>{"One"});
}

TEST_F(AnimatorTest, AHandlerThatUnloadsTheModelsSceneEndsTheUpdateSafely) {
  Scene& level = world.CreateScene("Level");
  Scene& main = world.GetActiveScene();
  // New objects go into the active scene, so Level is active while the soldier is built and the
  // old scene is put back afterwards.
  world.SetActiveScene(level);
  GameObject& soldier = CreateHumanoid(world, "Trooper");
  world.SetActiveScene(main);
  auto& reaction = soldier.AddComponent<EventReaction>();
  int reactions = 0;
  reaction.react = [&](std::string_view) {
    ++reactions;
    // Called from inside the soldier's own animator update, this takes away the animator, the
    // soldier and this component. Nothing below may use soldier, reaction or level once frames
    // have run.
    world.UnloadScene(level);
  };
  soldier.AddComponent<Animator>(LoadAnimatorController(kThreeEventsInOneFrame, "burst"));
  world.Frames(3);
  // A count of 1 shows that the two events still due in the frame were dropped with the scene.
  EXPECT_EQ(reactions, 1);
  EXPECT_EQ(world.FindScene("Level"), nullptr);
}

TEST_F(AnimatorTest, AClipsEventsComeWithEveryStateThatPlaysIt) {
  Use(R"({
    "clips": [{"name": "Walk", "length": 0.5, "loop": true,
               "events": [{"name": "TriggerFootStep", "time": 0.25}]}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "clip": "Walk", "events": [{"name": "Breath", "normalizedTime": 0.9}]}]}]})");
  // Thirty frames are one loop of 0.5 s. The clip's event comes at 0.25 s and the state's own at
  // 0.9 of the clip length, 0.45 s, so both lists are merged by time.
  world.Frames(30);
  EXPECT_EQ(events.Names(), (std::vector<std::string>{"TriggerFootStep", "Breath"}));
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesItsPoseTimeAndEvents) {
  Animator& animator = Use(R"({
    "clips": [{"name": "Wave", "length": 1, "loop": true, "tracks": [{"bone": "RightUpperArm",
      "rotation": [{"t": 0, "euler": [0, 0, 0]}, {"t": 0.5, "euler": [0, 0, 80]}, {"t": 1, "euler": [0, 0, 0]}]}]}],
    "layers": [{"name": "Base", "states": [
      {"name": "Wave", "clip": "Wave", "events": [{"name": "Wave", "normalizedTime": 0.5}]}]}]})");
  world.Frames(12);
  const glm::quat pose = Bone(HumanBone::RightUpperArm).localRotation();
  const float time = animator.GetCurrentStateNormalizedTime();
  animator.SetEnabled(false);
  world.Frames(60);
  EXPECT_TRUE(events.fired.empty());
  // Compared exactly, since a disabled animator may not write even a rounding error's worth of
  // change.
  EXPECT_EQ(animator.GetCurrentStateNormalizedTime(), time);
  EXPECT_EQ(Bone(HumanBone::RightUpperArm).localRotation(), pose);
  animator.SetEnabled(true);
  world.Frames(18);  // on from 0.2 to 0.5
  // World frames go on while the animator stands still: 12 + 60 + 18 = 90. The animator itself has
  // moved in only 30 of them, 0.5 s.
  EXPECT_EQ(events.Frames(), (std::vector<std::uint64_t>{90}));
  EXPECT_NEAR(AngleOf(Bone(HumanBone::RightUpperArm)), 80.0f, 0.1f);
}

TEST_F(AnimatorTest, IsInStateNamesTheCurrentStateOfEachLayer) {
  Animator& animator = Use(R"({"layers": [
    {"name": "Base", "defaultState": "Cover", "states": [{"name": "Idle"}, {"name": "Cover", "loop": true}]},
    {"name": "Hit", "weight": 0, "states": [{"name": "Empty", "loop": true}, {"name": "GetHit"}]}]})");
  world.Frame();
  // Cover is the default state by name though Idle is listed first; the Hit layer names none and
  // starts in its first state. A layer of weight 0 still keeps its state.
  EXPECT_TRUE(animator.IsInState("Cover", 0));
  EXPECT_FALSE(animator.IsInState("Idle", 0));
  EXPECT_FALSE(animator.IsInState("Cover", 1));
  EXPECT_TRUE(animator.IsInState("Empty", 1));
  EXPECT_FALSE(animator.IsInState("Cover", 5)) << "no such layer";
  EXPECT_FALSE(animator.IsInState("Cover", -1));
  animator.Play("GetHit", 1);
  EXPECT_TRUE(animator.IsInState("GetHit", 1));
  EXPECT_EQ(animator.GetCurrentStateName(1), "GetHit");
  EXPECT_EQ(animator.GetLayerIndex("Hit"), 1);
  EXPECT_EQ(animator.GetLayerName(1), "Hit");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndReportsTheNewStatesLength) {
  Animator& animator = Use(R"({"layers": [{"name": "Base", "states": [
    {"name": "Idle", "loop": true}, {"name": "Explode", "length": 2.5,
     "events": [{"name": "Boom", "normalizedTime": 0.5}]}]}]})");
  world.Frame();
  animator.Play("Explode", 0, 0.5f);
  EXPECT_TRUE(animator.IsInState("Explode"));
  EXPECT_EQ(animator.GetCurrentStateLength(), 2.5f);
  EXPECT_EQ(animator.GetCurrentStateNormalizedTime(), 0.5f);
  world.Frame();
  // Entry at 0.5 lands right on Boom, which must be neither skipped nor sent twice.
  EXPECT_EQ(events.Names(), std::vector<std::string>{"Boom"}) << "the entry time counts once";
  animator.Play("Nowhere");
  EXPECT_TRUE(animator.IsInState("Explode"));
  // An unknown state name leaves the current state alone and is reported with the object's name.
  EXPECT_EQ(log.Count("Animator on \"Soldier\": no state \"Nowhere\""), 1);
}

struct SpeedCase {
  const char* name;
  float animatorSpeed;
  float speedParameter;
  std::vector<std::uint64_t> frames;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class AnimSpeeds : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimSpeeds, ScaleHowSoonEventsCome) {
  Animator& animator = Use(R"({
    "parameters": [{"name": "speed", "type": "float", "default": 1}],
    "layers": [{"name": "Base", "states": [
      {"name": "Walk", "length": 1, "speed": 2, "speedParameter": "speed",
       "events": [{"name": "Step", "time": 0.51}]}]}]})");
  // The three speeds multiply: the state's 2, the parameter and the animator's own. With the
  // parameter at 0.5 the event at 0.51 s takes 0.51 s, frame 31; with the animator at 2 it takes
  // 0.1275 s, frame 8. A zero in any factor stops the state, which is how the last two cases stay
  // empty.
  animator.speed = GetParam().animatorSpeed;
  animator.SetFloat("speed", GetParam().speedParameter);
  world.Frames(120);
  EXPECT_EQ(events.Frames(), GetParam().frames);
}

// The state's own speed is 2: 0.51 s of its clip takes 0.255 s (frame 16).
INSTANTIATE_TEST_SUITE_P(Table, AnimSpeeds,
                         ::testing::Values(SpeedCase{"StateSpeed", 1.0f, 1.0f, {16}},
                                           SpeedCase{"HalfParameter", 1.0f, 0.5f, {31}},
                                           SpeedCase{"DoubleAnimator", 2.0f, 1.0f, {8}},
                                           SpeedCase{"ParameterZeroHolds", 1.0f, 0.0f, {}},
                                           SpeedCase{"AnimatorZeroHolds", 0.0f, 1.0f, {}}),
                         [](const ::testing::TestParamInfo<SpeedCase>& test) {
                           return test.param.name;
                         });

// The base layer turns the spine and lowers the left arm; the override layer
// raises the left arm and tries to turn the spine, but its mask holds only
// the left arm.
constexpr const char* kLayeredController = R"({
  "clips": [
    {"name": "Base", "length": 1, "tracks": [
      {"bone": "Spine", "rotation": [{"t": 0, "euler": [0, 30, 0]}]},
      {"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [0, 0, 0]}]}]},
    {"name": "Raise", "length": 1, "tracks": [
      {"bone": "Spine", "rotation": [{"t": 0, "euler": [0, 90, 0]}]},
      {"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [0, 0, 90]}]}]}],
  "layers": [
    {"name": "Base", "states": [{"name": "Base", "clip": "Base"}]},
    {"name": "Arms", "weight": 0.5, "mask": {"parts": ["LeftArm"]},
     "states": [{"name": "Raise", "clip": "Raise"}]}]
})";

TEST_F(AnimatorTest, OverrideLayerBlendsByItsWeightWithinItsMask) {
  Animator& animator = Use(kLayeredController);
  world.Frame();
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 45.0f, 0.1f);
  // Raise asks for 90 here, but the mask leaves the spine to the base layer.
  EXPECT_NEAR(AngleOf(Bone(HumanBone::Spine)), 30.0f, 0.1f);
  animator.SetLayerWeight(1, 1.0f);
  world.Frame();
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 90.0f, 0.1f);
  EXPECT_NEAR(AngleOf(Bone(HumanBone::Spine)), 30.0f, 0.1f);
  animator.SetLayerWeight(1, 0.0f);
  animator.SetLayerWeight(0, 0.0f);
  world.Frame();
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 0.0f, 0.1f);
  EXPECT_EQ(animator.GetLayerWeight(0), 1.0f) << "the base layer always weighs 1";
}

TEST_F(AnimatorTest, BonesNoClipAnimatesKeepTheirRestPose) {
  const glm::vec3 hand = Bone(HumanBone::LeftHand).localPosition();
  // Turned before the animator is added, so the 20 degrees belong to the rest pose it has to keep.
  Bone(HumanBone::Head).SetLocalRotation(Transform::FromEuler({0, 20, 0}));
  Use(kLayeredController);
  world.Frames(3);
  EXPECT_EQ(Bone(HumanBone::LeftHand).localPosition(), hand);
  EXPECT_NEAR(AngleOf(Bone(HumanBone::Head)), 20.0f, 0.01f);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
  Animator& animator = Use(kReloadController);
  animator.SetFloat("speed", 1.0f);
  // Repeated to show that the same unknown name is reported once, not on every call.
  animator.SetFloat("speed", 2.0f);
  animator.SetBool("reload", true);  // a trigger, not a bool
  EXPECT_EQ(log.Count("Animator on \"Soldier\": no float parameter \"speed\""), 1);
  EXPECT_EQ(log.Count("Animator on \"Soldier\": no bool parameter \"reload\""), 1);
  EXPECT_EQ(animator.GetFloat("speed"), 0.0f);
  world.Frame();
  // The rejected SetBool must not have set the trigger, or this frame would have left Idle.
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, ResetTriggerWithdrawsIt) {
  Animator& animator = Use(kReloadController);
  world.Frame();
  animator.SetTrigger("reload");
  EXPECT_TRUE(animator.GetBool("reload"));
  animator.ResetTrigger("reload");
  // No frame has run since SetTrigger, so no transition has used it and the withdrawal leaves
  // nothing to act on.
  world.Frame();
  EXPECT_TRUE(animator.IsInState("Idle"));
}

TEST_F(AnimatorTest, ACopiedModelAnimatesItsOwnBones) {
  Animator& original = Use(kFadeController);
  world.Frame();
  GameObject& copy = world.Instantiate(model);
  auto* copied = copy.GetComponent<Animator>();
  ASSERT_NE(copied, nullptr);
  // Only the copy is told to play, so each animator has to keep its own state.
  copied->Play("Up");
  world.Frame();
  EXPECT_NEAR(AngleOf(copy.FindDescendant("LeftUpperArm")->GetTransform()), 90.0f, 0.01f);
  // A copy that still pointed at the original's bones would turn this arm too.
  EXPECT_NEAR(AngleOf(Bone(HumanBone::LeftUpperArm)), 0.0f, 0.01f);
  EXPECT_TRUE(original.IsInState("Down"));
}

TEST_F(AnimatorTest, ControllersSwapAtRunTime) {
  Animator& animator = Use(kFadeController);
  world.Frame();
  animator.SetController(LoadAnimatorController(kReloadController, "reload"));
  // The new controller starts in its own default state at once, without a frame.
  EXPECT_TRUE(animator.IsInState("Idle"));
  animator.SetController(nullptr);
  // A frame with no controller must run; afterwards there are no layers, so the state query
  // answers false.
  world.Frame();
  EXPECT_FALSE(animator.IsInState("Idle"));
  EXPECT_EQ(animator.GetLayerCount(), 0);
}

}  // namespace
}  // namespace engine

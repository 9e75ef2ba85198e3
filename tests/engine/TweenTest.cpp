/*
 * Checks the tween engine by stepping a world with a fixed virtual clock and comparing the tweened
 * values with numbers worked out by hand. Most tests follow one path: a getter and a setter go
 * into To or a transform shortcut, the returned handle is configured by chained calls, and
 * world.Frame() then advances the tween, writes the value and runs the callbacks. The handle stays
 * usable after its tween has ended, so tests keep it to ask whether the tween is still alive.
 * Frame counts carry the arithmetic: at 0.1 s a frame, a one second tween ends on the tenth frame.
 * Later sections change tweens from inside callbacks, then tween object transforms, including
 * punches and destroyed targets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "support/ExpectNear.h"

namespace engine {
namespace {

// The slack for values in mid-flight, where float rounding shows. End values are mostly compared
// with EXPECT_EQ instead, because a finished tween has to land exactly on its end.
constexpr float kTweenEps = 1e-4f;

using testing_support::ExpectNear;

// The angle in degrees between two rotations (atan2 stays exact near zero,
// where acos of a dot product does not).
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  // The rotation that leads from a to b. Both inputs are normalised first because the conjugate is
  // the inverse only for unit quaternions.
  const glm::quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  // A quaternion and its negative are the same rotation, so abs(d.w) folds the result into 0 to
  // 180 degrees. Yaws of 10 and 350 differ by 340, which gives w = cos(170) = -0.985; without the
  // sign it reads as 20 degrees.
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// ---- easing ----------------------------------------------------------------

constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,     Ease::OutSine,      Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic,
    Ease::InQuart,     Ease::OutQuart,   Ease::InOutQuart,   Ease::InQuint,   Ease::OutQuint,
    Ease::InOutQuint,  Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo, Ease::InCirc,
    Ease::OutCirc,     Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,   Ease::InOutBack,
    Ease::InElastic,   Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

// The comparison is exact on purpose: a raw formula may miss its ends, as 2^(10t - 10) gives about
// 0.001 at t = 0. Any such remainder would show as a jump at the start or a wrong final value.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
  for (const Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(EvaluateEase(ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.0f), 1.0f);
    // Progress outside [0, 1] is clamped.
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 2.0f), 1.0f);
  }
}

// Pins the shape of the curves, which the end points alone can't tell apart.
TEST(Ease, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The in, out and in-out rows of a family check each other. OutBounce at 0.5 is 0.765625, so
  // InBounce is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
  // InOutQuad has a row on both sides of the middle because its halves use different formulas: 2 *
  // 0.25^2 = 0.125 and 1 - 2 * 0.25^2 = 0.875.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InSine, 0.5f, 0.29289322f},  // 1 - cos(pi / 4)
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.25f, 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},  // 2^-5
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.13397460f},  // 1 - sqrt(3) / 2
      {Ease::OutCirc, 0.5f, 0.86602540f},
      {Ease::InOutCirc, 0.25f, 0.06698730f},
      {Ease::InBack, 0.5f, -0.08769750f},  // dips below the start
      {Ease::OutBack, 0.5f, 1.08769750f},  // overshoots the end
      {Ease::InOutBack, 0.25f, -0.09968184f},
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},  // the first hop lands on the end
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

// An in-out curve is two halves joined at half time. If one half missed 0.5 there, the value would
// jump in the middle of the tween.
TEST(Ease, InOutCurvesPassThroughTheMiddleAtHalfTime) {
  const Ease inOut[] = {Ease::InOutSine,    Ease::InOutQuad,  Ease::InOutCubic, Ease::InOutQuart,
                        Ease::InOutQuint,   Ease::InOutExpo,  Ease::InOutCirc,  Ease::InOutBack,
                        Ease::InOutElastic, Ease::InOutBounce};
  for (const Ease ease : inOut) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(EvaluateEase(ease, 0.5f), 0.5f, 1e-5f);
  }
}

// ---- value tweens ----------------------------------------------------------

// A world stepping 0.1 s a frame and a float to tween.
class Tweens : public ::testing::Test {
 protected:
  // The frame counts in the tests below rest on this step: five frames are half of a one second
  // tween. Changing it means reworking their expected values.
  World world{std::make_unique<VirtualClock>(0.1)};
  float value = 0.0f;

  // Tweens the given float, or the fixture's own value when no target is passed. The lambdas copy
  // the pointer, not the float, so the float has to outlive every frame in which the tween runs.
  Tween FloatTo(float end, float duration, float* target = nullptr) {
    float* v = target ? target : &value;
    return To(
        world, [v] { return *v; }, [v](float x) { *v = x; }, end, duration);
  }
};

// A line from 0 to 10 over ten frames gives exactly the frame number, so frame 3 must read 3.
TEST_F(Tweens, LinearFloatIsAtTheStraightLineValueAfterEachFrame) {
  int updates = 0;
  float seenInUpdate = -1.0f;
  const Tween tween = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
    ++updates;
    seenInUpdate = value;
  });
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(value, 0.0f);  // nothing happens before the first frame
  for (int frame = 1; frame <= 9; ++frame) {
    world.Frame();
    EXPECT_NEAR(value, static_cast<float>(frame), kTweenEps) << "frame " << frame;
    EXPECT_EQ(seenInUpdate, value);  // OnUpdate runs after the value is written
  }
  EXPECT_TRUE(tween.IsActive());
  world.Frame();
  // The last frame has to write the end value itself. Ten float steps of 0.1 need not add up to
  // exactly 1, and this comparison has no slack.
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(updates, 10);
  // Frames after the end must neither call OnUpdate again nor keep the tween in the manager's
  // count.
  world.Frames(5);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

// No ease is set here. At half time OutQuad gives 1 - 0.5^2 = 0.75, so 7.5, where a linear default
// would give 5.
TEST_F(Tweens, DefaultEaseIsOutQuad) {
  FloatTo(10.0f, 1.0f);
  world.Frames(5);
  EXPECT_NEAR(value, 7.5f, kTweenEps);
}

// The start is read after the delay rather than at creation, so a change made during the delay
// becomes the new start.
TEST_F(Tweens, StartValueIsReadWhenTheDelayIsOver) {
  const Tween tween = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  world.Frames(3);
  EXPECT_EQ(value, 0.0f);
  EXPECT_EQ(tween.Elapsed(), 0.0f);  // the delay does not count
  value = 2.0f;                      // someone else moves the value meanwhile
  // These two frames bring the total to 0.5 s and use up the delay. The tween is then at progress
  // zero, so the value still reads 2.
  world.Frames(2);
  EXPECT_NEAR(value, 2.0f, kTweenEps);
  world.Frames(5);
  EXPECT_NEAR(value, 6.0f, kTweenEps);  // halfway from 2 to 10
  world.Frames(5);
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweens, LoopsRestartOrYoyoAndEndOnTheLastLoop) {
  struct Sample {
    int frame;
    float value;
  };
  struct Case {
    LoopType type;
    int loops;
    std::vector<Sample> samples;
    int endFrame;
    float endValue;
  };
  // Samples keep clear of loop boundaries such as frames 10 and 20, where the end of one loop and
  // the start of the next coincide. At frame 12 the tween is 0.2 into its second loop: Restart
  // reads 2, while Yoyo is on its way down and reads 10 - 2 = 8. Two yoyo loops end back at 0,
  // three end at 10.
  const Case cases[] = {
      {LoopType::Restart, 3, {{5, 5.0f}, {12, 2.0f}, {25, 5.0f}, {29, 9.0f}}, 30, 10.0f},
      {LoopType::Yoyo, 2, {{5, 5.0f}, {12, 8.0f}, {18, 2.0f}}, 20, 0.0f},
      {LoopType::Yoyo, 3, {{12, 8.0f}, {25, 5.0f}}, 30, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " loops " << c.loops);
    // A new world for each case, so its frames count from zero and no tween is left over from the
    // case before.
    World w{std::make_unique<VirtualClock>(0.1)};
    float v = 0.0f;
    int completions = 0;
    const Tween tween = To(
                            w, [&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                            .SetEase(Ease::Linear)
                            .SetLoops(c.loops, c.type)
                            .OnComplete([&] { ++completions; });
    // With one second loops, the total duration in seconds equals the number of loops.
    EXPECT_FLOAT_EQ(tween.Duration(), static_cast<float>(c.loops));
    int frame = 0;
    // The frame counter runs on from sample to sample, so the samples of a case must be listed in
    // rising frame order.
    for (const Sample& s : c.samples) {
      for (; frame < s.frame; ++frame) w.Frame();
      EXPECT_NEAR(v, s.value, kTweenEps) << "frame " << s.frame;
    }
    // Stops one frame short of the end, to show that the tween is alive until the last frame and
    // that completion comes in that frame and not before.
    for (; frame < c.endFrame - 1; ++frame) w.Frame();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    w.Frame();
    EXPECT_EQ(v, c.endValue);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(Tweens, EndlessYoyoKeepsGoing) {
  int completions = 0;
  const Tween tween =
      FloatTo(10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        ++completions;
      });
  // A loop count of -1 never ends, so the total is infinite while the length of a single loop
  // stays finite.
  EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
  EXPECT_FLOAT_EQ(tween.Duration(false), 0.5f);
  world.Frames(1002);  // 100.2 s: 200 loops done, 0.2 s into a forward one
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(tween.CompletedLoops(), 200);
  // Loop 200 counts from zero and is even, so it runs forward: 0.2 s of 0.5 s is 0.4 of the way,
  // or 4. The tolerance is wider here because rounding has had a thousand frames to build up.
  EXPECT_NEAR(value, 4.0f, 1e-3f);
  world.Frames(5);  // 0.3 s on: 0.5 s into the loop, then 0.2 s back down
  EXPECT_NEAR(value, 6.0f, 1e-3f);
  EXPECT_EQ(completions, 0);
}

// Even with no duration the value is left alone until a frame runs; the end value and the
// completion then arrive together.
TEST_F(Tweens, ZeroDurationCompletesOnTheFirstFrame) {
  int completions = 0;
  const Tween tween = FloatTo(3.0f, 0.0f).OnComplete([&] { ++completions; });
  EXPECT_EQ(value, 0.0f);
  world.Frame();
  EXPECT_EQ(value, 3.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(Tweens, OnCompleteRunsExactlyOnceWithTheEndValueWritten) {
  int completions = 0;
  float seen = -1.0f;
  bool activeInside = true;
  // The handle is declared before the tween is made so that the callback can capture it by
  // reference and see the value assigned afterwards. Several tests below rely on the same order.
  Tween tween;
  // 0.35 s is not a whole number of frames: the fourth frame reaches 0.4 s and overshoots. The
  // value must still be exactly 1, and the completion must not run again in the remaining frames.
  tween = FloatTo(1.0f, 0.35f).OnComplete([&] {
    ++completions;
    seen = value;
    activeInside = tween.IsActive();
  });
  world.Frames(20);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(seen, 1.0f);
  EXPECT_FALSE(activeInside);  // already dead while its completion runs
}

TEST_F(Tweens, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  int completions = 0;
  const Tween a = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  world.Frames(3);
  // A plain kill leaves the value at the 3 it had reached and skips OnComplete.
  a.Kill();
  EXPECT_FALSE(a.IsActive());
  world.Frames(3);
  EXPECT_NEAR(value, 3.0f, kTweenEps);
  EXPECT_EQ(completions, 0);

  float other = 0.0f;
  int updates = 0;
  const Tween b =
      FloatTo(10.0f, 1.0f, &other).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completions; });
  world.Frames(3);
  // Completing by a kill writes the end value and runs both callbacks at once, without waiting for
  // a frame. Three frames plus this write make the four updates expected below.
  b.Kill(true);
  EXPECT_EQ(other, 10.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 4);  // the end value is an update too
  b.Kill(true);           // dead: nothing more happens
  b.Complete();
  world.Frames(3);
  EXPECT_EQ(completions, 1);
}

// Complete on a tween that has not run yet, even one still in its delay, must first read the
// start. The yoyo case proves it: two loops end on the start value, so 4 can only come from the
// getter.
TEST_F(Tweens, CompleteBeforeTheFirstFrameReadsTheStartAndEndsOnTheLastLoop) {
  value = 4.0f;
  const Tween restart = FloatTo(10.0f, 1.0f).SetDelay(5.0f);
  restart.Complete();
  EXPECT_EQ(value, 10.0f);

  float yoyo = 4.0f;
  FloatTo(10.0f, 1.0f, &yoyo).SetLoops(2, LoopType::Yoyo).Complete();
  EXPECT_EQ(yoyo, 4.0f);  // there and back again
}

TEST_F(Tweens, KillAllCompletesOrDropsEveryTween) {
  float a = 0.0f, b = 0.0f;
  int completions = 0;
  FloatTo(1.0f, 1.0f, &a).OnComplete([&] { ++completions; });
  FloatTo(2.0f, 1.0f, &b).OnComplete([&] { ++completions; });
  world.Frame();
  world.Tweens().KillAll(true);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);

  FloatTo(5.0f, 1.0f, &a).OnComplete([&] { ++completions; });
  // This tween is dropped before its first frame, so a keeps the 1 from the earlier completion and
  // the count stays at 2.
  world.Tweens().KillAll(false);
  world.Frames(20);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(completions, 2);
}

// Paused is not dead: the tween stays active but its elapsed time stands still. Two frames before
// the pause and three after it make five, hence the value 5.
TEST_F(Tweens, PauseHoldsTheTweenAndPlayResumesIt) {
  const Tween tween = FloatTo(10.0f, 1.0f).SetEase(Ease::Linear);
  world.Frames(2);
  tween.Pause();
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  world.Frames(5);
  EXPECT_NEAR(value, 2.0f, kTweenEps);
  EXPECT_NEAR(tween.Elapsed(), 0.2f, kTweenEps);
  tween.Play();
  EXPECT_TRUE(tween.IsPlaying());
  world.Frames(3);
  EXPECT_NEAR(value, 5.0f, kTweenEps);
}

// Twelve frames are 1.2 s of a three loop tween: one loop done and 0.2 s into the second. Passing
// false asks for the single loop instead of the total.
TEST_F(Tweens, ElapsedCountsLoopsUnlessAskedNotTo) {
  const Tween tween = FloatTo(1.0f, 1.0f).SetLoops(3);
  world.Frames(12);
  EXPECT_NEAR(tween.Elapsed(), 1.2f, kTweenEps);
  EXPECT_NEAR(tween.Elapsed(false), 0.2f, kTweenEps);
  EXPECT_FLOAT_EQ(tween.Duration(), 3.0f);
  EXPECT_FLOAT_EQ(tween.Duration(false), 1.0f);
  EXPECT_EQ(tween.CompletedLoops(), 1);
}

// Components move independently, in either direction or not at all: the y of v3 goes from 2 to 2
// while x rises and z falls. The alpha of a colour blends like the other three.
TEST_F(Tweens, VectorsAndColoursBlendComponentwise) {
  glm::vec2 v2{0.0f};
  glm::vec3 v3{1.0f, 2.0f, 3.0f};
  glm::vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  To(
      world, [&] { return v2; }, [&](glm::vec2 x) { v2 = x; }, glm::vec2(4.0f, -4.0f), 1.0f)
      .SetEase(Ease::Linear);
  To(
      world, [&] { return v3; }, [&](glm::vec3 x) { v3 = x; }, glm::vec3(3.0f, 2.0f, 1.0f), 1.0f)
      .SetEase(Ease::Linear);
  To(
      world, [&] { return colour; }, [&](glm::vec4 x) { colour = x; },
      glm::vec4(1.0f, 0.0f, 0.0f, 0.0f), 1.0f)
      .SetEase(Ease::Linear);
  world.Frames(5);
  EXPECT_NEAR(v2.x, 2.0f, kTweenEps);
  EXPECT_NEAR(v2.y, -2.0f, kTweenEps);
  ExpectNear(v3, {2.0f, 2.0f, 2.0f});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(colour, glm::vec4(1.0f, 0.5f, 0.5f, 0.5f), kTweenEps)));
  world.Frames(5);
  EXPECT_EQ(colour, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
}

// SetUpdate(true) puts a tween on unscaled time.
TEST_F(Tweens, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
  float game = 0.0f, real = 0.0f;
  FloatTo(10.0f, 1.0f, &game).SetEase(Ease::Linear);
  const Tween realTime = FloatTo(10.0f, 1.0f, &real).SetEase(Ease::Linear).SetUpdate(true);
  world.SetTimeScale(0.0f);
  world.Frames(5);
  EXPECT_EQ(game, 0.0f);
  EXPECT_NEAR(real, 5.0f, kTweenEps);
  world.SetTimeScale(0.5f);
  // At half speed, four frames give the game tween 0.2 s, so it reads 2. The real time tween has
  // had 5 + 4 = 9 full frames and ends on the next one.
  world.Frames(4);
  EXPECT_NEAR(game, 2.0f, kTweenEps);
  EXPECT_NEAR(real, 9.0f, kTweenEps);
  world.Frame();
  EXPECT_EQ(real, 10.0f);
  EXPECT_FALSE(realTime.IsActive());
}

// The end value is an offset here: 5 + 2 = 7. Read as an absolute end it would give 2.
TEST_F(Tweens, RelativeEndIsAddedToTheStart) {
  value = 5.0f;
  FloatTo(2.0f, 1.0f).SetRelative();
  world.Frames(10);
  EXPECT_EQ(value, 7.0f);
}

// Calling an empty std::function throws, so a tween without a setter must be refused when it is
// made rather than fail in a later frame.
TEST_F(Tweens, WithoutASetterThereIsNoTween) {
  const Tween tween = To(
      world, [] { return 0.0f; }, std::function<void(float)>(), 1.0f, 1.0f);
  EXPECT_FALSE(tween.IsActive());
  world.Frame();
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

// ---- callbacks that change the tweens --------------------------------------

TEST_F(Tweens, KillingItselfFromItsOwnCallbacksIsSafe) {
  // The tween is already dead when its completion runs, so the three calls inside do nothing. If
  // one of them completed it again, the callback would call itself and the count would pass 1.
  int completions = 0;
  Tween fromComplete;
  fromComplete = FloatTo(1.0f, 0.2f).OnComplete([&] {
    fromComplete.Kill();
    fromComplete.Kill(true);
    fromComplete.Complete();
    ++completions;
  });

  float other = 0.0f;
  int updates = 0;
  Tween fromUpdate;
  fromUpdate = FloatTo(10.0f, 1.0f, &other).SetEase(Ease::Linear).OnUpdate([&] {
    // The value is written before OnUpdate runs, so a kill in the third update leaves 3 in place.
    if (++updates == 3) fromUpdate.Kill();
  });

  world.Frames(10);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(updates, 3);
  EXPECT_NEAR(other, 3.0f, kTweenEps);
  EXPECT_FALSE(fromUpdate.IsActive());
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(Tweens, ACallbackMayReplaceItself) {
  std::vector<std::string> calls;
  Tween tween;
  // A capture too big to sit inside the std::function: the callback must
  // still own it after it has swapped itself out.
  const std::string first = "the first callback, long enough to live on the heap";
  tween = FloatTo(1.0f, 1.0f).OnUpdate([&calls, &tween, first] {
    // This replaces the callback that is running at this moment. The next line still reads the
    // captured string, so the old callback has to stay alive until it returns.
    tween.OnUpdate([&calls] { calls.push_back("second"); });
    calls.push_back(first);
  });
  world.Frames(3);
  // The replacement takes effect from the next frame: the first frame logs the captured string,
  // the two after it log "second".
  EXPECT_EQ(calls, (std::vector<std::string>{first, "second", "second"}));
}

// Tweens run in the order they were made here, so the killer sits between its two victims. The one
// before it has already moved in frame 2, the one after it has not.
TEST_F(Tweens, KillingOtherTweensFromACallbackStopsThemAtOnce) {
  float before = 0.0f, after = 0.0f;
  const Tween earlier = FloatTo(10.0f, 1.0f, &before).SetEase(Ease::Linear);
  Tween later;
  FloatTo(1.0f, 1.0f).OnUpdate([&] {
    if (world.GetTime().frameCount == 2) {
      earlier.Kill();
      later.Kill();
    }
  });
  later = FloatTo(10.0f, 1.0f, &after).SetEase(Ease::Linear);
  world.Frames(5);
  EXPECT_NEAR(before, 2.0f, kTweenEps);  // it ran in frame 2 before the callback
  EXPECT_NEAR(after, 1.0f, kTweenEps);   // killed before its turn in frame 2
  EXPECT_FALSE(earlier.IsActive());
  EXPECT_FALSE(later.IsActive());
  // The one left is the killer itself, five frames into its ten.
  EXPECT_EQ(world.Tweens().ActiveCount(), 1);
}

TEST_F(Tweens, TweensStartedFromACallbackFirstRunInTheNextFrame) {
  float second = 0.0f, spare = 0.0f;
  Tween started;
  FloatTo(1.0f, 0.2f).OnComplete([&] {
    started = FloatTo(10.0f, 1.0f, &second).SetEase(Ease::Linear);
  });
  // A tween killed at once leaves a free place after the first one, where
  // the new tween may land; it still waits for the next frame.
  FloatTo(1.0f, 1.0f, &spare).Kill();
  // The first tween ends in the second frame and starts the new one there. Had that one run in the
  // same frame, it would read 1 instead of 0.
  world.Frames(2);
  EXPECT_TRUE(started.IsActive());
  EXPECT_EQ(second, 0.0f);
  world.Frame();
  EXPECT_NEAR(second, 1.0f, kTweenEps);
  world.Frames(9);
  EXPECT_EQ(second, 10.0f);
}

TEST_F(Tweens, KillAllFromACallbackSparesTweensStartedAfterIt) {
  float a = 0.0f, b = 0.0f, fresh = 0.0f, spare = 0.0f;
  Tween freshTween;
  FloatTo(10.0f, 1.0f, &a).SetEase(Ease::Linear).OnUpdate([&] {
    if (freshTween.IsActive()) return;
    // This also kills the tween whose callback is running, which is why a stops at 1. The tween
    // made on the next line must not be caught by the same call; it runs in frames 2 and 3 and
    // reaches 2.
    world.Tweens().KillAll(false);
    freshTween = FloatTo(10.0f, 1.0f, &fresh).SetEase(Ease::Linear);
  });
  FloatTo(10.0f, 1.0f, &b).SetEase(Ease::Linear);
  FloatTo(10.0f, 1.0f, &spare).Kill();  // a free place after the others
  world.Frames(3);
  EXPECT_NEAR(a, 1.0f, kTweenEps);
  EXPECT_EQ(b, 0.0f);  // killed before its turn in the first frame
  EXPECT_NEAR(fresh, 2.0f, kTweenEps);
  EXPECT_EQ(world.Tweens().ActiveCount(), 1);
}

TEST_F(Tweens, ChainsThatRestartFromOnCompleteReuseSlots) {
  constexpr int kChains = 50;
  // The tweens hold pointers into this vector, so it gets its full size here and must not grow
  // while they run.
  std::vector<float> values(kChains, 0.0f);
  std::vector<int> links(kChains, 0);
  // A std::function so that the lambda can call itself by name. The completion callbacks refer to
  // it, so it has to outlive the frames below.
  std::function<void(int)> startLink = [&](int i) {
    // The end alternates between 0 and 1 with the link number. The index is captured by copy
    // because the parameter is gone by the time the callback runs.
    FloatTo(static_cast<float>(links[i] % 2), 0.2f, &values[i]).OnComplete([&, i] {
      ++links[i];
      startLink(i);
    });
  };
  for (int i = 0; i < kChains; ++i) startLink(i);
  world.Frames(30);  // each link runs two frames; the next one starts in the frame after
  EXPECT_EQ(world.Tweens().ActiveCount(), kChains);
  // Thirty frames at two a link finish 15 links. The last finished one is number 14, which ends on
  // 14 % 2 = 0, the same as 1 - 15 % 2. The sixteenth has been started but has not run yet.
  for (int i = 0; i < kChains; ++i) {
    EXPECT_EQ(links[i], 15) << i;
    EXPECT_EQ(values[i], static_cast<float>(1 - links[i] % 2)) << i;
  }
}

TEST(TweenHandle, OutlivesItsWorldAndReadsDead) {
  Tween tween;
  // The use count shows whether the callback is still held: two while the tween owns a copy, one
  // again once the world has released it.
  auto captured = std::make_shared<int>(0);
  int completions = 0;
  {
    World world;
    float v = 0.0f;
    tween = To(
                world, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f)
                .OnUpdate([captured] {})
                .OnComplete([&] { ++completions; });
    world.Frames(2);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(captured.use_count(), 2);
  }
  EXPECT_EQ(completions, 0);  // a world that goes kills its tweens without completing them
  EXPECT_EQ(captured.use_count(), 1);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(tween.Elapsed(), 0.0f);
  // Setters on a dead handle do nothing but still return a handle, so a chain needs no check
  // before it.
  tween.SetEase(Ease::Linear).SetLoops(3).Pause().Play().OnComplete([&] { ++completions; });
  tween.Kill(true);
  tween.Complete();
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(Tween().IsActive());
}

// ---- transforms ------------------------------------------------------------

class TransformTweens : public Tweens {
 protected:
  // The world belongs to the base class and is therefore built before these initialisers use it.
  GameObject& object = world.CreateObject("o");
  Transform& trans = object.GetTransform();
};

TEST_F(TransformTweens, MoveAndScaleReachTheirEndValues) {
  GameObject& child = object.CreateChild("child");
  trans.SetPosition({10.0f, 0.0f, 0.0f});
  child.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  // TweenMove works in world space. The child starts at 10 + 1 = 11 on x, so halfway to (0, 4, 0)
  // is (5.5, 2, 0), whatever the parent's position.
  TweenMove(child.GetTransform(), {0.0f, 4.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  TweenScale(child.GetTransform(), 3.0f, 1.0f).SetEase(Ease::Linear);
  world.Frames(5);
  ExpectNear(child.GetTransform().position(), {5.5f, 2.0f, 0.0f});
  ExpectNear(child.GetTransform().localScale(), glm::vec3(2.0f));
  world.Frames(5);
  ExpectNear(child.GetTransform().position(), {0.0f, 4.0f, 0.0f});
  EXPECT_EQ(child.GetTransform().localScale(), glm::vec3(3.0f));

  TweenLocalMove(child.GetTransform(), {0.0f, 10.0f, 0.0f}, 1.0f).SetRelative();
  // Read after the tween is made but before its first frame, so this is still the untouched start
  // position.
  const glm::vec3 start = child.GetTransform().localPosition();
  world.Frames(10);
  ExpectNear(child.GetTransform().localPosition(), start + glm::vec3(0.0f, 10.0f, 0.0f));
}

// From 10 to 350 degrees the short way is 20 degrees back through zero. The long way would pass
// the 20 degree bound checked in each frame and would be at 180 halfway, not at zero.
TEST_F(TransformTweens, RotationTakesTheShortWay) {
  trans.SetEulerAngles({0.0f, 10.0f, 0.0f});
  const glm::quat start = trans.rotation();
  const glm::quat end = Transform::FromEuler({0.0f, 350.0f, 0.0f});
  TweenRotate(trans, {0.0f, 350.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  for (int frame = 1; frame <= 10; ++frame) {
    world.Frame();
    EXPECT_LE(AngleBetween(trans.rotation(), start), 20.0f + 1e-3f) << "frame " << frame;
    if (frame == 5) {
      EXPECT_LT(AngleBetween(trans.rotation(), glm::identity<glm::quat>()), 0.01f);
    }
  }
  EXPECT_LT(AngleBetween(trans.rotation(), end), 0.01f);

  // Across 180 degrees of yaw as well, with a quaternion end value.
  glm::quat q = Transform::FromEuler({0.0f, 170.0f, 0.0f});
  // From 170 to -170 the short way crosses 180, where plain blending of the angles would pass
  // through 0.
  To(
      world, [&] { return q; }, [&](glm::quat x) { q = x; }, Transform::FromEuler({0, -170, 0}),
      1.0f)
      .SetEase(Ease::Linear);
  world.Frames(5);
  EXPECT_LT(AngleBetween(q, Transform::FromEuler({0.0f, 180.0f, 0.0f})), 0.01f);
}

TEST_F(TransformTweens, WholeTurnsNeedAnEulerOrAddingMode) {
  // A full turn ends on the rotation it began with, so a short way blend would have nothing to do.
  // These modes keep the whole angle: 108 degrees after three frames, 180 after five, and the
  // start again after ten.
  for (const RotateMode mode : {RotateMode::FastBeyond360, RotateMode::LocalAxisAdd}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The second pass must begin from no rotation too, since an adding mode builds on whatever is
    // there.
    trans.SetLocalRotation(glm::identity<glm::quat>());
    TweenLocalRotate(trans, {0.0f, 0.0f, -360.0f}, 1.0f, mode).SetEase(Ease::Linear);
    world.Frames(3);
    EXPECT_NEAR(AngleBetween(trans.localRotation(), glm::identity<glm::quat>()), 108.0f, 0.01f);
    world.Frames(2);
    EXPECT_NEAR(AngleBetween(trans.localRotation(), glm::identity<glm::quat>()), 180.0f, 0.01f);
    ExpectNear(trans.up(), {0.0f, -1.0f, 0.0f});  // a half turn about the forward axis
    world.Frames(5);
    EXPECT_LT(AngleBetween(trans.localRotation(), glm::identity<glm::quat>()), 0.01f);
  }
}

// A roll about the object's own forward leaves forward on +X. The same 90 degrees about the
// parent's Z axis would swing it up to +Y, so the forward check tells the two apart.
TEST_F(TransformTweens, LocalAxisAddTurnsAboutTheObjectsOwnAxes) {
  trans.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});  // forward is now +X
  TweenLocalRotate(trans, {0.0f, 0.0f, 90.0f}, 1.0f, RotateMode::LocalAxisAdd);
  world.Frames(10);
  ExpectNear(trans.forward(), {1.0f, 0.0f, 0.0f});  // rolled about its own forward
  ExpectNear(trans.up(), {0.0f, 0.0f, 1.0f});
}

// A punch's lowest point either goes more than `margin` below the start or
// never below it.
void ExpectCrossing(float lowest, float startY, bool crosses, float margin) {
  if (crosses)
    EXPECT_LT(lowest, startY - margin);
  else
    EXPECT_GE(lowest, startY - 1e-5f);
}

// The punch is still running, and the next frame ends it exactly on the start.
void ExpectLastFrameEndsOnStart(World& w, const Transform& t, const Tween& punch,
                                const glm::vec3& start) {
  // Callers must stop exactly one frame before the end. The position has to match the start bit
  // for bit, so repeated punches can't make an object drift.
  EXPECT_TRUE(punch.IsActive());
  w.Frame();
  EXPECT_EQ(t.localPosition(), start);
  EXPECT_FALSE(punch.IsActive());
}

TEST_F(TransformTweens, PunchSwingsAboutTheStartAndEndsExactlyOnIt) {
  struct Case {
    float elasticity;
    bool crossesStart;
  };
  // Elasticity decides whether the swing goes past the start to the other side: full elasticity
  // takes it more than 1 below, zero keeps it on the punch side.
  for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.elasticity);
    World w{std::make_unique<VirtualClock>(1.0 / 60.0)};
    Transform& t = w.CreateObject("punched").GetTransform();
    const glm::vec3 start{1.0f, 1.0f, 1.0f};
    t.SetLocalPosition(start);
    const Tween punch = PunchPosition(t, {0.0f, 2.0f, 0.0f}, 1.0f, 10, c.elasticity);
    float lowest = start.y, highest = start.y;
    // 59 of the 60 frames in one second; the helper after the loop runs the last one.
    for (int frame = 0; frame < 59; ++frame) {
      w.Frame();
      const glm::vec3 p = t.localPosition();
      // The punch has no x or z part, so these must stay exactly as they were, without even
      // rounding noise.
      EXPECT_EQ(p.x, start.x);
      EXPECT_EQ(p.z, start.z);
      lowest = std::min(lowest, p.y);
      highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, start.y + 1.5f);          // the first swing goes most of the way
    EXPECT_LE(highest, start.y + 2.0f + 1e-4f);  // and never beyond the punch
    ExpectCrossing(lowest, start.y, c.crossesStart, 1.0f);
    ExpectLastFrameEndsOnStart(w, t, punch, start);
  }
}

TEST_F(TransformTweens, PunchScaleAndRotationComeBackToTheStart) {
  trans.SetLocalScale(glm::vec3(2.0f));
  trans.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  const glm::quat startRotation = trans.localRotation();
  PunchScale(trans, glm::vec3(0.5f), 1.0f, 3).SetEase(Ease::Linear);
  PunchRotation(trans, {-20.0f, 0.0f, 0.0f}, 1.0f, 3).SetEase(Ease::Linear);
  world.Frames(2);  // a third of the way in: the first swing is over two thirds done
  // Both bounds ask for 60 percent of the punch: 0.3 of the 0.5 in scale and 12 of the 20 degrees.
  EXPECT_GT(trans.localScale().x, 2.3f);
  EXPECT_GT(AngleBetween(trans.localRotation(), startRotation), 12.0f);
  world.Frames(8);
  EXPECT_EQ(trans.localScale(), glm::vec3(2.0f));
  EXPECT_LT(AngleBetween(trans.localRotation(), startRotation), 1e-3f);
}

// The turns of a punch counted from what a player sees: every time the
// punched value changes direction.
struct PunchTrace {
  int turns = 0;
  float first = 0.0f;   // the value at the first turn
  float lowest = 0.0f;  // the lowest value on the way
};

// Runs the given number of frames and counts reversals from the sign of the change between
// neighbouring frames. The step must be fine compared with a swing, or a reversal could fall
// between two samples.
PunchTrace TracePunch(World& w, Transform& t, int frames) {
  PunchTrace trace;
  float previous = t.localPosition().y;
  trace.lowest = previous;
  int direction = 0;
  for (int frame = 0; frame < frames; ++frame) {
    w.Frame();
    const float y = t.localPosition().y;
    const float delta = y - previous;
    // A frame without movement keeps the last direction, so a flat top counts as one turn and not
    // as a stop and a new start. Direction is 0 only until the value first moves.
    const int now = delta > 0.0f ? 1 : (delta < 0.0f ? -1 : direction);
    // A reversal is noticed one frame late, so the turning point is the previous value: for 1, 2,
    // 3, 2.5 the fall to 2.5 records a first turn at 3. The counter goes up only when the two
    // tests before it hold.
    if (direction != 0 && now != direction && ++trace.turns == 1) trace.first = previous;
    direction = now;
    previous = y;
    trace.lowest = std::min(trace.lowest, y);
  }
  return trace;
}

TEST_F(TransformTweens, PunchBySwingsTurnsThatManyTimesWhateverItsLength) {
  struct Case {
    int swings;
    float duration;
    float elasticity;
  };
  const Case cases[] = {
      {1, 0.3f, 1.0f},  {1, 3.0f, 1.0f}, {2, 0.3f, 1.0f}, {7, 0.45f, 1.0f},
      {10, 0.3f, 1.0f}, {9, 3.0f, 0.0f}, {0, 0.3f, 1.0f},  // fewer than one counts as one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.swings << " swings over " << c.duration << " s, elasticity " << c.elasticity);
    // One millisecond frames keep even the tightest case well sampled: ten swings in 0.3 s still
    // have about 30 frames each.
    World w{std::make_unique<VirtualClock>(1.0 / 1000.0)};
    Transform& t = w.CreateObject("punched").GetTransform();
    const glm::vec3 start{1.0f, 1.0f, 1.0f};
    t.SetLocalPosition(start);
    // Wrapping the count in Swings makes it the number of swings over the whole punch, independent
    // of duration. The plain 10 and 3 passed in the tests above are a different argument type.
    const Tween punch =
        PunchPosition(t, {0.0f, 2.0f, 0.0f}, c.duration, Swings{c.swings}, c.elasticity)
            .SetEase(Ease::Linear);
    // Rounded rather than cut off, since the float product may fall just below the whole number
    // and lose a frame.
    const int frames = static_cast<int>(std::lround(c.duration * 1000.0f));
    // One frame is held back for the check of the ending.
    const PunchTrace trace = TracePunch(w, t, frames - 1);
    EXPECT_EQ(trace.turns, std::max(1, c.swings));
    EXPECT_NEAR(trace.first, start.y + 2.0f, 1e-3f);  // the first turn is the full punch
    // The second turn, when there is one, swings well past the start.
    ExpectCrossing(trace.lowest, start.y, c.swings >= 2 && c.elasticity > 0.0f, 0.9f);
    ExpectLastFrameEndsOnStart(w, t, punch, start);
  }
}

TEST_F(TransformTweens, PunchScaleBySwingsUnderAnEaseEndsOnTheStart) {
  trans.SetLocalScale(glm::vec3(2.0f));
  PunchScale(trans, glm::vec3(0.5f), 0.35f, Swings{1}).SetEase(Ease::InQuad);
  // 0.2 s of 0.35 s is 0.57 of the time, which InQuad turns into about 0.33 of the progress, so
  // the punch is still on its way. The fourth frame overshoots the end and must still land exactly
  // on the start scale.
  world.Frames(2);
  EXPECT_GT(trans.localScale().x, 2.0f);
  world.Frames(2);
  EXPECT_EQ(trans.localScale(), glm::vec3(2.0f));
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(TransformTweens, KillByTargetKillsEveryTweenOfThatObjectOnly) {
  GameObject& other = world.CreateObject("other");
  float fade = 0.0f;
  const Tween move = TweenMove(trans, {5.0f, 0.0f, 0.0f}, 1.0f);
  const Tween custom = FloatTo(1.0f, 1.0f, &fade).SetTarget(object);
  const Tween otherMove = TweenMove(other.GetTransform(), {0.0f, 0.0f, 5.0f}, 1.0f);
  world.Frame();
  // The shortcut ties its tween to the object by itself, while the custom one is tied by
  // SetTarget; both count, which makes two.
  EXPECT_EQ(world.Tweens().Kill(object), 2);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(custom.IsActive());
  EXPECT_TRUE(otherMove.IsActive());

  EXPECT_EQ(world.Tweens().Kill(other, true), 1);
  ExpectNear(other.GetTransform().position(), {0.0f, 0.0f, 5.0f});
  // The completed tween is gone from the manager, so a second kill finds nothing.
  EXPECT_EQ(world.Tweens().Kill(other), 0);
}

TEST_F(TransformTweens, DestroyedTargetStopsItsTweensWithoutTouchingIt) {
  GameObject& child = object.CreateChild("child");
  GameObject& survivor = world.CreateObject("survivor");
  Transform* raw = &trans;
  int writesAfterDestroy = 0;
  bool destroyed = false;
  int completions = 0;
  // One tween for each way of being tied to the destroyed object: directly, through a child that
  // goes with it, while paused, with its target set to another object, and by SetTarget alone. All
  // of them must stop.
  const Tween tweens[] = {
      TweenMove(trans, {5.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; }),
      TweenLocalRotate(child.GetTransform(), {0.0f, 90.0f, 0.0f}, 1.0f),
      PunchScale(child.GetTransform(), glm::vec3(1.0f), 1.0f),
      TweenScale(trans, 2.0f, 1.0f).Pause(),
      // Tied to an object that lives on: the transform's own object still counts.
      TweenLocalMove(child.GetTransform(), glm::vec3(1.0f), 1.0f).SetTarget(survivor),
      To(
          world, [raw] { return raw->position().y; },
          [raw, &destroyed, &writesAfterDestroy](float y) {
            if (destroyed) {
              ++writesAfterDestroy;  // must never happen: raw dangles
              return;
            }
            raw->SetPosition({raw->position().x, y, 0.0f});
          },
          3.0f, 1.0f)
          .SetTarget(object)
          .OnComplete([&] { ++completions; }),
  };
  world.Frame();
  world.Destroy(object);
  world.Frame();  // the object goes at the end of this frame
  // Set only after the frame in which the object goes, because writes up to that point are still
  // valid.
  destroyed = true;
  // Twice the length of the tweens, so one that had survived would have written and completed by
  // now.
  world.Frames(20);
  EXPECT_EQ(writesAfterDestroy, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
  for (const Tween& t : tweens) EXPECT_FALSE(t.IsActive());
  for (const Tween& t : tweens) t.Complete();  // dead handles: no-ops
  EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweens, TweenOfAnObjectDestroyedDuringItsDelayNeverStarts) {
  bool read = false;
  // The getter records that it was called. The delay would be over after five of the ten frames,
  // so a tween that outlived its object would have read its start by then.
  const Tween tween = To(
                          world,
                          [&] {
                            read = true;
                            return 0.0f;
                          },
                          [](float) {}, 1.0f, 1.0f)
                          .SetTarget(object)
                          .SetDelay(0.5f);
  world.Destroy(object);
  world.Frames(10);
  EXPECT_FALSE(read);
  EXPECT_FALSE(tween.IsActive());
}

}  // namespace
}  // namespace engine

/*
 * Tests how virtual cameras end up as the picture of the main camera. The CameraRig fixture holds
 * a world on a virtual clock with a main camera and its brain; tests add virtual cameras, step
 * frames and read the main object's pose through Shown. Each frame the brain picks a camera by
 * priority, blends from the previous one and adds running impulses. CameraFollow adds a target and
 * a camera that follows it, for the shoulder rig, damping, aim and noise. The last tests check the
 * impulse and blend curves as plain functions, without a world.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>
#include <utility>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/CameraService.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "support/ExpectNear.h"

namespace engine {
namespace {

constexpr float kBrainEps = 1e-4f;

using testing_support::ExpectNear;

// A main camera with a brain, and virtual cameras that stand still where
// they are put (no body, no aim) unless a test gives them targets.
class CameraRig : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.01)};  // 100 frames a second: exact blend times
  // These members are initialised in the order they are declared: MakeMain needs the world, and
  // the two references below need the object it returns. Reordering them would use members before
  // they exist.
  GameObject& mainObject = MakeMain();
  Camera& camera = *mainObject.GetComponent<Camera>();
  CameraBrain& brain = *mainObject.GetComponent<CameraBrain>();

  GameObject& MakeMain() {
    auto& o = world.CreateObject("Main Camera");
    o.SetTag("MainCamera");
    o.AddComponent<Camera>();
    o.AddComponent<CameraBrain>();
    return o;
  }

  // The default priority is shared, so of two cameras made without one the later is shown.
  VirtualCamera& StillCamera(std::string name, const glm::vec3& position, int priority = 10) {
    auto& o = world.CreateObject(std::move(name));
    o.GetTransform().SetPosition(position);
    auto& v = o.AddComponent<VirtualCamera>();
    v.priority = priority;
    v.body = BodyMode::None;
    v.aim = AimMode::None;
    return v;
  }

  // The final picture, with blends, noise and impulses in it; a virtual camera's own transform
  // lacks these.
  glm::vec3 Shown() const { return mainObject.GetTransform().position(); }
};

TEST_F(CameraRig, EaseInOutBlendPassesBetweenTheCamerasSlowlyAtBothEnds) {
  brain.defaultBlend = {BlendStyle::EaseInOut, 1.0f};
  StillCamera("A", {0, 0, 0});
  world.Frames(2);
  ExpectNear(Shown(), {0, 0, 0});

  StillCamera("B", {10, 0, 0});  // same priority, newer: it wins
  std::vector<float> x;          // x[i]: shown i frames (i / 100 s) after the switch
  // Step 0 is the switch frame, which still shows A; step 100 is one full second into the blend
  // and shows B. IsBlending is therefore only checked in between.
  for (int i = 0; i <= 100; ++i) {
    world.Frame();
    x.push_back(Shown().x);
    if (i > 0 && i < 100) {
      EXPECT_TRUE(brain.IsBlending()) << i;
    }
  }
  EXPECT_FLOAT_EQ(x[0], 0.0f);
  EXPECT_GT(x[50], 0.0f);
  EXPECT_LT(x[50], 10.0f);
  EXPECT_NEAR(x[50], 5.0f, 1e-3f);  // the ease is symmetric
  // Three stretches of ten frames each. A linear blend would cover 1 unit in all three; the ease
  // has to cover more than twice as much in the middle as at either end.
  const float start = x[10] - x[0];
  const float middle = x[55] - x[45];
  const float end = x[100] - x[90];
  EXPECT_GT(middle, 2.0f * start);
  EXPECT_GT(middle, 2.0f * end);
  for (size_t i = 1; i < x.size(); ++i) EXPECT_GE(x[i], x[i - 1]);
  EXPECT_FALSE(brain.IsBlending());
  ExpectNear(Shown(), {10, 0, 0});
}

TEST_F(CameraRig, ACutIsInstantAndAPairOverrideBeatsTheDefault) {
  brain.defaultBlend = {BlendStyle::EaseInOut, 1.0f};
  // An override has a direction: this one covers A to B, not B to A.
  brain.customBlends = {{"A", "B", {BlendStyle::Cut, 0.0f}}};
  auto& a = StillCamera("A", {0, 0, 0});
  world.Frame();
  auto& b = StillCamera("B", {10, 0, 0});
  world.Frame();
  EXPECT_FALSE(brain.IsBlending());
  ExpectNear(Shown(), {10, 0, 0});

  // Back from B to A has no override: the default blend runs.
  a.Prioritize();
  // Two frames, because the first still shows B's position; only the second moves away from x =
  // 10.
  world.Frames(2);
  EXPECT_TRUE(brain.IsBlending());
  EXPECT_GT(Shown().x, 0.0f);
  EXPECT_LT(Shown().x, 10.0f);

  // A cut default with no overrides is instant as well.
  brain.customBlends.clear();
  brain.defaultBlend = {BlendStyle::Cut, 0.0f};
  // The blend to A is still under way here, so the cut must also end a running blend.
  b.Prioritize();
  world.Frame();
  EXPECT_FALSE(brain.IsBlending());
  ExpectNear(Shown(), {10, 0, 0});
}

TEST_F(CameraRig, PriorityDecidesTheShownCameraAndTheEventReportsEachChange) {
  brain.defaultBlend = {BlendStyle::Cut, 0.0f};
  std::vector<std::pair<std::string, std::string>> changes;
  // The arguments are the incoming and the outgoing camera; either is null when there is none.
  brain.AddCameraActivatedListener([&](VirtualCamera* in, VirtualCamera* out) {
    changes.emplace_back(in ? in->GetGameObject().GetName() : "-",
                         out ? out->GetGameObject().GetName() : "-");
  });
  auto& a = StillCamera("A", {0, 0, 0}, 10);
  auto& b = StillCamera("B", {5, 0, 0}, 5);
  world.Frame();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);

  b.priority = 20;
  world.Frame();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &b);
  ExpectNear(Shown(), {5, 0, 0});
  // A frame without a change of camera: the event must stay quiet, and the list at the end has no
  // entry for it.
  world.Frame();
  EXPECT_TRUE(b.IsLive());
  EXPECT_FALSE(a.IsLive());  // after a cut the old camera is off screen

  b.GetGameObject().SetActive(false);  // a disabled camera is never shown
  world.Frame();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);

  // Disabling just the component counts the same as deactivating the object, as was done with B.
  a.SetEnabled(false);
  world.Frame();
  EXPECT_EQ(brain.ActiveVirtualCamera(), nullptr);
  ExpectNear(Shown(), {0, 0, 0});  // with nothing to show the last picture stays

  // The first entry has no outgoing camera and the last no incoming one.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{
                         {"A", "-"}, {"B", "A"}, {"A", "B"}, {"-", "A"}}));
}

TEST_F(CameraRig, AmongEqualPrioritiesTheLastEnabledWins) {
  brain.defaultBlend = {BlendStyle::Cut, 0.0f};
  auto& a = StillCamera("A", {0, 0, 0});
  auto& b = StillCamera("B", {5, 0, 0});
  world.Frame();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &b);
  a.GetGameObject().SetActive(false);
  a.GetGameObject().SetActive(true);  // re-enabled: now the newest
  world.Frame();
  EXPECT_EQ(brain.ActiveVirtualCamera(), &a);
}

TEST_F(CameraRig, TheBrainHandsTheLensToTheCameraAndBlendsIt) {
  brain.defaultBlend = {BlendStyle::Linear, 1.0f};
  auto& a = StillCamera("A", {0, 0, 0});
  a.lens.fieldOfView = 60.0f;
  world.Frame();
  auto& b = StillCamera("B", {0, 0, 0});
  b.lens.fieldOfView = 30.0f;
  b.lens.nearClipPlane = 0.1f;
  world.RunFor(0.5);
  // 60 - 30 * 0.49 = 45.3.
  EXPECT_NEAR(camera.fieldOfView, 45.3f, 0.01f);  // 0.49 s in: the switch frame shows the old lens
  world.RunFor(0.6);
  // 1.1 s after the switch the 1 s blend is over, so the lens values must match B's, not just come
  // close.
  EXPECT_FLOAT_EQ(camera.fieldOfView, 30.0f);
  EXPECT_FLOAT_EQ(camera.nearClipPlane, 0.1f);
}

TEST_F(CameraRig, AGameTimeBrainHoldsStillWhileTimeIsStoppedARealTimeBrainDoesNot) {
  for (const bool realTime : {false, true}) {
    brain.ignoreTimeScale = realTime;
    brain.defaultBlend = {BlendStyle::Linear, 1.0f};
    // The previous pass left time stopped, so the scale is restored before A is shown.
    world.SetTimeScale(1.0f);
    auto& a = StillCamera("A", {0, 0, 0});
    world.Frame();
    auto& b = StillCamera("B", {10, 0, 0});
    // Time stops after A is on screen but before the brain has seen B, so the switch itself
    // happens in stopped time.
    world.SetTimeScale(0.0f);
    world.Frames(50);
    if (realTime)
      EXPECT_NEAR(Shown().x, 4.9f, 1e-3f);  // 49 frames of blend after the switch frame
    else
      EXPECT_FLOAT_EQ(Shown().x, 0.0f);
    world.Destroy(a.GetGameObject());
    world.Destroy(b.GetGameObject());
    // Lets the brain notice that both cameras are gone, so the next pass starts with none to blend
    // from.
    world.Frame();
  }
}

TEST_F(CameraRig, ABlendFromADisabledCameraStartsWhereItWasLastSeen) {
  brain.defaultBlend = {BlendStyle::Linear, 1.0f};
  auto& a = StillCamera("A", {0, 0, 0});
  world.Frame();
  auto& b = StillCamera("B", {10, 0, 0});
  a.GetGameObject().SetActive(false);  // switching cameras by deactivating the old one
  // Moved after the last frame that showed it. A blend that read this transform would show -100 +
  // 110 * 0.49 = -46.1 instead of 4.9.
  a.GetGameObject().GetTransform().SetPosition({-100, 0, 0});
  world.RunFor(0.5);
  EXPECT_NEAR(Shown().x, 4.9f, 1e-3f);
  world.Destroy(a.GetGameObject());  // even a destroyed source leaves its picture behind
  world.RunFor(0.2);
  // 70 frames since the switch, 69 of them blending: 6.9.
  EXPECT_NEAR(Shown().x, 6.9f, 1e-3f);
  (void)b;
}

// ---- follow and aim -------------------------------------------------------

class CameraFollow : public CameraRig {
 protected:
  // Declared before the follower, because MakeFollower stores the target's address.
  GameObject& target = world.CreateObject("target");
  VirtualCamera& follower = MakeFollower();

  VirtualCamera& MakeFollower() {
    auto& o = world.CreateObject("follower");
    auto& v = o.AddComponent<VirtualCamera>();
    v.follow = &target;
    v.aim = AimMode::None;
    // The offsets add up to {0.6, 0.6, -3}: shoulder 0.6 sideways, shoulder 0.1 plus arm 0.5
    // upwards, and the distance backwards. Without damping the rig stands exactly there, which
    // many tests below rely on.
    auto& rig = v.thirdPersonFollow;
    rig.damping = {0, 0, 0};
    rig.shoulderOffset = {0.6f, 0.1f, 0.0f};
    rig.verticalArmLength = 0.5f;
    rig.cameraSide = 1.0f;
    rig.cameraDistance = 3.0f;
    return v;
  }
};

TEST_F(CameraFollow, TheRigSitsOverTheChosenShoulderBehindTheTarget) {
  struct Case {
    float side;
    float yaw;
    glm::vec3 offset;  // camera minus target
  };
  const Case cases[] = {
      {1.0f, 0.0f, {0.6f, 0.6f, -3.0f}},
      {0.0f, 0.0f, {-0.6f, 0.6f, -3.0f}},
      {0.5f, 0.0f, {0.0f, 0.6f, -3.0f}},
      {1.0f, 90.0f, {-3.0f, 0.6f, -0.6f}},  // facing +X: behind is -X, the right shoulder is -Z
  };
  target.GetTransform().SetPosition({4, 1, 2});
  // Damping is off, so one frame is enough for the rig to reach each new side and heading.
  for (const auto& c : cases) {
    follower.thirdPersonFollow.cameraSide = c.side;
    target.GetTransform().SetEulerAngles({0, c.yaw, 0});
    world.Frame();
    ExpectNear(Shown() - target.GetTransform().position(), c.offset);
    // With no aim the camera takes its direction from the target's heading.
    ExpectNear(mainObject.GetTransform().forward(), target.GetTransform().forward());
  }
}

TEST_F(CameraFollow, WithoutDampingTheRigKeepsItsPlaceBehindAMovingTarget) {
  world.Frame();
  for (int i = 0; i < 30; ++i) {
    target.GetTransform().Translate({0.1f, 0, 0.2f}, true);
    world.Frame();
    // Checked after every single frame: the camera has to use the target's position of the same
    // frame, or it would trail by one step.
    ExpectNear(Shown() - target.GetTransform().position(), {0.6f, 0.6f, -3.0f});
  }
}

TEST_F(CameraFollow, DampingLagsBehindAMoveAndThenCatchesUp) {
  follower.thirdPersonFollow.damping = {0.0f, 0.0f, 0.5f};
  world.Frame();
  const glm::vec3 rest{0.6f, 0.6f, -3.0f};
  for (int i = 0; i < 50; ++i) {  // 5 m/s forward for half a second
    target.GetTransform().Translate({0, 0, 0.05f}, true);
    world.Frame();
  }
  const glm::vec3 moving = Shown() - target.GetTransform().position();
  EXPECT_LT(moving.z, rest.z - 0.2f);        // trails further behind than at rest
  EXPECT_NEAR(moving.x, rest.x, kBrainEps);  // sideways and up are not damped
  EXPECT_NEAR(moving.y, rest.y, kBrainEps);

  world.RunFor(0.5);  // one damping time after the stop: within 1 % of the gap
  const float gapAfter = (Shown() - target.GetTransform().position()).z - rest.z;
  // The limit is a share of the lag before the stop, so it holds whatever that lag was: 0.2 m
  // would have to shrink below 0.0022 m.
  EXPECT_LT(std::abs(gapAfter), 0.011f * std::abs(moving.z - rest.z));
  world.RunFor(2.0);
  ExpectNear(Shown() - target.GetTransform().position(), rest, 1e-3f);
}

TEST_F(CameraFollow, ACameraThatBecomesLiveLandsOnItsTargetWithoutLag) {
  follower.thirdPersonFollow.damping = {1, 1, 1};
  world.Frame();
  follower.GetGameObject().SetActive(false);
  target.GetTransform().SetPosition({50, 0, 0});
  // Runs while the follower is inactive, so the target's jump of 50 m falls in a time when the
  // camera is not live.
  world.Frame();
  follower.GetGameObject().SetActive(true);
  // With a cut the picture shows the rig's own position, so lag in the rig cannot be mistaken for
  // a blend.
  brain.defaultBlend = {BlendStyle::Cut, 0.0f};
  world.Frame();
  ExpectNear(Shown(), glm::vec3(50, 0, 0) + glm::vec3(0.6f, 0.6f, -3.0f));
}

TEST_F(CameraFollow, HardLookAtAimsStraightAndTheComposerTurnsThereWithDamping) {
  auto& subject = world.CreateObject("subject");
  subject.GetTransform().SetPosition({10, 0, 0});
  follower.lookAt = &subject;
  follower.aim = AimMode::HardLookAt;
  world.Frame();
  // Measured from the shown position and worked out anew on each call, so it follows both the
  // subject and the camera.
  auto lookDirection = [&] { return glm::normalize(subject.GetTransform().position() - Shown()); };
  ExpectNear(mainObject.GetTransform().forward(), lookDirection());

  follower.aim = AimMode::Composer;
  follower.composer.horizontalDamping = 0.5f;
  // The subject jumps to the other side. With the target at the origin, a camera that had not
  // turned at all would give a dot of about -0.83, and a finished turn gives 1.
  subject.GetTransform().SetPosition({-10, 0, 0});
  world.Frame();
  const float turnedEarly = glm::dot(mainObject.GetTransform().forward(), lookDirection());
  EXPECT_LT(turnedEarly, 0.9f);  // still turning
  // Four damping times, enough for the turn to settle.
  world.RunFor(2.0);
  EXPECT_GT(glm::dot(mainObject.GetTransform().forward(), lookDirection()), 0.9999f);
}

TEST_F(CameraFollow, NoiseShakesAroundTheRigAndVanishesAtZeroGain) {
  follower.noise.profile = NoiseProfile::Handheld();
  // With zero gain the profile is set but must leave the pose untouched.
  follower.noise.amplitudeGain = 0.0f;
  world.Frames(10);
  ExpectNear(Shown() - target.GetTransform().position(), {0.6f, 0.6f, -3.0f});

  follower.noise.amplitudeGain = 2.0f;
  follower.noise.frequencyGain = 3.0f;
  float largest = 0.0f;
  for (int i = 0; i < 200; ++i) {
    world.Frame();
    // The largest offset over 2 s is kept, because a wave passes through zero and a single frame
    // could miss the shake.
    largest = std::max(largest, glm::length(Shown() - target.GetTransform().position() -
                                            glm::vec3(0.6f, 0.6f, -3.0f)));
  }
  EXPECT_GT(largest, 0.005f);
  EXPECT_LT(largest, 0.1f);  // two waves of 0.02 m doubled, at most
  // The rig itself never drifts: the virtual camera's object holds the raw pose.
  ExpectNear(follower.GetTransform().position() - target.GetTransform().position(),
             {0.6f, 0.6f, -3.0f});
}

// ---- impulses -------------------------------------------------------------

class CameraImpulseTest : public CameraRig, public ::testing::WithParamInterface<ImpulseShape> {};

// Runs once per shape. The fixture adds only the parameter interface, since CameraRig already
// brings in the test base class.
TEST_P(CameraImpulseTest, AnImpulseShakesTheCameraAndSettlesBackToZero) {
  StillCamera("A", {1, 2, 3});
  auto& source = world.CreateObject("shaker").AddComponent<ImpulseSource>();
  source.definition.shape = GetParam();
  source.definition.duration = 0.5f;
  // Set for every run, but it matters to the custom shape; the built-in ones are evaluated
  // elsewhere with an empty curve.
  source.definition.customCurve = {{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
  brain.impulseListener.useCameraSpace = false;
  world.Frame();
  ExpectNear(Shown(), {1, 2, 3});

  source.GenerateImpulse({0.0f, 1.0f, 0.0f});
  float largest = 0.0f;
  // 50 frames are the impulse's full 0.5 s, so the frame after the loop is the first one past its
  // end.
  for (int i = 0; i < 50; ++i) {
    world.Frame();
    const glm::vec3 offset = Shown() - glm::vec3(1, 2, 3);
    EXPECT_NEAR(offset.x, 0.0f, kBrainEps);  // only along the velocity
    largest = std::max(largest, std::abs(offset.y));
  }
  EXPECT_GT(largest, 0.3f);
  EXPECT_LE(largest, 1.0f + kBrainEps);
  world.Frame();
  ExpectNear(Shown(), {1, 2, 3}, 1e-6f);
  // An impulse that has ended is dropped, not kept with a zero offset.
  EXPECT_EQ(world.Service<CameraService>().RunningImpulseCount(), 0);
}

std::string ShapeName(const ::testing::TestParamInfo<ImpulseShape>& info) {
  static const char* const kNames[] = {"Custom", "Recoil", "Bump", "Explosion", "Rumble"};
  // Indexed by the enum's value, so the names must keep the order of ImpulseShape, and a new shape
  // needs its name here. GoogleTest accepts only letters, digits and underscores in these names.
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Shapes, CameraImpulseTest,
                         ::testing::Values(ImpulseShape::Recoil, ImpulseShape::Bump,
                                           ImpulseShape::Explosion, ImpulseShape::Rumble,
                                           ImpulseShape::Custom),
                         ShapeName);

TEST_F(CameraRig, ImpulsesAddUpAndFollowTheCameraFrameAndTheListenerGain) {
  auto& a = StillCamera("A", {0, 0, 0});
  a.GetTransform().SetEulerAngles({0, 90, 0});  // looking along +X
  auto& source = world.CreateObject("shaker").AddComponent<ImpulseSource>();
  // A flat curve at 1 for 1 s keeps the offset constant, so the sums below do not depend on the
  // frame.
  source.definition = {ImpulseShape::Custom, {{0.0f, 1.0f}, {1.0f, 1.0f}}, 1.0f};
  world.Frame();
  source.GenerateImpulse({0, 0, -1});  // a recoil: backwards in the camera's frame
  source.GenerateImpulseWithForce(0.0f);
  source.GenerateImpulse({0, 0, -1});
  world.Frame();
  // Two impulses of 1 add up to 2, and the one with zero force adds nothing. Backwards for a
  // camera looking along +X is -X; without the turn into its frame the result would be {0, 0, -2}.
  ExpectNear(Shown(), {-2, 0, 0});
  // The gain is applied each frame, so it also changes impulses already running: -2 * 0.5 = -1.
  brain.impulseListener.gain = 0.5f;
  world.Frame();
  ExpectNear(Shown(), {-1, 0, 0});
  brain.impulseListener.enabled = false;
  world.Frame();
  ExpectNear(Shown(), {0, 0, 0});
}

TEST(CameraImpulseShape, EveryBuiltInShapeStartsAndEndsAtZero) {
  for (const ImpulseShape shape :
       {ImpulseShape::Recoil, ImpulseShape::Bump, ImpulseShape::Explosion, ImpulseShape::Rumble}) {
    EXPECT_FLOAT_EQ(EvaluateImpulseShape(shape, {}, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateImpulseShape(shape, {}, 1.0f), 0.0f);
    // Close to the ends the value must already be small, so the camera does not jump when an
    // impulse starts or stops.
    EXPECT_NEAR(EvaluateImpulseShape(shape, {}, 0.999f), 0.0f, 0.02f);
    EXPECT_NEAR(EvaluateImpulseShape(shape, {}, 0.001f), 0.0f, 0.05f);
  }
  // A recoil kicks at once and returns slowly.
  EXPECT_FLOAT_EQ(EvaluateImpulseShape(ImpulseShape::Recoil, {}, 0.1f), 1.0f);
  EXPECT_GT(EvaluateImpulseShape(ImpulseShape::Recoil, {}, 0.5f), 0.4f);
}

TEST(CameraBlendCurve, EveryStyleRunsFromZeroToOneWithoutGoingBack) {
  // Cut is left out, as it has no course between the cameras.
  for (const BlendStyle style : {BlendStyle::EaseInOut, BlendStyle::EaseIn, BlendStyle::EaseOut,
                                 BlendStyle::HardIn, BlendStyle::HardOut, BlendStyle::Linear}) {
    EXPECT_FLOAT_EQ(EvaluateBlend(style, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EvaluateBlend(style, 1.0f), 1.0f);
    float last = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      const float v = EvaluateBlend(style, static_cast<float>(i) / 100.0f);
      EXPECT_GE(v, last);
      last = v;
    }
  }
  // An ease in arrives gently; an ease out leaves gently.
  EXPECT_LT(1.0f - EvaluateBlend(BlendStyle::EaseIn, 0.9f), 0.1f * 0.5f);
  EXPECT_LT(EvaluateBlend(BlendStyle::EaseOut, 0.1f), 0.1f * 0.5f);
}

}  // namespace
}  // namespace engine

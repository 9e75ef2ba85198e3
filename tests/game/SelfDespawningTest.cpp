/*
 * Checks components that remove, hide, destroy, turn or drop their own object, mostly by counting
 * frames of 0.1 s until the object goes inactive. The usual path is to add a component to an
 * inactive template, spawn a copy from the pool, step the world and see whether the copy is parked
 * under the pool again. Many tests then spawn a second time, because a pooled copy is reused and
 * state left from its first life would shorten or break the next one. Other cases build their own
 * world, to use a different step or content folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/TextAssets.h"
#include "engine/routine/Routine.h"
#include "game/GameComponents.h"
#include "game/core/SelfDespawning.h"
#include "game/core/SmartPool.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using Korvane::Tools::SmartPool;

// Frames of 0.1 s of real time.
class SelfDespawningTest : public ::testing::Test {
 protected:
  // The members are already built here, in the order of their declaration. The template is made
  // inactive so that components added to it by the tests do not start running on the template
  // itself.
  SelfDespawningTest() {
    RegisterGameComponents();
    effect.SetActive(false);
    world.Frame();
  }
  engine::GameObject& Spawn() {
    return *pool.Spawn(&effect, {0, 0, 0}, glm::identity<glm::quat>());
  }
  // Frames run while the object stays active, at most `limit`.
  int FramesUntilInactive(const engine::GameObject& object, int limit = 100) {
    // An object that is already inactive gives 0, and one that never goes inactive gives the
    // limit, so a result of 100 means it stayed.
    int frames = 0;
    while (object.activeSelf() && frames < limit) {
      world.Frame();
      ++frames;
    }
    return frames;
  }
  // Inactive alone is not enough: an object that merely switched itself off keeps its old parent.
  bool Parked(const engine::GameObject& object) const {
    return object.GetParent() == &pool.GetGameObject() && !object.activeSelf();
  }

  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  SmartPool& pool = world.CreateObject("Pool").AddComponent<SmartPool>();
  engine::GameObject& effect = world.CreateObject("Effect");
};

// Expected frames are the delay divided by 0.1 s times the time scale: 0.5 s at half speed gains
// 0.05 s a frame and so takes 10 frames. A delay of 0 still needs one frame, because the component
// acts only when the world steps.
struct DelayCase {
  float delay;
  float timeScale;
  int frames;
};

class AutoDeactiveAfterDelayTiming : public SelfDespawningTest,
                                     public ::testing::WithParamInterface<DelayCase> {};

TEST_P(AutoDeactiveAfterDelayTiming, DespawnsAfterItsDelayOfGameTimeEachTimeItIsSpawned) {
  const DelayCase c = GetParam();
  effect.AddComponent<AutoDeactiveAfterDelay>().delay = c.delay;
  world.SetTimeScale(c.timeScale);
  engine::GameObject& copy = Spawn();
  EXPECT_EQ(FramesUntilInactive(copy), c.frames);
  EXPECT_TRUE(Parked(copy));
  // The same copy spawned again waits the whole delay again.
  world.Frames(3);
  // The pool hands out the parked copy instead of making a new one, which is what makes the second
  // count a test of the reset.
  EXPECT_EQ(&Spawn(), &copy);
  EXPECT_EQ(FramesUntilInactive(copy), c.frames);
}

INSTANTIATE_TEST_SUITE_P(SelfDespawning, AutoDeactiveAfterDelayTiming,
                         ::testing::Values(DelayCase{0.5f, 1.0f, 5}, DelayCase{0.5f, 0.5f, 10},
                                           DelayCase{1.2f, 1.0f, 12}, DelayCase{0.0f, 1.0f, 1}));

// Records the frame in which a routine's wait of game time, started when the
// object is spawned, ends.
class RoutineWatch : public engine::Component {
  ENGINE_COMPONENT(RoutineWatch)
  float delay = 0.0f;
  // Stays 0 until the wait is over.
  std::uint64_t endFrame = 0;

 protected:
  // Reads the delay at the moment of activation, so it must be set while the object is still
  // inactive.
  void OnEnable() override { StartRoutine(Wait(this, delay)); }

 private:
  // Static with an explicit pointer: the coroutine keeps its own copies of both arguments while it
  // is suspended.
  static engine::Routine Wait(RoutineWatch* self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    self->endFrame = self->GetWorld().GetTime().frameCount;
  }
};

TEST_F(SelfDespawningTest, AutoDeactiveAfterDelayEndsInTheFrameARoutineWaitWould) {
  // At 0.7 speed and 60 frames a second a frame adds about 0.0117 s, so 0.37 s is some 31.7
  // frames. No delay falls on a whole frame, and the two ways of waiting must agree on how the
  // remainder is rounded.
  for (const float delay : {0.37f, 0.05f, 0.8f}) {
    engine::World w{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
    engine::World::Scope s{w};
    w.SetTimeScale(0.7f);
    engine::GameObject& flash = w.CreateObject("Flash");
    flash.SetActive(false);
    flash.AddComponent<AutoDeactiveAfterDelay>().delay = delay;
    // On an object of its own, so that the despawn does not stop it.
    engine::GameObject& watch = w.CreateObject("Watch");
    watch.SetActive(false);
    auto& routine = watch.AddComponent<RoutineWatch>();
    routine.delay = delay;
    // Lets the world run a little first, so the waits start at a frame count and time other than
    // zero.
    w.Frames(3);
    // Both are activated between the same two frames, so that their waits share one starting time.
    flash.SetActive(true);
    watch.SetActive(true);
    std::uint64_t despawnFrame = 0;
    // The longest delay needs about 69 frames, so 200 is ample; if the loop runs out, despawnFrame
    // is still 0 and the check below fails.
    for (int i = 0; i < 200 && !despawnFrame; ++i) {
      w.Frame();
      if (!flash.activeSelf()) despawnFrame = w.GetTime().frameCount;
    }
    EXPECT_NE(despawnFrame, 0u);
    EXPECT_EQ(despawnFrame, routine.endFrame) << "delay " << delay;
  }
}

TEST_F(SelfDespawningTest, AutoDeactiveAfterDelayStandsStillWhileTimeIsStopped) {
  effect.AddComponent<AutoDeactiveAfterDelay>().delay = 0.3f;
  engine::GameObject& copy = Spawn();
  world.SetTimeScale(0.0f);
  // Two seconds of real time pass, but at a scale of 0 none of it counts. The full 0.3 s is left
  // afterwards, which is 3 frames.
  world.Frames(20);
  EXPECT_TRUE(copy.activeSelf());
  world.SetTimeScale(1.0f);
  EXPECT_EQ(FramesUntilInactive(copy), 3);
}

TEST_F(SelfDespawningTest, AutoDeactiveAfterDelayDespawnedEarlyStartsAfreshNextTime) {
  effect.AddComponent<AutoDeactiveAfterDelay>().delay = 0.5f;
  engine::GameObject& copy = Spawn();
  // Uses up 0.4 s of the 0.5 s. If that carried over, the respawned copy would vanish after 1
  // frame instead of 5.
  world.Frames(4);
  pool.Despawn(copy);
  Spawn();
  EXPECT_EQ(FramesUntilInactive(copy), 5) << "the earlier wait must not carry over";
}

TEST_F(SelfDespawningTest, AutoDeactiveAfterDelayWithoutAPoolOnlyDeactivates) {
  engine::GameObject& alone = world.CreateObject("Alone");
  pool.GetGameObject().SetActive(false);
  // With the pool gone there is nothing to give the object back to. The frame that follows lets
  // the destruction take effect before the component is tried.
  world.Destroy(pool.GetGameObject());
  world.Frame();
  // Switched off while the component is added and configured, so that it starts with the delay of
  // 0.2 s and not its default.
  alone.SetActive(false);
  alone.AddComponent<AutoDeactiveAfterDelay>().delay = 0.2f;
  alone.SetActive(true);
  EXPECT_EQ(FramesUntilInactive(alone), 2);
}

// One state of 0.7 s, one of 0.3 s.
constexpr const char* kExplosion = R"({"layers": [{"name": "Base", "states": [
  {"name": "Idle", "length": 0.3, "loop": true},
  {"name": "Blast", "length": 0.7}]}]})";

// With a delay of 0 the length of the state is used: 0.7 s is 7 frames. An explicit 0.4 s
// overrides that and gives 4. Without PlayOnAwake nothing starts the countdown, so the count
// reaches its limit of 100.
struct AnimationCase {
  float delay;
  bool playOnAwake;
  int frames;  // until despawned; 100 when it never is
};

class AutoDespawnAfterFinishAnimationTiming : public SelfDespawningTest,
                                              public ::testing::WithParamInterface<AnimationCase> {
};

TEST_P(AutoDespawnAfterFinishAnimationTiming, PlaysItsStateAndDespawnsWhenItEnds) {
  const AnimationCase c = GetParam();
  // Placed on a child to show that the component searches below its own object.
  effect.CreateChild("Model").AddComponent<engine::Animator>(
      engine::LoadAnimatorController(kExplosion, "explosion"));
  auto& despawn = effect.AddComponent<AutoDespawnAfterFinishAnimation>();
  despawn.delay = c.delay;
  despawn.animationName = "Blast";
  despawn.PlayOnAwake = c.playOnAwake;
  engine::GameObject& copy = Spawn();
  auto* copied = copy.GetComponent<AutoDespawnAfterFinishAnimation>();
  ASSERT_NE(copied->Animator.Get(), nullptr) << "found among its children";
  // A copy still pointing at the template's animator would play on an inactive object and never
  // show its animation.
  EXPECT_EQ(copied->Animator->GetGameObject().GetParent(), &copy) << "the copy's own animator";
  if (c.playOnAwake) {
    EXPECT_TRUE(copied->Animator->IsInState("Blast"));
  }
  EXPECT_EQ(FramesUntilInactive(copy), c.frames);
  // The copy is still active in this case, so there is no despawn and no second life to check.
  if (!c.playOnAwake) return;
  // A delay of 0 became the state's length and is kept for every later use.
  EXPECT_FLOAT_EQ(copied->delay, c.delay == 0.0f ? 0.7f : c.delay);
  EXPECT_EQ(&Spawn(), &copy);
  EXPECT_EQ(FramesUntilInactive(copy), c.frames);
}

INSTANTIATE_TEST_SUITE_P(SelfDespawning, AutoDespawnAfterFinishAnimationTiming,
                         ::testing::Values(AnimationCase{0.0f, true, 7},
                                           AnimationCase{0.4f, true, 4},
                                           AnimationCase{0.0f, false, 100}));

TEST_F(SelfDespawningTest, AutoDespawnAfterFinishAnimationKeepsTheFirstLengthWhenTheStateChanges) {
  effect.AddComponent<engine::Animator>(engine::LoadAnimatorController(kExplosion, "explosion"));
  auto& despawn = effect.AddComponent<AutoDespawnAfterFinishAnimation>();
  despawn.animationName = "Blast";
  despawn.PlayOnAwake = true;
  engine::GameObject& copy = Spawn();
  EXPECT_EQ(FramesUntilInactive(copy), 7);
  // The next use plays a shorter state: the delay stays at the first length.
  copy.GetComponent<AutoDespawnAfterFinishAnimation>()->animationName = "Idle";
  Spawn();
  EXPECT_EQ(FramesUntilInactive(copy), 7);
}

// A burst of particles that live 0.35 s, from a system that plays once.
engine::ParticleSystem& AddBurst(engine::GameObject& object) {
  // With a rate of zero the burst is the only source of particles. Looping is off so that the
  // effect comes to an end at all.
  auto& particles = object.AddComponent<engine::ParticleSystem>();
  particles.looping = false;
  particles.duration = 0.2f;
  particles.startLifetime = 0.35f;
  particles.emission.rateOverTime = 0.0f;
  particles.emission.bursts.push_back({});
  particles.maxParticles = 40;
  return particles;
}

TEST_F(SelfDespawningTest, AutoDespawnParticleDespawnsOnceItsEffectHasEnded) {
  AddBurst(effect);
  effect.AddComponent<AutoDespawnParticle>();
  engine::GameObject& copy = Spawn();
  const int frames = FramesUntilInactive(copy);
  // Particles live 0.35 s, so after three frames some are still there and the fourth is the
  // earliest possible end. The upper bound leaves a little room for when the system notices that
  // it is finished.
  EXPECT_GE(frames, 4) << "particles still alive at 0.3 s";
  EXPECT_LE(frames, 6);
  EXPECT_TRUE(Parked(copy));
  EXPECT_EQ(&Spawn(), &copy);
  EXPECT_EQ(FramesUntilInactive(copy), frames) << "the effect replays when spawned again";
}

TEST_F(SelfDespawningTest, AutoDespawnParticleWithAParentDespawnsTheParent) {
  engine::GameObject& flash = effect.CreateChild("Flash");
  AddBurst(flash);
  // The component sits on the child but acts on the parent, so it is the whole spawned copy that
  // goes back to the pool.
  flash.AddComponent<AutoDespawnParticle>().isGotParrent = true;
  engine::GameObject& copy = Spawn();
  engine::GameObject* copiedFlash = copy.FindChild("Flash");
  ASSERT_NE(copiedFlash, nullptr);
  FramesUntilInactive(copy);
  EXPECT_TRUE(Parked(copy));
  // activeSelf is the child's own flag. It must stay on, or the flash would remain hidden when its
  // parent is spawned again.
  EXPECT_TRUE(copiedFlash->activeSelf()) << "the parent went, the child is as it was";
}

TEST_F(SelfDespawningTest, AutoDeactiveParticleHidesWithoutGivingBack) {
  engine::GameObject& holder = world.CreateObject("Holder");
  engine::GameObject& smoke = holder.CreateChild("Smoke");
  AddBurst(smoke);
  smoke.AddComponent<AutoDeactiveParticle>().isGotParrent = true;
  // One frame passes before the counting begins, so the lower bound is 3 here and not 4 as for the
  // pooled effect.
  world.Frame();
  const int frames = FramesUntilInactive(holder);
  EXPECT_GE(frames, 3);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(holder.GetParent(), nullptr) << "not moved under the pool";
  EXPECT_EQ(pool.GetGameObject().ChildCount(), 0);
  EXPECT_TRUE(smoke.activeSelf());
}

TEST_F(SelfDespawningTest, AutoDestroyDestroysItsObjectTwoSecondsAfterItFirstRuns) {
  engine::GameObject& shell = world.CreateObject("Shell");
  shell.AddComponent<AutoDestroy>();
  // The handle turns false once the object is destroyed, where the plain reference would dangle.
  const engine::Handle<engine::GameObject> handle(&shell);
  world.Frame();  // first run, at 0.1 s
  world.Frames(19);
  EXPECT_TRUE(handle) << "at 2.0 s, 1.9 s after its first run";
  // Brings the time to 2.2 s, which is 2.1 s after the first run and so past the two seconds.
  world.Frames(2);
  EXPECT_FALSE(handle);
}

// The angle is 100 degrees times the seconds times the time scale: one second at half speed gives
// 50.
struct SpinCase {
  float timeScale;
  float seconds;  // of real time
  float degrees;
};

class RotateSpeed : public SelfDespawningTest, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(RotateSpeed, TurnsAboutTheLocalBackwardAxisAtOneHundredDegreesASecond) {
  const SpinCase c = GetParam();
  engine::GameObject& mark = world.CreateObject("Mark");
  // The quarter turn makes the object's own axes differ from the world's, so a rotation about the
  // world axis would be found out.
  mark.GetTransform().SetLocalEulerAngles({0, 90, 0});
  const glm::vec3 forward = mark.GetTransform().forward();
  mark.AddComponent<Rotate>();
  world.SetTimeScale(c.timeScale);
  world.Frame();  // the first run; updates start with it
  const glm::quat before = mark.GetTransform().localRotation();
  // The added half rounds to the nearest whole frame; a plain cast could lose a frame to float
  // error.
  world.Frames(static_cast<int>(c.seconds * 10.0f + 0.5f));
  // Taking the starting rotation off from the left expresses the turn in the object's own axes, so
  // its axis can be compared with the local (0, 0, -1).
  const glm::quat turn = glm::inverse(before) * mark.GetTransform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(turn)), c.degrees, 0.05f);
  const glm::vec3 axis = glm::axis(turn);
  EXPECT_NEAR(axis.z, -1.0f, 1e-3f) << "about (0, 0, -1): clockwise seen from the front";
  // A turn about the object's own forward line leaves that direction where it was.
  EXPECT_NEAR(glm::length(mark.GetTransform().forward() - forward), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(SelfDespawning, RotateSpeed,
                         ::testing::Values(SpinCase{1.0f, 0.5f, 50.0f}, SpinCase{0.5f, 1.0f, 50.0f},
                                           SpinCase{1.0f, 1.2f, 120.0f}));

TEST(SelfDespawningAssets, InstantiteSpawTemplatesParksOneCopyOfItsAssetWhenLoaded) {
  RegisterGameComponents();
  testing_support::TempFolder content("mf-spaw");
  std::filesystem::create_directories(content / "Fx");
  std::ofstream(content.path() / "Fx" / "Blood.json") << R"({"name": "Blood"})";
  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  // Asset paths are looked up below this folder without their leading "Assets/", so the first item
  // leads to the Blood.json written above.
  world.Service<engine::ContentFolder>().SetRoot(content.path());
  auto& pool = world.CreateObject("Pool").AddComponent<SmartPool>();
  world.CreateObject("Warm").AddComponent<InstantiteSpawTemplates>().item = "Assets/Fx/Blood.json";
  // Names an asset that does not exist. It must add no pool and must not stop the other object
  // from warming its own.
  world.CreateObject("Broken").AddComponent<InstantiteSpawTemplates>().item = "Assets/Fx/None.json";
  world.Frames(3);
  EXPECT_EQ(pool.PoolCount(), 1);
  // The parked copy carries the asset's name with a two-digit number.
  engine::GameObject* parked = pool.GetGameObject().FindChild("Blood_00");
  ASSERT_NE(parked, nullptr);
  EXPECT_FALSE(parked->activeSelf());
}

TEST(SelfDespawningDrop, DropFreesTheBodyFromItsHolderAndEnablesItsColliders) {
  RegisterGameComponents();
  engine::World world{std::make_unique<engine::VirtualClock>(0.02)};
  engine::World::Scope scope{world};
  engine::GameObject& hand = world.CreateObject("Hand");
  hand.GetTransform().SetPosition({0, 1.5f, 0});
  engine::GameObject& rifle = hand.CreateChild("Rifle");
  rifle.GetTransform().SetLocalPosition({0.2f, 0, 0});
  auto& body = rifle.AddComponent<engine::Rigidbody>();
  // Held objects are kinematic, so physics does not pull the rifle out of the hand before the
  // drop.
  body.SetIsKinematic(true);
  auto& collider = rifle.AddComponent<engine::BoxCollider>();
  collider.SetEnabled(false);
  auto& drop = rifle.AddComponent<DropObject>();
  drop.rb = &body;
  // The component gathers its colliders when it first runs, so a frame must pass before Drop. The
  // disabled collider has to be among them, since it is the one to be switched on.
  world.Frame();
  ASSERT_EQ(drop.colliders.size(), 1u) << "the colliders of the object were gathered";

  drop.Drop();
  EXPECT_EQ(rifle.GetParent(), nullptr);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_TRUE(collider.enabled());
  // Hand at (0, 1.5, 0) plus the local offset (0.2, 0, 0) gives (0.2, 1.5, 0). Detaching must keep
  // this world position and not reuse the local one, which would put the rifle at height 0.
  EXPECT_NEAR(rifle.GetTransform().position().x, 0.2f, 1e-5f) << "it falls from where it was";
  EXPECT_NEAR(rifle.GetTransform().position().y, 1.5f, 1e-5f);
  world.RunFor(0.5);
  // At ordinary gravity a body falls about 1.2 m in half a second, from 1.5 to roughly 0.3, well
  // below the bound.
  EXPECT_LT(rifle.GetTransform().position().y, 1.0f) << "a free body falls";
}

}  // namespace
}  // namespace game

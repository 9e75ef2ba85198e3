/*
 * Drives SmartPool in a real World on a virtual clock and checks which copies come back, what they
 * are named and where they sit in the object tree. Each fixture test gets its own world, one pool
 * and one inactive template. A copy is spawned, parked under the pool's object when despawned,
 * then handed out again before a new one is made. Delayed despawns take effect only as frames are
 * run. The last test writes a content folder to disk and preloads templates from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/TextAssets.h"
#include "game/GameComponents.h"
#include "game/core/SmartPool.h"
#include "support/TempFolder.h"

namespace game::Korvane::Tools {
namespace {

// Members are initialised in declaration order, before the constructor body: the world, the scope
// that makes it current, then the objects created in it. Keep this order, since pool and bullet
// need the world.
class SmartPoolTest : public ::testing::Test {
 protected:
  SmartPoolTest() {
    RegisterGameComponents();
    // A template is kept inactive, as the cached prototypes are.
    bullet.SetActive(false);
    world.Frame();
  }
  engine::GameObject* Spawn() { return pool.Spawn(&bullet, {1, 2, 3}, glm::identity<glm::quat>()); }
  // Dereferences the result of FindPool, so a Spawn or Preload of bullet must have come first.
  size_t Parked() const { return pool.FindPool(bullet)->inactive.size(); }

  // Each Frame() is 0.1 s of real time; the frame counts in the delay tests depend on this step.
  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  SmartPool& pool = world.CreateObject("Pool").AddComponent<SmartPool>();
  engine::GameObject& bullet = world.CreateObject("Bullet");
};

TEST_F(SmartPoolTest, AFirstSpawnIsNamedWith00AndASpawnAfterADespawnReturnsTheSameCopy) {
  engine::GameObject* first = Spawn();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetName(), "Bullet_00");
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->GetTransform().position(), glm::vec3(1, 2, 3));
  EXPECT_NE(first->GetComponent<PoolIdentify>(), nullptr);

  pool.Despawn(*first);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->GetParent(), &pool.GetGameObject()) << "parked under the pool";

  // A different position from the first spawn shows that a reused copy is placed anew.
  engine::GameObject* again = pool.Spawn(&bullet, {4, 0, 0}, glm::identity<glm::quat>());
  EXPECT_EQ(again, first);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->GetTransform().position(), glm::vec3(4, 0, 0));
  EXPECT_EQ(pool.PoolCount(), 1);
}

TEST_F(SmartPoolTest, TwelveCopiesAreNamedWithTwoDigitsAtLeast) {
  const std::vector<std::string> expected = {"Bullet_00", "Bullet_01", "Bullet_02", "Bullet_03",
                                             "Bullet_04", "Bullet_05", "Bullet_06", "Bullet_07",
                                             "Bullet_08", "Bullet_09", "Bullet_10", "Bullet_11"};
  // Nothing is despawned in the loop, so each call must create a copy and take the next number: 9
  // is padded to 09, 10 needs no padding.
  for (const std::string& name : expected) EXPECT_EQ(Spawn()->GetName(), name);
}

TEST_F(SmartPoolTest, TheLastDespawnedCopyComesBackFirst) {
  engine::GameObject* a = Spawn();
  engine::GameObject* b = Spawn();
  pool.Despawn(*a);
  pool.Despawn(*b);
  // b was parked last, so it is on top of the stack. With both back in use, the next copy takes
  // number 2, as 0 and 1 are taken.
  EXPECT_EQ(Spawn(), b);
  EXPECT_EQ(Spawn(), a);
  EXPECT_EQ(Spawn()->GetName(), "Bullet_02") << "the stack is empty: a new copy";
}

TEST_F(SmartPoolTest, PreloadParksCopiesSoThatTheNextSpawnsCreateNothing) {
  pool.Preload(&bullet, 3);
  ASSERT_NE(pool.FindPool(bullet), nullptr);
  EXPECT_EQ(Parked(), 3u);
  EXPECT_EQ(pool.GetGameObject().ChildCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(Spawn(), nullptr);
  // Preloading used ids 0 to 2. One more creation during the three spawns would have moved nextId
  // to 4.
  EXPECT_EQ(pool.FindPool(bullet)->nextId, 3) << "no copy made beyond the preloaded three";
  EXPECT_EQ(Parked(), 0u);
}

TEST_F(SmartPoolTest, DespawningAnObjectNoPoolMadeOnlyDeactivatesIt) {
  // The stranger gets a parent of its own so that a move under the pool would show.
  engine::GameObject& holder = world.CreateObject("Holder");
  engine::GameObject& stranger = holder.CreateChild("Stranger");
  pool.Despawn(stranger);
  EXPECT_FALSE(stranger.activeSelf());
  EXPECT_EQ(stranger.GetParent(), &holder) << "left where it was";
  EXPECT_EQ(pool.PoolCount(), 0);
  EXPECT_EQ(pool.GetGameObject().ChildCount(), 0);
}

TEST_F(SmartPoolTest, ACopyDespawnedTwiceIsParkedOnce) {
  engine::GameObject* copy = Spawn();
  pool.Despawn(*copy);
  // A second entry for the same copy would let two later spawns share one object.
  pool.Despawn(*copy);
  EXPECT_EQ(Parked(), 1u);
  EXPECT_EQ(Spawn(), copy);
  EXPECT_NE(Spawn(), copy) << "a second spawn must not hand out the same copy again";
}

TEST_F(SmartPoolTest, ACopyDestroyedWhileParkedIsPassedOver) {
  engine::GameObject* kept = Spawn();
  engine::GameObject* lost = Spawn();
  pool.Despawn(*kept);
  pool.Despawn(*lost);
  // The lost copy was parked last, so the next spawn meets it first and has to go on to the kept
  // one.
  world.Destroy(*lost);
  world.Frame();
  EXPECT_EQ(Spawn(), kept);
  pool.Despawn(*kept);
  // No frame runs between this and the spawn, so the copy is only marked for destruction. The
  // numbers 00 and 01 are used up, hence Bullet_02.
  world.Destroy(*kept);
  EXPECT_EQ(Spawn()->GetName(), "Bullet_02") << "destroyed this frame: not handed out";
}

TEST_F(SmartPoolTest, ASpawnUnderAParentSitsAtItsOriginWithScaleOneAndKeepsItsRotation) {
  engine::GameObject& hand = world.CreateObject("Hand");
  hand.GetTransform().SetPosition({5, 0, 0});
  // The hand has scale 2 and the template scale 3, so a local scale of 1 can be a leftover of
  // neither.
  hand.GetTransform().SetLocalScale({2, 2, 2});
  bullet.GetTransform().SetLocalEulerAngles({0, 90, 0});
  bullet.GetTransform().SetLocalScale({3, 3, 3});
  engine::GameObject* copy = pool.Spawn(&bullet, hand);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetParent(), &hand);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->GetTransform().localPosition(), glm::vec3(0));
  EXPECT_EQ(copy->GetTransform().localScale(), glm::vec3(1));
  EXPECT_NEAR(copy->GetTransform().localEulerAngles().y, 90.0f, 1e-3f);

  // Reused from the pool, it is moved under the new parent the same way.
  pool.Despawn(*copy);
  // Moves the parked copy away, so that only the spawn itself can bring it back to the parent's
  // origin.
  copy->GetTransform().SetPosition({9, 9, 9});
  EXPECT_EQ(pool.Spawn(&bullet, hand), copy);
  EXPECT_EQ(copy->GetParent(), &hand);
  EXPECT_EQ(copy->GetTransform().localPosition(), glm::vec3(0));
  EXPECT_EQ(copy->GetTransform().localScale(), glm::vec3(1));
}

TEST_F(SmartPoolTest, ASpawnWithoutATemplateGivesNothingAndMakesNoPool) {
  EXPECT_EQ(pool.Spawn(nullptr, {0, 0, 0}, glm::identity<glm::quat>()), nullptr);
  // Here bullet is the parent, not the template: this covers the overload that takes a parent.
  EXPECT_EQ(pool.Spawn(nullptr, bullet), nullptr);
  pool.Preload(nullptr, 3);
  EXPECT_EQ(pool.PoolCount(), 0);
}

TEST_F(SmartPoolTest, EachTemplateHasAPoolOfItsOwn) {
  engine::GameObject& shell = world.CreateObject("Shell");
  shell.SetActive(false);
  engine::GameObject* b = Spawn();
  pool.Despawn(*b);
  // A bullet copy is parked at this point but must not serve a shell. Numbering also starts again
  // at 00 for each template.
  engine::GameObject* s = pool.Spawn(&shell, {0, 0, 0}, glm::identity<glm::quat>());
  EXPECT_NE(s, b);
  EXPECT_EQ(s->GetName(), "Shell_00");
  EXPECT_EQ(pool.PoolCount(), 2);
}

// The delay is in game seconds. At time scale 0.5 a frame adds 0.05 s, so a delay of 0.5 takes 10
// frames; at scale 2 it adds 0.2 s, so 1.0 takes 5. A zero delay is over after one frame.
struct DelayCase {
  float delay;
  float timeScale;
  int framesActive;  // frames of 0.1 s of real time before the copy is gone
};

class DelayedDespawn : public SmartPoolTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayedDespawn, WaitsInGameTime) {
  const DelayCase c = GetParam();
  world.SetTimeScale(c.timeScale);
  engine::GameObject* copy = Spawn();
  pool.Despawn(*copy, c.delay);
  // Runs one frame fewer than the expected count with the copy still active; the frame after the
  // loop must then end it, which pins the exact frame.
  for (int i = 1; i < c.framesActive; ++i) {
    world.Frame();
    ASSERT_TRUE(copy->activeSelf()) << "frame " << i;
  }
  world.Frame();
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(Parked(), 1u);
}

INSTANTIATE_TEST_SUITE_P(SmartPool, DelayedDespawn,
                         ::testing::Values(DelayCase{0.5f, 1.0f, 5}, DelayCase{0.5f, 0.5f, 10},
                                           DelayCase{0.0f, 1.0f, 1}, DelayCase{1.0f, 2.0f, 5}));

TEST_F(SmartPoolTest, ADelayedDespawnEndsWhenThePoolIsDeactivated) {
  engine::GameObject* copy = Spawn();
  pool.Despawn(*copy, 0.2f);
  // Stops the wait for good: the three frames after reactivation would cover the whole 0.2 s
  // again, yet the copy stays active.
  pool.GetGameObject().SetActive(false);
  world.Frames(3);
  pool.GetGameObject().SetActive(true);
  world.Frames(3);
  EXPECT_TRUE(copy->activeSelf());
}

TEST_F(SmartPoolTest, ADelayedDespawnOfACopyDestroyedMeanwhileDoesNothing) {
  engine::GameObject* copy = Spawn();
  pool.Despawn(*copy, 0.2f);
  world.Destroy(*copy);
  // Four frames are 0.4 s, well past the delay, so the wait would have ended on a copy that is
  // gone.
  world.Frames(4);
  EXPECT_EQ(Parked(), 0u);
}

TEST(SmartPoolResources, PreloadResourceParksCopiesOfEveryTemplateInTheFolder) {
  RegisterGameComponents();
  testing_support::TempFolder content("mf-pool");
  std::filesystem::create_directories(content / "Fx");
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before they are read.
  for (const char* name : {"Spark", "Smoke"})
    std::ofstream(content.path() / "Fx" / (std::string(name) + ".json"))
        << R"({"name": ")" << name << R"("})";
  std::ofstream(content.path() / "Fx" / "notes.txt") << "not a template";
  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  world.Service<engine::ContentFolder>().SetRoot(content.path());
  auto& pool = world.CreateObject("Pool").AddComponent<SmartPool>();

  pool.PreloadResource("Fx", 2);
  // Two templates with two copies each give four children; the text file adds no pool.
  EXPECT_EQ(pool.PoolCount(), 2);
  EXPECT_EQ(pool.GetGameObject().ChildCount(), 4);
  EXPECT_NE(pool.GetGameObject().FindChild("Spark_01"), nullptr);
  EXPECT_NE(pool.GetGameObject().FindChild("Smoke_00"), nullptr);

  // A folder outside the content root is refused.
  pool.PreloadResource("..", 1);
  // This path starts in an existing subfolder but climbs two levels, ending above the root.
  pool.PreloadResource("Fx/../..", 1);
  EXPECT_EQ(pool.PoolCount(), 2);
}

}  // namespace
}  // namespace game::Korvane::Tools

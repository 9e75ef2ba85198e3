#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "game/core/Singleton.h"

namespace game {
namespace {

class Keeper : public SingletonPersistent<Keeper> {
  ENGINE_COMPONENT(Keeper)
  int registrations = 0;
  int firstRuns = 0;

 protected:
  void OnRegistration() override { ++registrations; }
  // The save's owner loads the save here: a duplicate must never get here.
  void OnStart() override { ++firstRuns; }
};

// Runs a hook in its late update, after every first run of the frame.
class Spy : public engine::Component {
  ENGINE_COMPONENT(Spy)
  std::function<void()> onLateUpdate;

 protected:
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

class SceneManager : public Singleton<SceneManager> {
  ENGINE_COMPONENT(SceneManager)
};

TEST(Singletons, APersistentDuplicateDestroysItself) {
  engine::World world;
  auto& first = world.CreateObject("first").AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), &first) << "registered on creation";
  EXPECT_EQ(first.registrations, 1);
  EXPECT_EQ(first.GetGameObject().GetScene(), &world.PersistentScene());

  world.SetActiveScene(world.CreateScene("Other"));
  auto& duplicate = world.CreateObject("second").AddComponent<Keeper>();
  engine::Handle<engine::GameObject> duplicateObject(duplicate.GetGameObject());
  EXPECT_EQ(duplicate.registrations, 0);
  world.Frame();
  EXPECT_FALSE(duplicateObject);
  EXPECT_EQ(Keeper::Instance(), &first);
  EXPECT_EQ(first.firstRuns, 1);
}

TEST(Singletons, ADuplicateMadeInTheSameFrameNeverRunsItsFirstRun) {
  engine::World world;
  auto& first = world.CreateObject("first").AddComponent<Keeper>();
  world.Frame();
  // A scene load brings a second copy: it is marked for destruction when it
  // is created, and its first run (which would load the save again) never
  // comes, though it is enabled until the end of the frame.
  auto& duplicate = world.CreateObject("second").AddComponent<Keeper>();
  const int* duplicateRuns = &duplicate.firstRuns;
  engine::Handle<Keeper> alive(duplicate);
  int seenBeforeDestruction = -1;
  auto& spy = world.CreateObject("spy").AddComponent<Spy>();
  spy.onLateUpdate = [&] {
    if (alive) seenBeforeDestruction = *duplicateRuns;
  };
  world.Frame();
  EXPECT_EQ(seenBeforeDestruction, 0);
  EXPECT_FALSE(alive);
  EXPECT_EQ(first.firstRuns, 1);
  EXPECT_EQ(Keeper::Instance(), &first);
}

TEST(Singletons, TwoWorldsEachKeepTheirOwnPersistentInstance) {
  engine::World one, two;
  auto& a = one.CreateObject("a").AddComponent<Keeper>();
  auto& b = two.CreateObject("b").AddComponent<Keeper>();
  one.Frame();
  two.Frame();
  EXPECT_EQ(a.firstRuns, 1);
  EXPECT_EQ(b.firstRuns, 1);
  EXPECT_EQ(RegisteredIn<Keeper>(&one), &a);
  EXPECT_EQ(RegisteredIn<Keeper>(&two), &b);
  {
    const engine::World::Scope current(two);
    EXPECT_EQ(Keeper::Instance(), &b) << "Instance() reads the current world";
  }
}

TEST(Singletons, APlainDuplicateTakesOver) {
  engine::World world;
  auto& first = world.CreateObject("first").AddComponent<SceneManager>();
  auto& second = world.CreateObject("second").AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), &second);
  world.Frame();
  EXPECT_TRUE(first.GetGameObject().activeSelf());
}

TEST(Singletons, QuitClearsTheInstanceAndInstancesDieWithTheirWorld) {
  {
    engine::World world;
    world.CreateObject("m").AddComponent<SceneManager>();
    ASSERT_NE(SceneManager::Instance(), nullptr);
    world.Quit();
    EXPECT_EQ(SceneManager::Instance(), nullptr);
  }
  {
    engine::World world;
    world.CreateObject("k").AddComponent<Keeper>();
  }
  EXPECT_EQ(Keeper::Instance(), nullptr) << "never dangles";
}

}  // namespace
}  // namespace game

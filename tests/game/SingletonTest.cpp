#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/Singleton.h"

namespace game {
namespace {

class Keeper : public SingletonPersistent<Keeper> {
  ENGINE_COMPONENT(Keeper)
  int registrations = 0;

 protected:
  void OnRegistration() override { ++registrations; }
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

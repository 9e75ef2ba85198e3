// The level's points: random choices among covers, fresh points in every copy
// of a level, and the trigger points where the player takes up a rocket
// launcher or mounts the machine gun.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "game/core/LayerConfig.h"
#include "game/mission/LevelDataRecords.h"
#include "game/mission/Points.h"
#include "game/weapons/RocketControl.h"

namespace game::level_test {
namespace {

class LevelPointsTest : public MissionTest {
 protected:
  EnemyPoint& MakePoint(const std::string& name) {
    return world.CreateObject(name).AddComponent<EnemyPoint>();
  }
};

TEST_F(LevelPointsTest, RandomCoversComeFromTheListOrAreNone) {
  // A fixed seed makes the fifty draws below the same on each run, so the test cannot fail by a
  // rare streak of one cover.
  engine::Random::Shared().Seed(3);
  EnemyPoint& here = MakePoint("Here");
  EnemyPoint& a = MakePoint("A");
  EnemyPoint& b = MakePoint("B");
  // Neither list has been filled yet, and both getters answer null for an empty list instead of
  // picking from it.
  EXPECT_EQ(here.GetNextPoint(), nullptr);
  EnemyModelData record;
  EXPECT_EQ(record.GetPatrolPoint(), nullptr);

  here.nextPoint = {&a, &b};
  record.patrolPoints = {&a, &b};
  std::set<const EnemyPoint*> next, patrol;
  for (int i = 0; i < 50; ++i) {
    next.insert(here.GetNextPoint());
    patrol.insert(record.GetPatrolPoint());
  }
  // The draws are gathered in sets, so equality shows two things at once: both covers turned up
  // within fifty draws, and nothing else did, null included.
  EXPECT_EQ(next, (std::set<const EnemyPoint*>{&a, &b}));
  EXPECT_EQ(patrol, (std::set<const EnemyPoint*>{&a, &b}));
}

TEST_F(LevelPointsTest, EveryCopyOfALevelStartsWithFreeCoversThatPointIntoTheCopy) {
  engine::GameObject& original = world.CreateObject("Level");
  auto& first = original.CreateChild("First").AddComponent<EnemyPoint>();
  auto& second = original.CreateChild("Second").AddComponent<EnemyPoint>();
  first.nextPoint = {&second};
  first.isTargeted = true;
  // The original goes into the copy already targeted and linked to its sibling. The copy has to
  // drop the first, since isTargeted is state of a running level, and redirect the second to its
  // own "Second"; a link left on the original's cover would send enemies into another level.
  engine::GameObject& copy = world.Instantiate(original);
  const auto* copied = copy.FindChild("First")->GetComponent<EnemyPoint>();
  ASSERT_NE(copied, nullptr);
  EXPECT_FALSE(copied->isTargeted);
  ASSERT_EQ(copied->nextPoint.size(), 1u);
  EXPECT_EQ(copied->nextPoint[0].Get(), copy.FindChild("Second")->GetComponent<EnemyPoint>());
}

// A body walked along x into a trigger point at the origin.
class TriggerPointTest : public LevelPointsTest {
 protected:
  void SetUp() override {
    LevelPointsTest::SetUp();
    // The returned service is not used; the call is there so that physics is present in the world
    // before the first collider is added.
    world.Service<engine::PhysicsWorld>();
  }
  // The point is left where it was created, because WalkIn ends its walk at the origin. The
  // Trigger layer and the trigger flag are both set here, before the test adds the point's own
  // component.
  engine::GameObject& TriggerAtOrigin(const std::string& name) {
    engine::GameObject& point = world.CreateObject(name);
    point.SetLayer(GameLayers::Trigger);
    point.AddComponent<engine::BoxCollider>(glm::vec3(2.0f)).SetIsTrigger(true);
    return point;
  }
  void WalkIn(int layer) {
    engine::GameObject& body = world.CreateObject(layer == GameLayers::Player ? "Player" : "Other");
    body.SetLayer(layer);
    body.GetTransform().SetPosition({-5, 0, 0});
    body.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    // Kinematic, so the loop alone decides where the body is and no force moves it between frames.
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    // Twenty steps of 0.25 take the body from -5 to 0: the first lands on -4.75, the last on the
    // origin. A frame follows each step so that physics sees the approach and reports the entry.
    // The body is not removed afterwards and stays standing in the trigger.
    for (int i = 1; i <= 20; ++i) {
      body.GetTransform().SetPosition({-5.0f + 5.0f * static_cast<float>(i) / 20.0f, 0, 0});
      world.Frame();
    }
  }
};

TEST_F(TriggerPointTest, ThePlayerTakesUpTheRocketLauncherOthersDoNot) {
  engine::GameObject& point = TriggerAtOrigin("RocketPoint");
  auto& rocket = point.AddComponent<RocketPoint>();
  rocket.rocketControl = &point.CreateChild("Bazooka");
  // The enemy walks in first, while the record is still empty, so a launcher handed to the wrong
  // layer shows at once. The final comparison then also proves that the player's entry made
  // exactly one call.
  WalkIn(GameLayers::Enemy);
  EXPECT_TRUE(player->calls.empty());
  WalkIn(GameLayers::Player);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Rocket:Bazooka"}));
}

// The authored points: their root is the trigger, which the template alone
// cannot mark as one.
TEST_F(TriggerPointTest, TheRocketPointTemplateHandsThePlayerItsLoadedLauncher) {
  engine::GameObject* point =
      world.Service<engine::Templates>().Instantiate("Weapon/RocketLauncherPoint");
  ASSERT_NE(point, nullptr);
  WalkIn(GameLayers::Player);
  ASSERT_EQ(player->calls, (std::vector<std::string>{"Rocket:RocketLauncher"}));
  const auto* launcher = point->FindChild("RocketLauncher")->GetComponent<RocketControl>();
  ASSERT_NE(launcher, nullptr);
  // The launcher has to arrive with a projectile already linked, not just exist under the point.
  EXPECT_TRUE(launcher->goRocketProjectile);
}

TEST_F(TriggerPointTest, TheMachineGunPointTemplateSetsUpTheEquippedGunToMount) {
  // The expected name below is built from the gun the save has equipped, so the test holds no
  // weapon ID of its own.
  const WeaponInGameData* equipped = data->GetCurrentWeaponInGameData(WeaponType::Machinegun);
  ASSERT_NE(equipped, nullptr);
  engine::GameObject* point =
      world.Service<engine::Templates>().Instantiate("Weapon/MachineGunPoint");
  ASSERT_NE(point, nullptr);
  // The point sets up its gun during a frame, so one runs before the player arrives.
  world.Frame();
  WalkIn(GameLayers::Player);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Machinegun:" + equipped->ID}));
}

// Runs on a private copy of the content that has the real data tables but an empty Weapon folder,
// so each test decides whether the equipped gun has a template.
class MachineGunPointTest : public TriggerPointTest {
 protected:
  void SetUp() override {
    TriggerPointTest::SetUp();
    std::filesystem::copy(DefaultContentRoot() / "Data", content.path() / "Data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(content.path() / "Weapon");
    // The root is switched last, once the copied tables and the empty folder are in place to be
    // read.
    engine::TextAssets::SetRoot(content.path());
  }
  testing_support::TempFolder content{"mf-level-weapons"};
};

TEST_F(MachineGunPointTest, SetsUpTheEquippedGunOnThePointAndThePlayerMountsIt) {
  const WeaponInGameData* equipped = data->GetCurrentWeaponInGameData(WeaponType::Machinegun);
  ASSERT_NE(equipped, nullptr);
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the point looks for it. The template's pose is deliberately far from the point's, to
  // show which of the two wins.
  std::ofstream(content.path() / "Weapon" / (equipped->ID + ".json"))
      << R"({ "name": "Gun", "position": [5, 5, 5], "rotation": [0, 90, 0] })";
  engine::GameObject& point = TriggerAtOrigin("MachineGunPoint");
  point.GetTransform().SetPosition({0, 0, 0});
  point.GetTransform().SetEulerAngles({0, 30, 0});
  auto& gunPoint = point.AddComponent<MachineGunSpawnPoint>();
  world.Frame();
  ASSERT_TRUE(gunPoint.machineGunControl);
  engine::GameObject& gun = *gunPoint.machineGunControl;
  EXPECT_EQ(gun.GetParent(), &point);
  // The gun takes the point's pose and drops the template's. Had the template's been kept under
  // the point, the gun would stand away from the origin and be turned to 30 + 90 = 120 degrees
  // instead of 30.
  EXPECT_NEAR(glm::length(gun.GetTransform().position()), 0.0f, 1e-4f);
  EXPECT_NEAR(gun.GetTransform().eulerAngles().y, 30.0f, 1e-3f);

  WalkIn(GameLayers::Player);
  // The template names its object "Gun", so the record shows that the object built from it was
  // handed over.
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Machinegun:Gun"}));
}

// No template is written here. The handle stays empty, and walking into the trigger must then
// leave the player alone instead of passing on a missing gun.
TEST_F(MachineGunPointTest, WithoutTheGunsTemplateThereIsNothingToMount) {
  engine::GameObject& point = TriggerAtOrigin("MachineGunPoint");
  auto& gunPoint = point.AddComponent<MachineGunSpawnPoint>();
  world.Frame();
  EXPECT_FALSE(gunPoint.machineGunControl);
  WalkIn(GameLayers::Player);
  EXPECT_TRUE(player->calls.empty());
}

}  // namespace
}  // namespace game::level_test

// Battlefield props under fire: the burning car, the leaking barrels, the
// helmet and the key crate.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/SmartPool.h"
#include "game/data/DataController.h"
#include "game/data/ResourceHelper.h"
#include "game/props/Barrels.h"
#include "game/props/Car.h"
#include "game/props/Pickups.h"
#include "tests/game/WeaponTestSupport.h"

namespace game {
namespace {

using testing::FiringRange;

class PropsTest : public ::testing::Test {
 protected:
  PropsTest() {
    range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
    auto& helper = range.world.CreateObject("Resources").AddComponent<ResourceHelper>();
    helper.effects.assign(17, "");
    for (EffectType type : {EffectType::MetalImpact, EffectType::PressurisedSteam,
                            EffectType::PoisonBarretImpact, EffectType::BigExplosion})
      helper.effects[static_cast<int>(type)] = "Effect/" + std::string(EffectName(type));
    range.Frames(1);
  }
  static std::string_view EffectName(EffectType type) {
    switch (type) {
      case EffectType::MetalImpact:
        return "MetalImpact";
      case EffectType::PressurisedSteam:
        return "PressurisedSteam";
      case EffectType::PoisonBarretImpact:
        return "PoisonBarretImpact";
      default:
        return "BigExplosion";
    }
  }
  static std::int32_t Shoot(ITakeDameBullet& target, std::int32_t damage,
                            std::int32_t maxDamage = 1000) {
    std::int32_t remain = -1;
    target.TakeDamageBullet({0, 1, 0}, {0, 0, -1}, {0, 0, 1}, damage, maxDamage, remain);
    return remain;
  }
  FiringRange range;
};

TEST_F(PropsTest, CarHitToHalfHealthBurnsDownAndExplodesAboutTwoSecondsLater) {
  engine::GameObject& root = range.world.CreateObject("Car");
  auto& car = root.AddComponent<Car>();
  auto& health = root.AddComponent<CarHealth>();
  health.totalHealth = 100;
  health.car = &car;
  engine::GameObject& fire = root.CreateChild("Fire");
  fire.SetActive(false);
  health.fireEffect = &fire;
  auto& sensor = root.CreateChild("Body").AddComponent<CarBodySensor>();
  sensor.carHealth = &health;
  range.Frames(1);  // health fills on its first run
  ASSERT_EQ(health.health, 100);

  EXPECT_EQ(Shoot(sensor, 60, 1000), 0);
  EXPECT_EQ(health.health, 40);
  EXPECT_TRUE(fire.activeSelf());
  range.RunFor(1.5);
  EXPECT_EQ(health.health, 20) << "one burn tick in the first second and a half";
  EXPECT_FALSE(health.isDead);
  range.RunFor(0.6);
  EXPECT_TRUE(health.isDead);
  EXPECT_FALSE(fire.activeSelf()) << "the fire goes out when the car blows up";
  const std::int32_t after = health.health;
  Shoot(sensor, 50);
  range.RunFor(1.5);
  EXPECT_EQ(health.health, after) << "a wreck takes no more damage and stops burning";
}

TEST_F(PropsTest, CarBodyCapsBulletsButNotExplosions) {
  engine::GameObject& root = range.world.CreateObject("Car");
  auto& health = root.AddComponent<CarHealth>();
  health.totalHealth = 1000;
  auto& sensor = root.AddComponent<CarBodySensor>();
  sensor.carHealth = &health;
  range.Frames(1);
  Shoot(sensor, 300, 120);
  EXPECT_EQ(health.health, 880);
  sensor.TakeDamageExplosion({0, 0, 0}, 300, 50.0f);
  EXPECT_EQ(health.health, 580);
}

TEST_F(PropsTest, GasBarrelShowsAtMostThreeJetsAndLeaksFasterPerHole) {
  struct Case {
    int holes;
    std::size_t jets;
    double emptyBy;  // seconds until it blows up, with slack
  };
  for (const Case& c : std::vector<Case>{{1, 1, 31.0}, {3, 3, 11.0}, {6, 3, 6.0}}) {
    SCOPED_TRACE(c.holes);
    auto& barrel = range.world.CreateObject("Gas").AddComponent<GasBarrel>();
    for (int i = 0; i < c.holes; ++i) EXPECT_EQ(Shoot(barrel, 40), 0);
    EXPECT_EQ(barrel.numberHit, c.holes);
    EXPECT_EQ(barrel.pressurisedSteams.size(), c.jets);
    EXPECT_FLOAT_EQ(barrel.health, 30.0f) << "bullets do not hurt it directly";
    range.RunFor(c.emptyBy - 2.0);
    EXPECT_FALSE(barrel.isDestruction);
    range.RunFor(2.0);
    EXPECT_TRUE(barrel.isDestruction);
    for (const auto& jet : barrel.pressurisedSteams) EXPECT_FALSE(jet->activeSelf());
  }
}

TEST_F(PropsTest, PoisonBarrelLeaksThreeTimesAndBurstsOnceShotThrough) {
  auto& barrel = range.world.CreateObject("Poison").AddComponent<PoisonBarrel>();
  const std::vector<std::int32_t> leftAfter = {2, 1, 0, 0, 0};
  for (std::int32_t left : leftAfter) {
    EXPECT_EQ(Shoot(barrel, 5), 0);
    EXPECT_EQ(barrel.maxHit, left);
  }
  EXPECT_FLOAT_EQ(barrel.health, 25.0f);
  EXPECT_FALSE(barrel.isDestruction);
  Shoot(barrel, 500, 25);
  EXPECT_TRUE(barrel.isDestruction);
  range.RunFor(10.2);
  EXPECT_FLOAT_EQ(barrel.currentWeight, 0.0f) << "it sags empty over ten seconds";
}

TEST_F(PropsTest, HelmetFliesOffAndOnlyTheSniperBulletGoesOn) {
  struct Case {
    WeaponType weapon;
    std::int32_t passesOn;
  };
  for (const Case& c : std::vector<Case>{{WeaponType::SMG, 0}, {WeaponType::Sniper, 90}}) {
    range.player.weapon = c.weapon;
    engine::GameObject& head = range.world.CreateObject("Head");
    engine::GameObject& helmet = head.CreateChild("Helmet");
    auto& body = helmet.AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    auto& hat = helmet.AddComponent<Hat>();
    hat.rb = &body;
    EXPECT_EQ(Shoot(hat, 90), c.passesOn);
    EXPECT_FALSE(hat.IsAttached());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(Shoot(hat, 90), c.passesOn) << "a loose helmet still passes the same on";
  }
}

TEST_F(PropsTest, KeyCrateGivesItsKeyOnceAndIsGoneOnTheNextRunOfThatMission) {
  auto& data = range.world.CreateObject("Data").AddComponent<DataController>();
  range.Frames(1);
  data.gameData.level = 4;
  const std::int32_t keys = data.gameData.key;
  auto makeCrate = [&](std::int32_t id) -> KeyCrate& {
    engine::GameObject& root = range.world.CreateObject("KeyCrate");
    auto& control = root.AddComponent<KeyCrateControl>();
    control.id = id;
    auto& crate = root.AddComponent<KeyCrate>();
    crate.keyCrateControl = &control;
    return crate;
  };
  KeyCrate& crate = makeCrate(2);
  range.Frames(1);
  Shoot(crate, 10);
  Shoot(crate, 10);
  EXPECT_EQ(data.gameData.key, keys + 1);
  EXPECT_EQ(PlayerPrefs::StoreOf(range.world).GetInt("Key_Crate_4_2"), 1);

  KeyCrate& again = makeCrate(2);
  KeyCrate& other = makeCrate(3);
  range.Frames(1);
  EXPECT_FALSE(again.GetGameObject().activeSelf()) << "its key was taken on an earlier run";
  EXPECT_TRUE(other.GetGameObject().activeSelf());
  data.gameData.level = 5;
  KeyCrate& elsewhere = makeCrate(2);
  range.Frames(1);
  EXPECT_TRUE(elsewhere.GetGameObject().activeSelf()) << "another mission's crate 2";
}

TEST_F(PropsTest, DroppedKeyCrateBreaksWhereItLands) {
  engine::GameObject& root = range.world.CreateObject("KeyCrate");
  root.GetTransform().SetPosition({0, 3, 0});
  root.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
  auto& body = root.AddComponent<engine::Rigidbody>();
  body.SetIsKinematic(true);
  auto& crate = root.AddComponent<KeyCrate>();
  crate.rb = &body;
  engine::GameObject& ground = range.world.CreateObject("Ground");
  ground.AddComponent<engine::BoxCollider>(glm::vec3(20, 0.2f, 20));
  range.Sync();
  range.RunFor(0.5);
  EXPECT_FALSE(crate.isBreak) << "it rests on its ledge until dropped";
  crate.Drop();
  range.RunFor(1.5);
  EXPECT_TRUE(crate.isBreak);
}

}  // namespace
}  // namespace game

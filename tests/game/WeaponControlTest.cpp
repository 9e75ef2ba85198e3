#include <gtest/gtest.h>

#include "engine/resources/Templates.h"
#include "game/core/SmartPool.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/GameManager.h"
#include "game/player/PlayerShootController.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/RocketControl.h"
#include "game/weapons/ShotGunControl.h"
#include "game/weapons/SniperControl.h"
#include "tests/game/WeaponTestSupport.h"

namespace game {
namespace {

using testing::FiringRange;
using testing::RecordingTarget;

// A weapon at the origin facing +Z, its muzzle 1 m up, loaded.
template <typename W>
W& MakeWeapon(FiringRange& range, std::int32_t damage, std::int32_t magazine = 30,
              std::int32_t fireRate = 600) {
  engine::GameObject& model = range.world.CreateObject("Weapon");
  engine::GameObject& muzzle = model.CreateChild("Muzzle");
  muzzle.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  W& weapon = model.AddComponent<W>();
  weapon.muzzleTrans = &muzzle;
  weapon.data.specification = {damage, magazine, fireRate};
  weapon.spread = 0.0f;
  range.Frames(1);  // first run: the magazine fills
  return weapon;
}

// The camera check lands on the aimed point when the camera ray still meets
// the aimed collider; when it does not, the muzzle's own scan decides.
TEST(WeaponControlTest, SmgCameraCheckLandsOnTheCentreHitElseTheMuzzleScanDecides) {
  struct Case {
    const char* name;
    bool aimedColliderOnCameraRay;
  };
  for (const Case c : {Case{"centre", true}, Case{"fallback", false}}) {
    SCOPED_TRACE(c.name);
    FiringRange range;
    RecordingTarget* enemy = range.Box({0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 0.5f}, GameLayers::Enemy);
    range.Sync();
    range.camera.rig->SetPosition({0.0f, 1.0f, 0.0f});
    range.camera.aimPoint = {0.0f, 1.0f, 10.0f};
    // The aim hit names the enemy's collider at a point the muzzle ray
    // would never report exactly.
    range.camera.aimHit.collider = enemy->GetGameObject().GetComponent<engine::Collider>();
    range.camera.aimHit.point = {0.3f, 1.2f, 9.75f};
    if (!c.aimedColliderOnCameraRay) {
      // The centre ray rested on scenery off to the side when the shot fired.
      engine::GameObject& rock = range.world.CreateObject("Rock");
      rock.GetTransform().SetPosition({30.0f, 1.0f, 10.0f});
      range.camera.aimHit.collider = &rock.AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
      range.Sync();
    }
    auto& smg = MakeWeapon<BaseWeaponControl>(range, 40);
    smg.Shooting();
    range.Frames(1);
    EXPECT_TRUE(enemy->hits.empty()) << "the check waits a tenth of a second";
    range.RunFor(0.12);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0], 40);
    if (c.aimedColliderOnCameraRay) {
      EXPECT_EQ(enemy->points[0], range.camera.aimHit.point);
      EXPECT_EQ(range.crosshairs.hitMarkers, 0);
    } else {
      EXPECT_NE(enemy->points[0], range.camera.aimHit.point);
      EXPECT_EQ(range.crosshairs.hitMarkers, 1);
    }
  }
}

TEST(WeaponControlTest, MuzzleScanStopsAtAnObstacleAndLeavesItsImpact) {
  FiringRange range;
  range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
  auto& helper = range.world.CreateObject("Resources").AddComponent<ResourceHelper>();
  helper.effects.assign(17, "");
  helper.effects[static_cast<int>(EffectType::SoilImpact)] = "Effect/SoilImpact";
  RecordingTarget* wall =
      range.Box({0.0f, 1.0f, 5.0f}, {4.0f, 4.0f, 0.5f}, GameLayers::Obstacle, true, "Dirt");
  RecordingTarget* behind = range.Box({0.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 0.5f}, GameLayers::Enemy);
  wall->passOn = 40;  // it would let the bullet through: the layer stops it
  range.Sync();
  range.camera.aimPoint = {0.0f, 1.0f, 10.0f};
  auto& smg = MakeWeapon<BaseWeaponControl>(range, 40);
  const engine::GameObject* soil =
      range.world.Service<engine::Templates>().Load("Effect/SoilImpact");
  ASSERT_NE(soil, nullptr);
  smg.Shooting();
  range.RunFor(0.12);
  EXPECT_EQ(wall->hits.size(), 1u);
  EXPECT_TRUE(behind->hits.empty());
  // The soil impact's pool came into being for this hit.
  EXPECT_NE(RegisteredIn<Korvane::Tools::SmartPool>(&range.world)->FindPool(*soil), nullptr);
}

TEST(WeaponControlTest, ShotgunPelletsShareTheShellsDamage) {
  FiringRange range;
  RecordingTarget* enemy = range.Box({0.0f, 1.0f, 10.0f}, {4.0f, 4.0f, 0.5f}, GameLayers::Enemy);
  range.Sync();
  range.camera.aimPoint = {0.0f, 1.0f, 10.0f};
  auto& shotgun = MakeWeapon<ShotGunControl>(range, 100, 6);
  shotgun.Shooting();
  range.RunFor(0.12);
  ASSERT_EQ(enemy->hits.size(), 8u);
  EXPECT_EQ(enemy->hits[0], 12);
  EXPECT_EQ(enemy->Total(), 96);
  EXPECT_EQ(shotgun.amountAmmo, 5) << "one shell for all pellets";
  EXPECT_EQ(range.camera.smgKicks, 8);
}

// The last enemy in the sniper's sight: only a kill brings the bullet
// camera; a shot that would not kill is ordinary; a shot at something
// else never touches enemies.
TEST(WeaponControlTest, SniperOnTheLastEnemy) {
  struct Case {
    const char* name;
    std::int32_t damage;
    bool aimAtEnemy;
    std::int32_t hitsRightAway;
    std::int32_t tracked;
  };
  for (const Case c : {Case{"lethal", 200, true, 0, 200}, Case{"not lethal", 50, true, 1, 0},
                       Case{"not a body part", 200, false, 0, 0}}) {
    SCOPED_TRACE(c.name);
    FiringRange range;
    range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
    auto& helper = range.world.CreateObject("Resources").AddComponent<ResourceHelper>();
    helper.bullets = {"", "", "Bullet/SniperTracer"};
    auto& level = range.world.CreateObject("Level").AddComponent<LevelControl>();
    level.waveDatas.resize(1);
    level.waveDatas[0].enemyWaves.resize(1);
    level.enemyControlList.push_back({});
    range.world.CreateObject("Game").AddComponent<GameManager>().levelControl = &level;
    ASSERT_TRUE(level.IsLastEnermy());

    RecordingTarget* enemy = range.Box({0.0f, 1.0f, 20.0f}, {1.0f, 2.0f, 1.0f}, GameLayers::Enemy);
    if (!c.aimAtEnemy) {
      // A prop between the rifle and the enemy takes the ray.
      range.Box({0.0f, 1.0f, 10.0f}, {1.0f, 1.0f, 0.2f}, GameLayers::Prop)->passOn = 200;
    }
    range.Sync();
    range.camera.rig->SetPosition({0.0f, 1.0f, 0.0f});
    auto& rifle = MakeWeapon<SniperControl>(range, c.damage, 5, 60);
    rifle.Shooting();
    range.RunFor(0.12);
    EXPECT_EQ(static_cast<std::int32_t>(enemy->hits.size()), c.hitsRightAway);
    EXPECT_EQ(rifle.amountAmmo, 4);
    if (c.tracked > 0) {
      EXPECT_TRUE(enemy->frozen);
      EXPECT_FLOAT_EQ(range.world.GetTime().timeScale, 0.1f);
      EXPECT_EQ(enemy->tracked, 0) << "no damage until the tracked bullet arrives";
      EXPECT_FALSE(range.camera.active);
      range.Frames(300);  // 0.6 s of game time at a tenth
    }
    EXPECT_EQ(enemy->tracked, c.tracked);
    EXPECT_TRUE(range.camera.active);
  }
}

TEST(WeaponControlTest, RocketHoldsOneRoundEveryTwoSecondsAndSendsNoShot) {
  FiringRange range;
  int shots = 0;
  struct Counter : IMessageHandle {
    int* count;
    void Handle(const Message& m) override {
      if (m.type == VellMessageType::OnShoot) ++*count;
    }
  } counter;
  counter.count = &shots;
  MessageManager::Instance()->AddSubcriber(VellMessageType::OnShoot, &counter);
  engine::GameObject& root = range.world.CreateObject("Player");
  auto& shooter = root.AddComponent<PlayerShootController>();
  auto& launcher = MakeWeapon<RocketControl>(range, 0);
  launcher.ReloadAmmo();
  EXPECT_EQ(launcher.amountAmmo, 1);
  shooter.currentWeaponControl = &launcher;
  shooter.ShootDelay(WeaponType::Rocket);
  EXPECT_EQ(launcher.amountAmmo, 0);
  EXPECT_FLOAT_EQ(shooter._shootDelay, 2.0f);
  EXPECT_EQ(range.hud.reloadRequests, 1) << "the one rocket gone: a reload at once";
  EXPECT_EQ(shots, 0);
  MessageManager::Instance()->RemoveSubcriber(VellMessageType::OnShoot, &counter);
}

// The last cartridge asks for the reload in the frame it is fired, and every
// later attempt asks again without firing.
TEST(WeaponControlTest, LastCartridgeRequestsTheReloadAtOnce) {
  FiringRange range;
  engine::GameObject& root = range.world.CreateObject("Player");
  auto& shooter = root.AddComponent<PlayerShootController>();
  auto& smg = MakeWeapon<BaseWeaponControl>(range, 10, 2, 600);
  shooter.currentWeaponControl = &smg;
  shooter.ShootDelay(WeaponType::SMG);
  EXPECT_EQ(smg.amountAmmo, 1);
  EXPECT_FLOAT_EQ(shooter._shootDelay, 0.1f);
  shooter.ShootDelay(WeaponType::SMG);  // the interval has not run out
  EXPECT_EQ(smg.amountAmmo, 1);
  range.RunFor(0.12);
  shooter.ShootDelay(WeaponType::SMG);
  EXPECT_EQ(smg.amountAmmo, 0);
  EXPECT_EQ(range.hud.reloadRequests, 1);
  range.RunFor(0.12);
  shooter.ShootDelay(WeaponType::SMG);
  EXPECT_EQ(smg.amountAmmo, 0);
  EXPECT_EQ(range.hud.reloadRequests, 2);
  EXPECT_EQ(range.crosshairs.shots, 2);
}

TEST(WeaponControlTest, TracerStopsOnItsTargetAndReturnsAfterSixTenths) {
  FiringRange range;
  range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
  engine::GameObject& tracer = range.world.CreateObject("Tracer");
  auto& projectile = tracer.AddComponent<Projectile>();
  projectile.speed = 100.0f;
  projectile.Init(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 5.0f), true);
  range.RunFor(0.1);
  EXPECT_EQ(tracer.GetTransform().position(), glm::vec3(0.0f, 0.0f, 5.0f));
  range.RunFor(0.46);
  EXPECT_TRUE(tracer.activeSelf());
  range.RunFor(0.06);
  EXPECT_FALSE(tracer.activeSelf());
}

}  // namespace
}  // namespace game

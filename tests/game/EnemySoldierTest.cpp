// The enemy soldier's timed machine and his weapons, with a stand-in player
// whose chest is a collider on the "Player" layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstain.h"
#include "game/enemies/BaseEnemyController.h"
#include "game/enemies/EnemyBaseWeaponControl.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/FightLinks.h"
#include "game/player/PlayerHealth.h"

namespace game {
namespace {

class FakeFightPlayer : public IFightPlayer {
 public:
  PlayerState state = PlayerState::Cover;
  engine::Transform* chest = nullptr;
  PlayerHealth* health = nullptr;
  PlayerState CurrentState() const override { return state; }
  WeaponType CurrentWeaponType() const override { return WeaponType::SMG; }
  CoverType GetCoverType() const override { return CoverType::LowCover; }
  CoverDirection GetCoverDirection() const override { return CoverDirection::Left; }
  engine::Transform* GetHeadTargetTrans() override { return chest; }
  void OnSwap() override {}
  void OnGrenade() override {}
  void OnEndSwap() override {}
  void OnEndGrenade() override {}
  void GetHit() override {}
  void OnDead() override {}
  void Revive() override {}
  void Recoil(WeaponType) override {}
  PlayerHealth* GetPlayerHealth() override { return health; }
};

// Counts the shots instead of casting rays.
class CountingWeapon : public EnemyBaseWeaponControl {
  ENGINE_COMPONENT(CountingWeapon)
  int shots = 0;
  void Shooting(const glm::vec3&) override { ++shots; }
};

class EnemySoldierTest : public level_test::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    engine::GameObject& body = world.CreateObject("Player");
    body.SetLayer(GameLayers::Player);
    body.GetTransform().SetPosition({0, 1.3f, 20});
    body.AddComponent<engine::SphereCollider>(0.4f);
    playerHealth = &body.AddComponent<PlayerHealth>();
    playerHealth->health = playerHealth->maxHealth = 1000;
    fake.chest = &body.GetTransform();
    fake.health = playerHealth;
    FightLinks::Of(world).player.Set(std::shared_ptr<IFightPlayer>(&fake, [](IFightPlayer*) {}));
  }

  EnemyPoint& Point(const char* name, glm::vec3 at, CoverType type = CoverType::LowCover) {
    auto& point = world.CreateObject(name).AddComponent<EnemyPoint>();
    point.GetTransform().SetPosition(at);
    point.coverType = type;
    return point;
  }

  // A soldier with a counting weapon standing at `point`, in cover.
  BaseEnemyController& Soldier(EnemyPoint& point, bool canChange = false) {
    engine::GameObject& root = world.CreateObject("Soldier");
    auto& health = root.AddComponent<EnemyHealth>();
    auto& enemy = root.AddComponent<BaseEnemyController>();
    enemy.enemyHealth = &health;
    health.enemyController = &enemy;
    auto& shooter = root.AddComponent<EnemyBaseShootController>();
    shooter.startDelay = 0.5f;
    enemy.shootController = &shooter;
    shooter.weaponControl = &root.CreateChild("Weapon").AddComponent<CountingWeapon>();
    engine::GameObject& model = root.CreateChild("Model");
    model.AddComponent<engine::Animator>();
    auto body = std::make_unique<CharactorAnimatorController>();
    body->controller = "Animation/Soldier";  // the soldiers' parameters
    enemy.animatorController =
        &static_cast<CharactorAnimatorController&>(model.AddComponent(std::move(body)));
    enemy.Init(1, MoveType::Walk, canChange, 100, WeaponType::SMG, 10, 2.0f);
    root.GetTransform().SetPosition(point.GetTransform().position());
    enemy.StartWave(&point);
    world.Frame();  // arrives: he is on the point
    return enemy;
  }
  int Shots(BaseEnemyController& enemy) {
    return static_cast<CountingWeapon*>(enemy.shootController->weaponControl.Get())->shots;
  }

  FakeFightPlayer fake;
  PlayerHealth* playerHealth = nullptr;
};

TEST_F(EnemySoldierTest, SoldiersWaitWhileThePlayerWalksAndAllLeanOutTheFrameHeStops) {
  BaseEnemyController& a = Soldier(Point("A", {-3, 0, 0}));
  BaseEnemyController& b = Soldier(Point("B", {3, 0, 0}));
  ASSERT_EQ(a.currentState, EnemyState::Cover);
  fake.state = PlayerState::Move;
  Wait(4.0);
  EXPECT_EQ(a.currentState, EnemyState::Cover);
  EXPECT_EQ(b.currentState, EnemyState::Cover);
  fake.state = PlayerState::Cover;
  world.Frame();
  EXPECT_EQ(a.currentState, EnemyState::Shoot);
  EXPECT_EQ(b.currentState, EnemyState::Shoot);
}

TEST_F(EnemySoldierTest, ABurstFiresAfterTheStartDelayAndOnceMoreAsTheReloadBegins) {
  BaseEnemyController& enemy = Soldier(Point("A", {0, 0, 0}));
  Wait(2.05);
  ASSERT_EQ(enemy.currentState, EnemyState::Shoot);
  Wait(0.4);
  EXPECT_EQ(Shots(enemy), 0) << "not before the start delay";
  Wait(0.2);
  EXPECT_EQ(Shots(enemy), 1);
  // Ready again exactly on the frame the burst ends: that shot still goes.
  enemy.timerToShoot = BaseEnemyController::kBurstTime - 0.001f;
  enemy.isCanShoot = true;
  const int before = Shots(enemy);
  world.Frame();
  EXPECT_EQ(enemy.currentState, EnemyState::Reload);
  EXPECT_EQ(Shots(enemy), before + 1);
  Wait(BaseEnemyController::kReloadTime + 0.05);
  EXPECT_EQ(enemy.currentState, EnemyState::Cover);
  EXPECT_EQ(Shots(enemy), before + 1) << "no shots while reloading";
}

TEST_F(EnemySoldierTest, APointWithoutCoverShootsWithoutTheAimPose) {
  BaseEnemyController& enemy = Soldier(Point("Open", {0, 0, 0}, CoverType::None));
  Wait(2.7);
  EXPECT_EQ(enemy.currentState, EnemyState::Shoot);
  EXPECT_GE(Shots(enemy), 1);
  EXPECT_FALSE(enemy.animatorController->animator->GetBool(GameConstain::AIM));
  BaseEnemyController& covered = Soldier(Point("Low", {4, 0, 0}));
  Wait(2.1);
  EXPECT_TRUE(covered.animatorController->animator->GetBool(GameConstain::AIM));
}

TEST_F(EnemySoldierTest, AfterTheSecondBurstHeMovesToAFreeNeighbourOnly) {
  for (bool taken : {false, true}) {
    EnemyPoint& from = Point("From", {0, 0, 0});
    EnemyPoint& next = Point("Next", {5, 0, 0});
    from.nextPoint = {&next};
    next.isTargeted = taken;
    BaseEnemyController& enemy = Soldier(from, true);
    enemy.Reload();
    Wait(1.0);
    EXPECT_EQ(enemy.patrolPoint.Get(), &from) << "one burst is not enough";
    enemy.Reload();
    Wait(BaseEnemyController::kRelocateDelay + 0.05);
    EXPECT_EQ(enemy.patrolPoint.Get(), taken ? &from : &next) << "taken " << taken;
    EXPECT_EQ(from.isTargeted, taken);
    EXPECT_EQ(enemy.currentState, taken ? EnemyState::Reload : EnemyState::Move);
  }
}

// The real weapon against the stand-in's chest, 20 m ahead.
class EnemyWeaponTest : public EnemySoldierTest {
 protected:
  template <typename W>
  W& Weapon(float spread, std::int32_t damage) {
    auto& weapon = world.CreateObject("Gun").AddComponent<W>();
    weapon.GetTransform().SetPosition({0, 1.3f, 0});
    weapon.spread = spread;
    weapon.damage = damage;
    world.Frame();
    return weapon;
  }
};

TEST_F(EnemyWeaponTest, AShotHurtsOnlyAPlayerWhoCanBeHurt) {
  auto& gun = Weapon<EnemyBaseWeaponControl>(0.0f, 12);
  playerHealth->canTakeDame = false;
  gun.Shooting(fake.chest->position());
  EXPECT_EQ(playerHealth->health, 1000) << "a near miss";
  playerHealth->canTakeDame = true;
  gun.Shooting(fake.chest->position());
  EXPECT_EQ(playerHealth->health, 988);
}

TEST_F(EnemyWeaponTest, TheShotgunDealsTheShareOfPelletsThatHitAndAtLeastOne) {
  auto& full = Weapon<EnemyShotgunControl>(0.0f, 10);
  playerHealth->canTakeDame = true;
  full.Shooting(fake.chest->position());
  EXPECT_EQ(full.numberHitToPlayer, 8);
  EXPECT_EQ(playerHealth->health, 990) << "a full hit is exactly the damage";

  // A wide cone: shots land 0 to 8 pellets; each deals its share, never 0.
  auto& wide = Weapon<EnemyShotgunControl>(3.0f, 10);
  bool sawOne = false;
  for (int shot = 0; shot < 60; ++shot) {
    playerHealth->canTakeDame = true;
    const std::int32_t before = playerHealth->health;
    wide.Shooting(fake.chest->position());
    const std::int32_t hits = wide.numberHitToPlayer;
    const std::int32_t expected = hits == 0 ? 0 : std::max(1, 10 * hits / 8);
    EXPECT_EQ(before - playerHealth->health, expected) << hits << " pellets";
    sawOne = sawOne || hits == 1;
  }
  EXPECT_TRUE(sawOne) << "the cone is wide enough for a single pellet to hit";
}

}  // namespace
}  // namespace game

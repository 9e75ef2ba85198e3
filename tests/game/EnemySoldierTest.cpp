// The enemy soldier's timed machine and his weapons, with a stand-in player
// whose chest is a collider on the "Player" layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "BodyTestSupport.h"
#include "LevelTestSupport.h"
#include "WeaponTestSupport.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBones.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConstain.h"
#include "game/core/GameEnumNames.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/BaseEnemyController.h"
#include "game/enemies/EnemyBaseWeaponControl.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/FightLinks.h"
#include "game/player/PlayerHealth.h"
#include "game/props/Pickups.h"

namespace game {
namespace {

// Counts the shots instead of casting rays.
class CountingWeapon : public EnemyBaseWeaponControl {
  ENGINE_COMPONENT(CountingWeapon)
  int shots = 0;
  void Shooting(const glm::vec3&) override { ++shots; }
};

// Gives the soldiers a player to fight, a body with health 20 m ahead that is published through
// FightLinks, and helpers that place points and armed soldiers. Wait and Frame move the time, so
// delays can be checked to within a few hundredths of a second.
class EnemySoldierTest : public level_test::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    engine::GameObject& body = world.CreateObject("Player");
    body.SetLayer(GameLayers::Player);
    body.GetTransform().SetPosition({0, 1.3f, 20});
    body.AddComponent<engine::SphereCollider>(0.4f);
    playerHealth = &body.AddComponent<PlayerHealth>();
    // High enough that the shots of 5 to 12 damage below do not kill him, so each loss can be read
    // from what is left.
    playerHealth->health = playerHealth->maxHealth = 1000;
    fake.chest = &body.GetTransform();
    fake.health = playerHealth;
    // The fake is a member of the fixture, so the shared pointer gets a deleter that does nothing;
    // an ordinary one would try to free it.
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
    // Controller and health refer to each other, so both links are set, and the parts are put in
    // place before Init is called.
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
    // He starts on the point itself, so a single frame is enough to arrive and take cover.
    root.GetTransform().SetPosition(point.GetTransform().position());
    enemy.StartWave(&point);
    world.Frame();  // arrives: he is on the point
    return enemy;
  }
  int Shots(BaseEnemyController& enemy) {
    // Holds for soldiers made by Soldier, whose weapon is a CountingWeapon; the cast is not
    // checked, so others must not be passed.
    return static_cast<CountingWeapon*>(enemy.shootController->weaponControl.Get())->shots;
  }

  testing::FakePlayer fake;
  PlayerHealth* playerHealth = nullptr;
};

TEST_F(EnemySoldierTest, SoldiersWaitWhileThePlayerWalksAndAllLeanOutTheFrameHeStops) {
  BaseEnemyController& a = Soldier(Point("A", {-3, 0, 0}));
  BaseEnemyController& b = Soldier(Point("B", {3, 0, 0}));
  ASSERT_EQ(a.currentState, EnemyState::Cover);
  fake.state = PlayerState::Move;
  // Four seconds is well past the two or so he spends in cover, so it is the walking player who
  // holds them back. With that time already used up, both lean out in the first frame after he
  // stops.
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
  // Just past his time in cover. The 0.5 s start delay runs from about then, so 0.4 s later there
  // is no shot and 0.2 s after that there is one.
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
  // About 2 s in the first state and the 0.5 s start delay come to 2.5 s, so 2.7 s leaves room for
  // the first shot.
  Wait(2.7);
  EXPECT_EQ(enemy.currentState, EnemyState::Shoot);
  EXPECT_GE(Shots(enemy), 1);
  const engine::Animator& open = *enemy.animatorController->animator;
  EXPECT_FALSE(open.GetBool(GameConstain::AIM));
  EXPECT_FALSE(open.GetBool(BaseEnemyController::kLeanOut));
  BaseEnemyController& covered = Soldier(Point("Low", {4, 0, 0}));
  Wait(2.1);
  const engine::Animator& low = *covered.animatorController->animator;
  EXPECT_TRUE(low.GetBool(GameConstain::AIM));
  EXPECT_TRUE(low.GetBool(BaseEnemyController::kLeanOut)) << "he rises over the cover to fire";
}

TEST_F(EnemySoldierTest, AfterTheSecondBurstHeMovesToAFreeNeighbourOnly) {
  for (bool taken : {false, true}) {
    EnemyPoint& from = Point("From", {0, 0, 0});
    EnemyPoint& next = Point("Next", {5, 0, 0});
    from.nextPoint = {&next};
    next.isTargeted = taken;
    BaseEnemyController& enemy = Soldier(from, true);
    // Reload is called directly to stand for a finished burst; the second call, not the first,
    // makes him look for another point.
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
  // Puts a gun of type W at x = 0, z = 0 and chest height, so that a shot at the player in front
  // is level. The frame lets the new component start before it fires.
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

// Records where the tracers of a shot go.
template <typename W>
class TracedWeapon : public W {
 public:
  // Without this a clone would be made by the Clone of W and lose the recording.
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<TracedWeapon>(*this);
  }
  std::string_view TypeName() const override { return "TracedWeapon"; }
  mutable std::vector<glm::vec3> along;  // directions of free tracers
  mutable std::vector<glm::vec3> to;     // end points of stopped tracers

 protected:
  void TracerTo(const glm::vec3& point) const override { to.push_back(point); }
  void TracerAlong(const glm::vec3& direction) const override { along.push_back(direction); }
};

TEST_F(EnemyWeaponTest, ANearMissPassesSafeMetresBesideAPlayerWhoCannotBeHurt) {
  struct Case {
    float playerX;
    float side;  // the world x the tracer passes the player at, relative to him
  };
  // The miss passes on the side the player already stands on, seen from the gun at x = 0: +1.5 for
  // a player at 2, -1.5 for one at -2. For a player straight ahead it goes to -1.5.
  for (const Case c : {Case{2.0f, 1.5f}, Case{-2.0f, -1.5f}, Case{0.0f, -1.5f}}) {
    SCOPED_TRACE(c.playerX);
    fake.chest->SetPosition({c.playerX, 1.3f, 20});
    auto& gun = Weapon<TracedWeapon<EnemyBaseWeaponControl>>(0.0f, 12);
    gun.safe = 1.5f;
    playerHealth->canTakeDame = false;
    gun.Shooting(fake.chest->position());
    EXPECT_EQ(playerHealth->health, 1000) << "a near miss deals nothing";
    ASSERT_EQ(gun.along.size(), 1u);
    ASSERT_TRUE(gun.to.empty());
    const glm::vec3 d = gun.along[0];
    // Stretches the direction until it has gone 20 m in z, the player's distance. For a player at
    // 2 the tracer crosses there at x = 3.5, so 3.5 - 2 gives the 1.5 expected.
    const glm::vec3 passes = gun.MuzzlePosition() + d * (20.0f / d.z);
    EXPECT_NEAR(passes.x - c.playerX, c.side, 0.01f);
    playerHealth->canTakeDame = true;
    gun.Shooting(fake.chest->position());
    EXPECT_EQ(playerHealth->health, 988) << "a hit draws its tracer to him";
    ASSERT_EQ(gun.to.size(), 1u);
    // A ray stopped by the near side of the 0.4 m sphere ends a little short of its centre: for a
    // player at x = 2 at about 1.96, inside the 0.05 allowed.
    EXPECT_NEAR(gun.to[0].x, c.playerX, 0.05f);
    playerHealth->health = 1000;
    world.Destroy(gun.GetGameObject());
  }
}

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
  // With no spread all 8 pellets strike: 10 * 8 / 8 = 10, leaving 990.
  full.Shooting(fake.chest->position());
  EXPECT_EQ(full.numberHitToPlayer, 8);
  EXPECT_EQ(playerHealth->health, 990) << "a full hit is exactly the damage";

  // A wide cone: shots land 0 to 8 pellets, each shot its share of the
  // damage; a single pellet deals 1 even where its share rounds to 0.
  for (const std::int32_t damage : {10, 5}) {
    auto& wide = Weapon<EnemyShotgunControl>(3.0f, damage);
    // One slot for each count from 0 to 8; -1 marks a count not seen yet.
    std::vector<std::int32_t> dealtByHits(9, -1);
    for (int shot = 0; shot < 80; ++shot) {
      playerHealth->canTakeDame = true;
      playerHealth->health = 1000;
      const std::int32_t before = playerHealth->health;
      wide.Shooting(fake.chest->position());
      const std::int32_t dealt = before - playerHealth->health;
      std::int32_t& seen = dealtByHits[static_cast<std::size_t>(wide.numberHitToPlayer)];
      if (seen >= 0) {
        EXPECT_EQ(dealt, seen) << "the same pellets deal the same";
      }
      seen = dealt;
    }
    SCOPED_TRACE(damage);
    // A single hit is where the floor of 1 matters: 10 / 8 is 1 anyway, but 5 / 8 is 0 in whole
    // numbers.
    ASSERT_GE(dealtByHits[1], 0) << "the cone is wide enough for a single pellet to hit";
    EXPECT_EQ(dealtByHits[1], 1);
    // Accepts -1 as well as 0, since a shot that misses altogether need not turn up in 80 tries.
    EXPECT_LE(dealtByHits[0], 0) << "no pellet, no damage";
    for (std::size_t hits = 2; hits < 9; ++hits) {
      if (dealtByHits[hits] < 0) continue;
      // Whole-number shares with a floor of 1: at damage 10, 3 hits give 30 / 8 = 3; at damage 5,
      // 2 hits give 10 / 8 = 1 and 7 hits give 35 / 8 = 4.
      EXPECT_EQ(dealtByHits[hits],
                std::max<std::int32_t>(1, damage * static_cast<std::int32_t>(hits) / 8));
    }
  }
}

// Soldiers as the catalogue builds them from their templates.
class SoldierTemplateTest : public EnemySoldierTest {
 protected:
  // Keeps message kinds in order of arrival, so a test can demand the kill before the head shot.
  class Messages : public engine::Component, public IMessageHandle {
    ENGINE_COMPONENT(Messages)
    std::vector<std::string> kinds;
    void Handle(const Message& m) override { kinds.emplace_back(ToString(m.type)); }
  };

  void SetUp() override {
    EnemySoldierTest::SetUp();
    hud = &world.CreateObject("Hud").AddComponent<body_test::RecordingHud>();
    messages = &world.CreateObject("Messages").AddComponent<Messages>();
    bus->AddSubcriber(VellMessageType::OnKillEnermy, messages);
    bus->AddSubcriber(VellMessageType::OnHeadShoot, messages);
    auto& helper = world.CreateObject("ResourceHelper").AddComponent<ResourceHelper>();
    helper.enemyModel = {"Enemy/Soldier1", "Enemy/Soldier2",     "Enemy/Soldier3",
                         "Enemy/Soldier4", "Enemy/BlackSoldier", "Enemy/Officer"};
    helper.enemyWeapons = {"EnemyWeapon/SMG", "EnemyWeapon/ShotGun", "EnemyWeapon/Sniper",
                           "EnemyWeapon/Machinegun"};
  }
  // Takes a soldier from the factory and gives the same record to every kind, a shotgun with
  // damage 10, so differences between cases come from the kind. The frame lets the new parts
  // start.
  BaseEnemyController& Spawn(EnemyType kind) {
    EnemyBase* body = MissionLinks::Of(world).enemyFactory->GetEnemyModel(kind);
    auto* soldier = dynamic_cast<BaseEnemyController*>(body);
    EXPECT_NE(soldier, nullptr) << ToString(kind);
    soldier->Init(1, MoveType::Walk, false, 100, WeaponType::ShotGun, 10, 1.0f);
    world.Frame();
    return *soldier;
  }

  body_test::RecordingHud* hud = nullptr;
  Messages* messages = nullptr;
};

TEST_F(SoldierTemplateTest, EachKindDiesByHeadShotExplosionOrPoisonAndDropsWhatItCarries) {
  enum class Harm { Head, Explosion, Poison };
  struct Case {
    EnemyType kind;
    Harm harm;
    bool helmet;
    std::vector<std::string> messages;
    std::vector<BadgeType> badges;
  };
  const std::vector<Case> cases = {
      {EnemyType::Soldier1,
       Harm::Head,
       true,
       {"OnKillEnermy", "OnHeadShoot"},
       {BadgeType::Eliminated, BadgeType::HeadShoot}},
      {EnemyType::Soldier3, Harm::Explosion, true, {"OnKillEnermy"}, {BadgeType::Eliminated}},
      {EnemyType::BlackSoldier, Harm::Poison, true, {"OnKillEnermy"}, {BadgeType::Eliminated}},
      {EnemyType::Officer,
       Harm::Head,
       false,
       {"OnKillEnermy", "OnHeadShoot"},
       {BadgeType::Eliminated, BadgeType::HeadShoot}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.kind));
    // The listeners are shared by the cases, so their lists are emptied before the next soldier.
    messages->kinds.clear();
    hud->badges.clear();
    BaseEnemyController& soldier = Spawn(c.kind);
    EXPECT_EQ(soldier.currentType, c.kind);
    EnemyBaseWeaponControl* weapon = soldier.shootController->weaponControl.Get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_NE(dynamic_cast<EnemyShotgunControl*>(weapon), nullptr) << "the record's weapon kind";
    EXPECT_EQ(weapon->damage, 10);
    // Looked up while he is alive: the helmet falls off at his death, and the pointer is needed
    // for the last check.
    Hat* helmet = soldier.GetGameObject().GetComponentInChildren<Hat>();
    EXPECT_EQ(helmet != nullptr, c.helmet);
    auto* sensor = soldier.GetGameObject().GetComponentInChildren<EnemySensor>();
    ASSERT_NE(sensor, nullptr);
    std::int32_t remain = 0;
    switch (c.harm) {
      case Harm::Head:
        // A hit on part 1 is the one expected to count as a head shot, with both the extra message
        // and the extra badge.
        soldier.animatorController->bodyPartControls[1]->TakeDamageBullet({}, {}, {0, 0, 1}, 60,
                                                                          1000, remain);
        break;
      case Harm::Explosion:
        sensor->TakeDamageExplosion(soldier.GetTransform().position(), 100, 10.0f);
        break;
      case Harm::Poison:
        sensor->TakeDamagePoison(100);
        break;
    }
    EXPECT_EQ(soldier.currentState, EnemyState::Dead);
    EXPECT_EQ(messages->kinds, c.messages);
    EXPECT_EQ(hud->badges, c.badges);
    EXPECT_EQ(weapon->GetGameObject().GetParent(), nullptr) << "the weapon falls from his hand";
    EXPECT_TRUE(!helmet || !helmet->IsAttached()) << "the helmet falls off";
  }
}

// The upper chest's turn relative to the chest, in degrees about the soldier's
// right axis (positive pitches down, as a look rotation's pitch).
float UpperChestPitch(const BaseEnemyController& soldier) {
  const engine::Animator& rig = *soldier.animatorController->animator;
  // Taking the chest's rotation out leaves the upper chest's own turn, so bending the whole torso
  // does not count.
  const glm::quat turn = rig.GetBoneTransform(engine::HumanBone::UpperChest)->rotation() *
                         glm::inverse(rig.GetBoneTransform(engine::HumanBone::Chest)->rotation());
  const glm::vec3 forward = soldier.GetTransform().forward();
  const glm::vec3 turned = turn * forward;
  // A forward direction turned to y = -0.5 gives asin(0.5), 30 degrees down; upward turns come out
  // negative.
  const float down = -glm::dot(turned, glm::vec3(0, 1, 0));
  // Rounding can carry the value just past 1, where asin has no result.
  return glm::degrees(std::asin(std::clamp(down, -1.0f, 1.0f)));
}

TEST_F(SoldierTemplateTest, TheUpperBodyPitchesToThePlayerOnlyWhileHeShoots) {
  EnemyPoint& point = Point("Low", {0, 0, 0});
  // With no turn on the point and the player at x = 0, aiming is a matter of pitch alone.
  point.GetTransform().SetRotation(glm::identity<glm::quat>());
  fake.chest->SetPosition({0, 1.3f + 12.0f, 20});  // high above him: he aims upward
  BaseEnemyController& soldier = Spawn(EnemyType::Soldier1);
  soldier.StartWave(&point);
  Wait(1.0);
  ASSERT_EQ(soldier.currentState, EnemyState::Cover);
  EXPECT_NEAR(UpperChestPitch(soldier), 0.0f, 2.0f) << "in cover he does not aim";
  Wait(2.0);
  ASSERT_EQ(soldier.currentState, EnemyState::Shoot);
  const glm::vec3 toPlayer = fake.chest->position() - soldier.GetTransform().position();
  const float pitch = engine::Transform::ToEuler(engine::Transform::LookRotation(toPlayer)).x;
  // Brings an angle given as 0 to 360 into the signed form. The player is 13.3 m up and 20 m
  // ahead, so the pitch is about -33.6; given as 326.4 it becomes -33.6 here.
  const float wrapped = pitch > 180.0f ? pitch - 360.0f : pitch;
  const float armsRotation = soldier.enemyLK->armsRotation;
  EXPECT_LT(wrapped, -20.0f) << "the player is well above";
  EXPECT_NEAR(UpperChestPitch(soldier), wrapped + armsRotation, 2.0f);
}

}  // namespace
}  // namespace game

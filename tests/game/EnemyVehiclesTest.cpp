// The tank, the flamethrower trooper and the training dummy, each built from
// its content template and set against a player's figure on the "Player"
// layer: what hurts him and when, how they die, and what their deaths tell
// the mission.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BodyTestSupport.h"
#include "LevelTestSupport.h"
#include "WeaponTestSupport.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Templates.h"
#include "game/enemies/EnemyDummyController.h"
#include "game/enemies/EnemyTankController.h"
#include "game/enemies/FlameThrowerEnemyController.h"
#include "game/enemies/TankHealth.h"
#include "game/mission/GameManager.h"
#include "game/mission/TimeController.h"
#include "game/player/PlayerHealth.h"

namespace game {
namespace {

using level_test::MissionTest;

// Keeps the type of each message it is handed, in order of arrival and with repeats. It hears only
// the types that SetUp subscribes it to, so an empty got means that none of those three was sent.
class VehicleHeard : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(VehicleHeard)
  std::vector<VellMessageType> got;
  void Handle(const Message& m) override { got.push_back(m.type); }
  bool Has(VellMessageType type) const {
    return std::find(got.begin(), got.end(), type) != got.end();
  }
};

class EnemyVehiclesTest : public MissionTest {
 protected:
  // The base SetUp has to come first, because the objects here are created in its world and
  // subscribed on its bus.
  void SetUp() override {
    MissionTest::SetUp();
    badges = &world.CreateObject("Hud").AddComponent<body_test::RecordingHud>();
    heard = &world.CreateObject("VehicleHeard").AddComponent<VehicleHeard>();
    for (VellMessageType type : {VellMessageType::OnKillEnermy, VellMessageType::OnHeadShoot,
                                 VellMessageType::OnDestroyVehicles})
      bus->AddSubcriber(type, heard);
    FightLinks& fight = FightLinks::Of(world);
    // player and camera are members of the fixture while the links take shared pointers, so the
    // deleters do nothing. With the default deleter the last link to go would delete an object
    // that was never on the heap.
    fight.player.Set(std::shared_ptr<IFightPlayer>(&player, [](IFightPlayer*) {}));
    fight.camera.Set(std::shared_ptr<IAimCamera>(&camera, [](IAimCamera*) {}));
  }
  // Empties both links while player and camera still exist, so that nothing reached through
  // FightLinks points into a fixture that is gone.
  void TearDown() override {
    FightLinks::Of(world).player.Clear();
    FightLinks::Of(world).camera.Clear();
  }

  // The player's figure 15 m in front of the origin, protected for 3 s.
  void PlacePlayer(const glm::vec3& at = {0.0f, 0.0f, 15.0f},
                   const glm::vec3& size = {1.0f, 2.0f, 1.0f}) {
    engine::GameObject& body = world.CreateObject("Player");
    body.SetLayer(GameLayers::Player);
    // at is where the feet stand, so the centre is lifted by half the height: the default 2 m
    // figure has its centre at y = 1 and its chest, 0.4 higher, at y = 1.4. The 2.4 m figure of
    // the flame test gets 1.2 and 1.6.
    body.GetTransform().SetPosition(at + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    body.AddComponent<engine::BoxCollider>(size);
    player.state = PlayerState::Cover;
    player.health = &body.AddComponent<PlayerHealth>();
    player.health->InitHP(100, 3.0f);
    player.health->canTakeDame = false;  // inside the protection window
    engine::GameObject& chest = body.CreateChild("Chest");
    chest.GetTransform().SetLocalPosition({0.0f, 0.4f, 0.0f});
    player.chest = &chest.GetTransform();
    // Hands the new position to the physics world at once. The gun test fires without running a
    // frame first, so it cannot count on a frame to do this.
    world.Service<engine::PhysicsWorld>().SyncTransforms();
  }

  // Builds a template and returns its controller of type T, moved to at. The checks are EXPECT
  // because gtest's ASSERT macros return without a value and do not compile in a function that
  // returns a reference. Init is not called here, so a test that needs a set health or damage must
  // do it.
  template <typename T>
  T& Spawn(std::string_view path, const glm::vec3& at = glm::vec3(0.0f)) {
    engine::GameObject* body = world.Service<engine::Templates>().Instantiate(path);
    EXPECT_NE(body, nullptr) << path;
    body->GetTransform().SetPosition(at);
    T* enemy = body->GetComponent<T>();
    EXPECT_NE(enemy, nullptr) << path;
    return *enemy;
  }

  // A level of one wave whose groups each hold one record; `enemy` is alive
  // in the first.
  LevelControl& LevelWith(EnemyBase& enemy, int groups) {
    // groups decides whether enemy is the last one of the level: with 1 nothing follows it, with 2
    // another group is still to come. Only the level learns of the enemy here; the caller sets the
    // enemy's own levelControl for the link back.
    engine::GameObject& root = world.CreateObject("Level");
    auto& control = root.AddComponent<LevelControl>();
    WaveData wave;
    for (int i = 0; i < groups; ++i) {
      auto& group = root.CreateChild("Group").AddComponent<EnemyWave>();
      group.startDelay = 10.0f;  // later groups stay out of the way
      group.enemyModelList.push_back({});
      wave.enemyWaves.emplace_back(&group);
    }
    control.waveDatas.push_back(std::move(wave));
    control.enemyControlList.push_back({engine::Handle<EnemyBase>(&enemy), enemy.id});
    return control;
  }

  // The player as the enemies see him: a state, a chest to aim at, a health.
  testing::FakePlayer player;
  testing::FakeCamera camera;
  body_test::RecordingHud* badges = nullptr;
  VehicleHeard* heard = nullptr;
};

// ---------------------------------------------------------------- tank

struct GunCase {
  PlayerState state;
  // Health left from 100. In the flame test -1 stands for a range of results, since the number of
  // burns is not fixed.
  std::int32_t healthAfter;
};

TEST_F(EnemyVehiclesTest, TheMainGunHurtsALeaningOutPlayerEvenWhileHeIsProtected) {
  // A soldier's bullet waits for canTakeDame; the tank's shell does not, but
  // it never reaches a player who is not out of cover.
  const std::vector<GunCase> cases = {
      {PlayerState::Shoot, 88}, {PlayerState::Cover, 100}, {PlayerState::Reload, 100}};
  PlacePlayer();
  auto& tank = Spawn<EnemyTankController>("Enemy/Tank");
  MainGunControl& gun = *tank.mainGunControl;
  // Without spread the shell goes straight at the chest point, so the outcome depends on the
  // player's state alone. A hit costs 12, hence the 88.
  gun.spread = 0.0f;
  for (const GunCase& c : cases) {
    // Fresh health for each case, or the 12 points lost in the first would carry over into the
    // Cover and Reload cases, which expect 100. The protection flag is set after InitHP, so that
    // call cannot change it again.
    player.health->InitHP(100, 3.0f);
    player.health->canTakeDame = false;
    player.state = c.state;
    gun.Shooting(player.chest->position());
    EXPECT_EQ(player.health->health, c.healthAfter) << static_cast<int>(c.state);
  }
}

// One way to kill the tank and the headshot count that must follow from it.
struct TankKillCase {
  bool byExplosion;
  std::int32_t headshots;
};

TEST_F(EnemyVehiclesTest, ATankKilledByBulletsCountsAsAHeadShotOneBlownUpDoesNot) {
  auto& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
  world.Frame();
  for (const TankKillCase& c : {TankKillCase{false, 1}, TankKillCase{true, 0}}) {
    // One GameManager and one hud serve both cases, so the count and the badges start over each
    // time. Either way the only badge is Eliminated, even when the headshot count goes up.
    gm.headshot = 0;
    badges->badges.clear();
    auto& tank = Spawn<EnemyTankController>("Enemy/Tank");
    tank.Init(1, MoveType::Walk, false, 300, WeaponType::SMG, 10, 1.0f);
    LevelControl& field = LevelWith(tank, 2);
    tank.levelControl = &field;
    if (c.byExplosion) {
      tank.GetGameObject()
          .FindDescendant("Sensor")
          ->GetComponent<TankSensor>()
          ->TakeDamageExplosion({0, 1, -5}, 300, 50.0f);
    } else {
      auto* hull = tank.GetGameObject().FindDescendant("Body")->GetComponent<TankBodyPartControl>();
      // Starts at -1 so that the 0 checked below must have been written by the hull. One bullet of
      // 200 is not enough for 300 health, so no headshot is counted yet; the second one kills.
      std::int32_t remain = -1;
      hull->TakeDamageBullet({0, 1, 2}, {0, 0, -1}, {0, 0, 1}, 200, 1000, remain);
      EXPECT_EQ(remain, 0) << "the armour stops the bullet";
      EXPECT_EQ(gm.headshot, 0) << "not dead yet";
      hull->TakeDamageBullet({0, 1, 2}, {0, 0, -1}, {0, 0, 1}, 200, 1000, remain);
    }
    EXPECT_TRUE(tank.enemyHealth->isDead);
    EXPECT_EQ(gm.headshot, c.headshots) << (c.byExplosion ? "explosion" : "bullets");
    EXPECT_EQ(badges->badges, std::vector<BadgeType>{BadgeType::Eliminated});
  }
}

TEST_F(EnemyVehiclesTest, TheLastTankSlowsTimeToAFifthAndTheCameraTurnsToItsTurret) {
  auto& time = world.CreateObject("Time").AddComponent<TimeController>();
  (void)time;
  auto& tank = Spawn<EnemyTankController>("Enemy/Tank");
  tank.Init(1, MoveType::Walk, false, 100, WeaponType::SMG, 10, 1.0f);
  // A single group makes this tank the last enemy of the level.
  LevelControl& field = LevelWith(tank, 1);
  tank.levelControl = &field;
  world.Frame();
  // Looked up before the kill. Afterwards the tank is inactive and the wreck active in the
  // hierarchy, which is only possible once it no longer hangs below the tank, so a later search
  // from the tank would miss it.
  engine::GameObject* wreck = tank.GetGameObject().FindDescendant("WreckTurret");
  ASSERT_NE(wreck, nullptr);
  EXPECT_FALSE(wreck->activeInHierarchy()) << "the wreck waits hidden";

  auto* hull = tank.GetGameObject().FindDescendant("Body")->GetComponent<TankBodyPartControl>();
  std::int32_t remain = 0;
  hull->TakeDamageBullet({0, 1, 2}, {0, 0, -1}, {0, 0, 1}, 100, 1000, remain);

  EXPECT_EQ(camera.lookAt, &tank.mainGunControl->GetTransform()) << "looks at the turret";
  EXPECT_TRUE(std::find(camera.modes.begin(), camera.modes.end(), CameraType::KillEnemy) ==
              camera.modes.end())
      << "the mode stays: no kill camera for a tank";
  EXPECT_TRUE(heard->Has(VellMessageType::OnDestroyVehicles));
  EXPECT_FALSE(heard->Has(VellMessageType::OnKillEnermy)) << "a tank is no kill";
  EXPECT_FALSE(tank.GetGameObject().activeSelf());
  EXPECT_TRUE(wreck->activeInHierarchy()) << "the wreck stays behind, loose";
  EXPECT_EQ(field.GetEnemyCount(), 0);

  float lowest = 1.0f;
  // -1 means that the slow scale was never seen, and it also fails the last check, which asks for
  // more than 1. The unscaled clock is used because the scaled one slows down with the very scale
  // being measured.
  double reachedAt = -1.0;
  const double start = world.GetTime().unscaledTime;
  for (int frame = 0; frame < 240; ++frame) {
    world.Frame();
    const float scale = world.GetTime().timeScale;
    if (scale < lowest) lowest = scale;
    if (reachedAt < 0.0 && scale <= 0.2001f) reachedAt = world.GetTime().unscaledTime - start;
  }
  EXPECT_NEAR(lowest, 0.2f, 1e-3f);
  // A second of game time at a falling scale takes more than a second.
  EXPECT_GT(reachedAt, 1.0);
}

// ---------------------------------------------------------------- flamethrower

struct RelocationCase {
  bool canRelocate;
  // The state 7.15 s after the start, when the first burst and the flame's tail are over.
  EnemyState afterFirstBurst;
};

TEST_F(EnemyVehiclesTest, ATrooperAllowedToMoveOnStandsSilentlyForASecondBurstFirst) {
  for (const RelocationCase& c :
       {RelocationCase{true, EnemyState::Shoot}, RelocationCase{false, EnemyState::Cover}}) {
    engine::GameObject& points = world.CreateObject("Points");
    auto& here = points.CreateChild("Here").AddComponent<EnemyPoint>();
    engine::GameObject& thereObject = points.CreateChild("There");
    thereObject.GetTransform().SetPosition({6, 0, 0});
    auto& there = thereObject.AddComponent<EnemyPoint>();
    here.nextPoint = {&there};
    auto& trooper = Spawn<FlameThrowerEnemyController>("Enemy/Flamethrower");
    FlameThrower& flame = *trooper.flameThrowerShootController->flameThrower;
    trooper.Init(1, MoveType::Walk, c.canRelocate, 100, WeaponType::SMG, 10, 1.0f);
    // The trooper and its first point are both at the origin, so it needs no walk and is in Cover
    // one frame later. From here the waits add up to 2.55, 7.15, 10.45 and 11.15 s; Shoot begins
    // about 2 s in, so its first check falls about half a second into it.
    trooper.StartWave(&here);
    world.Frame();
    ASSERT_EQ(trooper.currentState, EnemyState::Cover) << "already on its point";
    Wait(2.55);
    ASSERT_EQ(trooper.currentState, EnemyState::Shoot);
    EXPECT_TRUE(flame.IsShooting());
    Wait(4.6);  // the burst, and the flame's tail
    EXPECT_EQ(trooper.currentState, c.afterFirstBurst) << c.canRelocate;
    EXPECT_FALSE(flame.IsShooting()) << "the flame is out";
    if (!c.canRelocate) continue;
    Wait(3.3);  // 8.45 s into Shoot: the silent burst is nearly over
    EXPECT_EQ(trooper.currentState, EnemyState::Shoot);
    EXPECT_FALSE(flame.IsShooting()) << "it stays silent";
    // The point stays claimed through the silent burst. The claim passes to there only when the
    // trooper moves.
    EXPECT_TRUE(here.isTargeted);
    Wait(0.7);  // the second decision, and the half second before it moves
    EXPECT_EQ(trooper.currentState, EnemyState::Move);
    EXPECT_FALSE(here.isTargeted);
    EXPECT_TRUE(there.isTargeted);
  }
}

TEST_F(EnemyVehiclesTest, TheFlameBurnsOnlyAPlayerWhoIsLeaningOutAtItsRate) {
  // The trooper stands at the origin facing +Z; the player's figure is wide
  // enough to stay in the sweep. Fire rate 2: at most two burns a second.
  const std::vector<GunCase> cases = {
      {PlayerState::Cover, 100}, {PlayerState::Reload, 100}, {PlayerState::Shoot, -1}};
  // The figure is 1 m deep with its centre 4 m away, so its near face lies at 3.5 m and reaches 3
  // m to each side: about 40 degrees either way from the trooper's +Z.
  PlacePlayer({0.0f, 0.0f, 4.0f}, {6.0f, 2.4f, 1.0f});
  for (const GunCase& c : cases) {
    auto& trooper = Spawn<FlameThrowerEnemyController>("Enemy/Flamethrower");
    // Damage 10 and fire rate 2 are what the counts below rest on. There is no StartWave: the
    // shoot controller is started and stopped directly, so the burst lasts as long as the test
    // waits.
    trooper.Init(1, MoveType::Walk, false, 100, WeaponType::SMG, 10, 2.0f);
    player.state = c.state;
    player.health->InitHP(100, 3.0f);
    trooper.flameThrowerShootController->StartShoot();
    Wait(3.0);
    trooper.flameThrowerShootController->FinishShoot();
    if (c.healthAfter >= 0) {
      EXPECT_EQ(player.health->health, c.healthAfter) << static_cast<int>(c.state);
    } else {
      // Seven burns is the ceiling: one at once and one each half second up to 3.0 s. That is 70
      // damage at most, so the player cannot die and cut the count short. The floor of 4 leaves
      // room for a late start or a sweep that is briefly off him.
      const std::int32_t burns = (100 - player.health->health) / 10;
      EXPECT_EQ((100 - player.health->health) % 10, 0);
      EXPECT_GE(burns, 4) << "the flame reaches him";
      EXPECT_LE(burns, 7) << "no more than twice a second over 3 s";
    }
    // The old trooper is gone before the next one stands on the same spot, so its flame cannot add
    // burns to the next count.
    world.Destroy(trooper.GetGameObject());
    world.Frame();
  }
}

// ---------------------------------------------------------------- dummy

TEST_F(EnemyVehiclesTest, ADummyFlipsUpTakesHitsFallsSilentlyAndReleasesTheNextGroupLater) {
  auto& dummy = Spawn<EnemyDummyController>("Enemy/Dummy");
  auto& other = Spawn<EnemyDummyController>("Enemy/Dummy", {2, 0, 0});
  for (EnemyDummyController* d : {&dummy, &other}) d->Init(3, MoveType::Walk, false, 100, {}, 0, 0);
  LevelControl& field = LevelWith(dummy, 2);
  field.enemyControlList.push_back({engine::Handle<EnemyBase>(&other), other.id});
  dummy.levelControl = &field;
  other.levelControl = &field;
  engine::GameObject& hinge = *dummy.goModel;
  auto* head = hinge.FindDescendant("HeadZone")->GetComponent<EnemyDummyBodyPart>();
  auto* body = hinge.FindDescendant("BodyZone")->GetComponent<EnemyDummyBodyPart>();
  auto* headCollider = head->GetGameObject().GetComponent<engine::Collider>();
  world.Frame();
  EXPECT_FALSE(headCollider->enabled()) << "flat and out of reach before its wave";

  dummy.StartWave(nullptr);
  other.StartWave(nullptr);
  Wait(0.6);
  // The hinge lies at 0 degrees and stands at 90. The head's collider is on once the dummy is up
  // and goes off at its death, before it has finished falling.
  EXPECT_NEAR(hinge.GetTransform().localEulerAngles().x, 90.0f, 0.5f);
  EXPECT_TRUE(headCollider->enabled());

  std::int32_t remain = -1;
  // 30 counts double on the head: 100 - 60 = 40. The 50 on the body is then more than what is
  // left, and health stops at 0, not at -10.
  head->TakeDamageBullet({}, {0, 0, -1}, {0, 0, 1}, 30, 1000, remain);
  EXPECT_EQ(dummy.health, 40) << "twice on the painted head";
  EXPECT_EQ(remain, 0);
  body->TakeDamageBullet({}, {0, 0, -1}, {0, 0, 1}, 50, 1000, remain);
  EXPECT_TRUE(dummy.isDead);
  EXPECT_EQ(dummy.health, 0);
  EXPECT_FALSE(headCollider->enabled());
  EXPECT_EQ(field.GetEnemyCount(), 1);
  Wait(0.4);
  EXPECT_NEAR(hinge.GetTransform().localEulerAngles().x, 0.0f, 0.5f) << "it fell";

  other.TakeDamage(100);  // a blast
  EXPECT_TRUE(other.isDead);
  Wait(0.45);
  // The first dummy fell 0.85 s ago and the other 0.45 s ago, so the half second runs from the
  // moment the field became empty. At 0.55 s the index moves on, although the group's own
  // startDelay is 10 s.
  EXPECT_EQ(field.currentEnemyWave, 0) << "the field is empty, but not for long enough";
  Wait(0.1);
  EXPECT_EQ(field.currentEnemyWave, 1) << "the next group half a second after the last fall";
  EXPECT_TRUE(heard->got.empty()) << "a dummy sends no messages";
  EXPECT_TRUE(badges->badges.empty()) << "and shows no badges";
  EXPECT_TRUE(audio->sfx.size() >= 2u) << "each hit knocks on the wood";
  Wait(5.0);
  EXPECT_FALSE(dummy.GetGameObject().activeSelf());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The sniper's last shot of a mission is dealt by its tracked bullet, which
// only a bullet-camera target can take: the last dummy of the sniper
// training and a mission's last tank must be such targets.
struct TrackedCase {
  std::string_view templatePath;
  std::string_view zone;
  std::int32_t damage;
  // What GetDame must make of damage, and also the health the enemy is given, so that one tracked
  // bullet is exactly enough.
  std::int32_t dealt;
};

TEST_F(EnemyVehiclesTest, TheSnipersTrackedBulletCanFinishADummyOrATank) {
  const std::vector<TrackedCase> cases = {
      {"Enemy/Dummy", "HeadZone", 60, 120},  // the head rule, as on a soldier
      {"Enemy/Dummy", "BodyZone", 60, 60},
      {"Enemy/Tank", "Body", 600, 600},  // no head on armour, no cap
  };
  for (const TrackedCase& c : cases) {
    engine::GameObject* body = world.Service<engine::Templates>().Instantiate(c.templatePath);
    ASSERT_NE(body, nullptr);
    auto* enemy = body->GetComponent<EnemyBase>();
    enemy->Init(1, MoveType::Walk, false, c.dealt, WeaponType::SMG, 10, 1.0f);
    engine::GameObject* zone = body->FindDescendant(c.zone);
    ASSERT_NE(zone, nullptr) << c.zone;
    // Looked up by interface, as the zones of a dummy and the hull of a tank are different
    // classes.
    auto* target = zone->GetComponent<IBulletCameraTarget>();
    ASSERT_NE(target, nullptr) << c.templatePath << " " << c.zone;
    EXPECT_EQ(target->GetDame(c.damage, 1000), c.dealt) << c.zone;
    EXPECT_EQ(target->CurrentHealth(), c.dealt);
    EXPECT_FALSE(target->IsDead());
    // The amount handed over is GetDame's result, with the zone's rule already in it: 60 on the
    // head arrives as 120 against a health of 120.
    target->TakeTrackedBullet({0, 0, 1}, target->GetDame(c.damage, 1000));
    EXPECT_TRUE(target->IsDead()) << c.templatePath;
    world.Destroy(*body);
    world.Frame();
  }
}

}  // namespace
}  // namespace game

// Battlefield props under fire: the burning car, the fuel barrel, the
// leaking barrels and their cloud, the helmet, the key crate and the balloon.

#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/DataController.h"
#include "game/props/Barrels.h"
#include "game/props/Car.h"
#include "game/props/Pickups.h"
#include "tests/game/PropsTestSupport.h"

namespace game {
namespace {

// Counts the action-list calls that reach it.
class CallCounter : public engine::Component, public IPropCall {
  // Lets AddComponent hang the counter on a plain object, whose address then goes into an action
  // list.
  ENGINE_COMPONENT(CallCounter)
  int calls = 0;
  // Ignores the name it is given and returns true, so the count tells how often the list ran and
  // not which action it asked for.
  bool Call(std::string_view) override {
    ++calls;
    return true;
  }
};

// Keeps the number of ticks apart from the damage they add up to, so a test can tell a missed tick
// from one of the wrong size.
class PoisonRecorder : public engine::Component, public ITakeDamePoison {
  ENGINE_COMPONENT(PoisonRecorder)
  int ticks = 0;
  std::int32_t total = 0;
  void TakeDamagePoison(std::int32_t damage) override {
    ++ticks;
    total += damage;
  }
};

class PropsTest : public props_test::PropsFixture {};

// Follows one hit through the burn: 100 - 60 leaves 40, which is under half and lights the fire.
// The first burn tick takes it to 20, and the car is dead before 2.1 seconds have passed.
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

  // Shoot hands in -1 as the remainder, so a 0 here shows that the sensor wrote it: nothing of the
  // bullet goes on behind the car.
  EXPECT_EQ(Shoot(sensor, 60, 1000), 0);
  EXPECT_EQ(health.health, 40);
  EXPECT_TRUE(fire.activeSelf());
  range.RunFor(1.5);
  EXPECT_EQ(health.health, 20) << "one burn tick in the first second and a half";
  EXPECT_FALSE(health.isDead);
  range.RunFor(0.6);
  EXPECT_TRUE(health.isDead);
  EXPECT_FALSE(fire.activeSelf()) << "the fire goes out when the car blows up";
  // Keeps whatever health the car died with, so the last check compares before and after and does
  // not depend on how far the final tick went.
  const std::int32_t after = health.health;
  Shoot(sensor, 50);
  range.RunFor(1.5);
  EXPECT_EQ(health.health, after) << "a wreck takes no more damage and stops burning";
}

// The same 300 damage is dealt twice. As a bullet it is cut to its cap of 120, from 1000 to 880;
// as an explosion it counts in full, down to 580. No time passes between the two, so burning
// cannot blur the sums.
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

// The times fit a health of 30 drained by one point per hole each second: 30 / 1 = 30 s, 30 / 3 =
// 10 s and 30 / 6 = 5 s. With six holes the jets stop at three but the leak still speeds up, so
// the drain follows numberHit and not the number of jets.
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
    // Read before any frame runs, so the leak has not yet taken anything either.
    EXPECT_FLOAT_EQ(barrel.health, 30.0f) << "bullets do not hurt it directly";
    // Stops two seconds short of the limit, so the blast is pinned between two times. For three
    // holes the barrel must be whole at 9 s and gone at 11 s.
    range.RunFor(c.emptyBy - 2.0);
    EXPECT_FALSE(barrel.isDestruction);
    range.RunFor(2.0);
    EXPECT_TRUE(barrel.isDestruction);
    // The list still holds its jets after the blast; they are switched off, not taken out of it.
    for (const auto& jet : barrel.pressurisedSteams) EXPECT_FALSE(jet->activeSelf());
  }
}

// Here bullets do cost health, unlike with the gas barrel: five hits of 5 leave 25, so it began at
// 50.
TEST_F(PropsTest, PoisonBarrelLeaksThreeTimesAndBurstsOnceShotThrough) {
  auto& barrel = range.world.CreateObject("Poison").AddComponent<PoisonBarrel>();
  // What maxHit must read after each shot. It stops at 0 and does not go negative when more shots
  // follow the third leak.
  const std::vector<std::int32_t> leftAfter = {2, 1, 0, 0, 0};
  for (std::int32_t left : leftAfter) {
    EXPECT_EQ(Shoot(barrel, 5), 0);
    EXPECT_EQ(barrel.maxHit, left);
  }
  EXPECT_FLOAT_EQ(barrel.health, 25.0f);
  EXPECT_FALSE(barrel.isDestruction);
  // The cap cuts 500 down to 25, which takes the health from 25 to exactly 0. Reaching zero is
  // therefore enough to burst it.
  Shoot(barrel, 500, 25);
  EXPECT_TRUE(barrel.isDestruction);
  // Goes a little past ten seconds, so that rounding in the frame times cannot leave a rest of the
  // weight.
  range.RunFor(10.2);
  EXPECT_FLOAT_EQ(barrel.currentWeight, 0.0f) << "it sags empty over ten seconds";
}

// The SMG bullet ends in the helmet with 0 left, while the sniper bullet keeps its whole 90. Both
// knock the helmet off.
TEST_F(PropsTest, HelmetFliesOffAndOnlyTheSniperBulletGoesOn) {
  struct Case {
    WeaponType weapon;
    std::int32_t passesOn;
  };
  for (const Case& c : std::vector<Case>{{WeaponType::SMG, 0}, {WeaponType::Sniper, 90}}) {
    // The call that delivers a bullet carries no weapon, so the player's current one has to be set
    // before the shot.
    range.player.weapon = c.weapon;
    engine::GameObject& head = range.world.CreateObject("Head");
    engine::GameObject& helmet = head.CreateChild("Helmet");
    auto& body = helmet.AddComponent<engine::Rigidbody>();
    // A worn helmet is held by its kinematic body. Starting from true makes the later false proof
    // that the hit released it.
    body.SetIsKinematic(true);
    auto& hat = helmet.AddComponent<Hat>();
    hat.rb = &body;
    EXPECT_EQ(Shoot(hat, 90), c.passesOn);
    EXPECT_FALSE(hat.IsAttached());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(Shoot(hat, 90), c.passesOn) << "a loose helmet still passes the same on";
  }
}

// Reaches the helmet by the action name "Drop" and not by a direct call, so renaming that action
// would break this test as well as the templates that use it.
TEST_F(PropsTest, AHelmetFallsOffWhenItsWearerDies) {
  engine::GameObject& head = range.world.CreateObject("Head");
  engine::GameObject& helmet = head.CreateChild("Helmet");
  helmet.AddComponent<engine::SphereCollider>(0.15f);
  auto& body = helmet.AddComponent<engine::Rigidbody>();
  auto& hat = helmet.AddComponent<Hat>();
  hat.rb = &body;
  body.SetIsKinematic(true);
  RunActions({{&helmet, "Drop"}});  // what a dying soldier's template runs
  EXPECT_FALSE(hat.IsAttached());
  EXPECT_FALSE(body.isKinematic());
  range.Sync();
  // Taken after the release but before time runs on, so the fall is measured from where the helmet
  // was worn.
  const float worn = helmet.GetTransform().position().y;
  range.RunFor(0.5);
  EXPECT_LT(helmet.GetTransform().position().y, worn - 0.5f) << "it falls";
}

// A taken crate is remembered under a stored key made of mission level and crate id, so level 4
// with id 2 gives "Key_Crate_4_2". The three later crates vary one part at a time: same level and
// id, another id, another level.
TEST_F(PropsTest, KeyCrateGivesItsKeyOnceAndIsGoneOnTheNextRunOfThatMission) {
  auto& data = range.world.CreateObject("Data").AddComponent<DataController>();
  range.Frames(1);
  data.gameData.level = 4;
  const std::int32_t keys = data.gameData.key;
  // Builds a crate that has not had its first frame yet. Callers run one before they look, since
  // that is when a crate already taken switches itself off.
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
  // The second shot hits a crate that has already given its key, so the count must rise by one and
  // not by two.
  Shoot(crate, 10);
  EXPECT_EQ(data.gameData.key, keys + 1);
  EXPECT_EQ(PlayerPrefs::StoreOf(range.world).GetInt("Key_Crate_4_2"), 1);

  KeyCrate& again = makeCrate(2);
  KeyCrate& other = makeCrate(3);
  range.Frames(1);
  EXPECT_FALSE(again.GetGameObject().activeSelf()) << "its key was taken on an earlier run";
  EXPECT_TRUE(other.GetGameObject().activeSelf());
  // From here a crate 2 is looked up under level 5, where nothing has been stored, so it stays.
  data.gameData.level = 5;
  KeyCrate& elsewhere = makeCrate(2);
  range.Frames(1);
  EXPECT_TRUE(elsewhere.GetGameObject().activeSelf()) << "another mission's crate 2";
}

// No shot is fired here: the landing alone has to break the crate.
TEST_F(PropsTest, DroppedKeyCrateBreaksWhereItLandsAndGivesItsKey) {
  auto& data = range.world.CreateObject("Data").AddComponent<DataController>();
  range.Frames(1);
  const std::int32_t keys = data.gameData.key;
  engine::GameObject& root = range.world.CreateObject("KeyCrate");
  root.GetTransform().SetPosition({0, 3, 0});
  root.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
  auto& body = root.AddComponent<engine::Rigidbody>();
  // Kinematic, so gravity leaves it hanging at 3 m until Drop is called.
  body.SetIsKinematic(true);
  auto& crate = root.AddComponent<KeyCrate>();
  crate.rb = &body;
  crate.keyCrateControl = &root.AddComponent<KeyCrateControl>();
  engine::GameObject& ground = range.world.CreateObject("Ground");
  ground.AddComponent<engine::BoxCollider>(glm::vec3(20, 0.2f, 20));
  range.Sync();
  range.RunFor(0.5);
  EXPECT_FALSE(crate.isBreak) << "it rests on its ledge until dropped";
  EXPECT_EQ(data.gameData.key, keys);
  crate.Drop();
  // Falling 3 m takes about 0.8 s at normal gravity, so 1.5 s leaves room for the landing to be
  // noticed.
  range.RunFor(1.5);
  EXPECT_TRUE(crate.isBreak);
  EXPECT_EQ(data.gameData.key, keys + 1) << "landing breaks it and gives the key";
}

// Traces the health from 50: the first bullet of 45 is capped at 30 and leaves 20, the second
// takes it to -10 and sets it off. The third must change neither the health nor the number of
// explosions.
TEST_F(PropsTest, FuelBarrelBlowsUpOnceAndFlingsItsPieces) {
  engine::GameObject& root = range.world.CreateObject("Fuel");
  root.GetTransform().SetPosition({0, 1, 0});
  auto& shell = root.AddComponent<engine::BoxCollider>(glm::vec3(0.6f, 1.0f, 0.6f));
  auto& barrel = root.AddComponent<FuelBarrel>();
  engine::GameObject& intact = root.CreateChild("Intact");
  engine::GameObject& broken = root.CreateChild("Broken");
  broken.SetActive(false);
  // One piece on each side of the centre, so that their flight can be told apart by the sign of x.
  for (float side : {-0.5f, 0.5f}) {
    engine::GameObject& piece = broken.CreateChild("Piece");
    piece.GetTransform().SetLocalPosition({side, 0, 0});
    piece.AddComponent<engine::BoxCollider>(glm::vec3(0.2f));
    // The pieces get their bodies while their parent is still inactive; the blast shows that
    // parent and throws them.
    barrel.rigidbodies.emplace_back(&piece.AddComponent<engine::Rigidbody>());
  }
  barrel.originBarrel = &intact;
  barrel.destructionBarrel = &broken;
  range.Sync();

  EXPECT_EQ(Shoot(barrel, 45, 30), 0);
  EXPECT_FLOAT_EQ(barrel.health, 20.0f) << "each bullet up to its cap";
  EXPECT_FALSE(barrel.isDestruction);
  Shoot(barrel, 30);
  EXPECT_TRUE(barrel.isDestruction);
  EXPECT_FALSE(shell.enabled());
  EXPECT_FALSE(intact.activeSelf());
  EXPECT_TRUE(broken.activeSelf());
  EXPECT_EQ(Spawned("Effect/BigExplosion"), 1);
  Shoot(barrel, 100);
  EXPECT_EQ(Spawned("Effect/BigExplosion"), 1) << "a broken barrel blows up no more";
  EXPECT_FLOAT_EQ(barrel.health, -10.0f);

  range.Frames(5);
  // The pieces start at x = -0.5 and 0.5, so passing 0.55 means each has moved more than 5 cm
  // outwards within five frames.
  const glm::vec3 left = barrel.rigidbodies[0]->GetTransform().position();
  const glm::vec3 right = barrel.rigidbodies[1]->GetTransform().position();
  EXPECT_FALSE(barrel.rigidbodies[0]->isKinematic());
  EXPECT_LT(left.x, -0.55f) << "pieces fly away from the hit";
  EXPECT_GT(right.x, 0.55f);
}

// Both ways of ending share the checks at the bottom of the loop. Each pass builds its own balloon
// and counter, so the count starts from zero each time.
TEST_F(PropsTest, BalloonBreaksOnceWhetherShotOrRisenAway) {
  for (bool flyUp : {false, true}) {
    SCOPED_TRACE(flyUp);
    engine::GameObject& root = range.world.CreateObject("Balloon");
    root.GetTransform().SetPosition({0, 2, 0});
    auto& shape = root.AddComponent<engine::SphereCollider>(0.4f);
    engine::GameObject& model = root.CreateChild("Model");
    engine::GameObject& fx = root.CreateChild("BreakFx");
    fx.SetActive(false);
    auto& counter = range.world.CreateObject("Counter").AddComponent<CallCounter>();
    auto& balloon = root.AddComponent<Balloon>();
    balloon.goBalloon = &model;
    balloon.goBreakFx = &fx;
    balloon.collider = &root;
    balloon.onBreak = {{&counter.GetGameObject(), "Pop"}};
    if (flyUp) {
      balloon.FlyUp();
      range.RunFor(2.5);
      EXPECT_FALSE(balloon.isBreak);
      // The climb is even, 10 m in 3 s, so after 2.5 s it stands at 2 + 8.33 = 10.33 m.
      EXPECT_NEAR(root.GetTransform().position().y, 2.0f + 10.0f * 2.5f / 3.0f, 0.05f);
      // Brings the flight to 3.1 s, just past its end at 12 m, where the balloon breaks by itself.
      range.RunFor(0.6);
      EXPECT_NEAR(root.GetTransform().position().y, 12.0f, 1e-3f);
      balloon.FlyUp();
      range.RunFor(1.0);
      EXPECT_NEAR(root.GetTransform().position().y, 12.0f, 1e-3f) << "a burst balloon stays put";
    } else {
      EXPECT_EQ(Shoot(balloon, 1), 0);
    }
    EXPECT_TRUE(balloon.isBreak);
    EXPECT_TRUE(fx.activeSelf());
    EXPECT_FALSE(model.activeSelf());
    EXPECT_FALSE(shape.enabled());
    // A shot and a direct Break on a balloon already broken: neither may run the actions again.
    Shoot(balloon, 1);
    balloon.Break();
    EXPECT_EQ(counter.calls, 1) << "its actions run once";
  }
}

// The reach follows 20 * sin(90° * t / 5): about 16.2 m after three seconds and 19.0 m after four.
// The target at 18 m therefore misses the first three ticks and takes the other five of the eight.
TEST_F(PropsTest, PoisonCloudReachesFurtherAsItSpreadsThenGoesBackToThePool) {
  engine::GameObject& cloudTemplate = range.world.CreateObject("CloudTemplate");
  cloudTemplate.SetActive(false);
  auto& settings = cloudTemplate.AddComponent<PoisonCloud>();
  // Set on the template before the pool copies it, so the spawned cloud carries the short life.
  settings.lifeTime = 8.0f;  // eight ticks keep the run short
  struct Case {
    float distance;
    int layer;
    int ticks;  // with the cloud out to 20 m over 5 s (out-sine), ticking each second
  };
  const std::vector<Case> cases = {
      {2.0f, GameLayers::EnemySensor, 8},
      {18.0f, GameLayers::EnemySensor, 5},  // reached in the fourth second of spreading
      {25.0f, GameLayers::EnemySensor, 0},  // beyond its full reach
      {2.0f, GameLayers::Default, 0},       // not a layer the cloud poisons
  };
  std::vector<PoisonRecorder*> targets;
  for (const Case& c : cases) {
    engine::GameObject& box = range.world.CreateObject("Target");
    box.GetTransform().SetPosition({c.distance, 0, 0});
    box.SetLayer(c.layer);
    box.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    targets.push_back(&box.AddComponent<PoisonRecorder>());
  }
  auto* pool = RegisteredIn<Korvane::Tools::SmartPool>(&range.world);
  engine::GameObject* cloud = pool->Spawn(&cloudTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
  ASSERT_NE(cloud, nullptr);
  range.Sync();
  range.RunFor(2.5);
  EXPECT_EQ(targets[0]->ticks, 0) << "it waits its start delay";
  range.RunFor(8.0);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(targets[i]->ticks, cases[i].ticks);
    // Each tick deals 100 whatever the distance, so the target at 18 m ends with 500 and the near
    // one with 800.
    EXPECT_EQ(targets[i]->total, cases[i].ticks * 100);
  }
  EXPECT_TRUE(cloud->activeSelf()) << "it lingers after its last tick";
  range.RunFor(5.0);
  EXPECT_FALSE(cloud->activeSelf());
  EXPECT_EQ(pool->FindPool(cloudTemplate)->inactive.size(), 1u) << "back in its pool";
  // Still eight: the time spent lingering after the last tick dealt no more poison.
  EXPECT_EQ(targets[0]->ticks, 8);
}

}  // namespace
}  // namespace game

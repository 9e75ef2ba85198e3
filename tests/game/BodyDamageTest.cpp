// Bodies taking harm: the head-shot rule, explosions, the ragdoll, the
// training target's death report and the damage trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BodyTestSupport.h"
#include "LevelTestSupport.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/weapons/Explosion.h"
#include "tests/game/WeaponTestSupport.h"

namespace game::body_test {
namespace {

using level_test::MissionTest;

class BodyDamageTest : public MissionTest {
 protected:
  // The base set-up comes first, and the recording HUD is then added to the same world to collect
  // the badges that kills award.
  void SetUp() override {
    MissionTest::SetUp();
    badges = &world.CreateObject("Hud").AddComponent<RecordingHud>();
  }
  // A bullet on `part` from the front.
  static std::int32_t Shoot(BodyPartControl& part, std::int32_t damage,
                            std::int32_t maxDamage = 1000) {
    // Starts at -1 so that a result of 0 can only have been written by TakeDamageBullet.
    std::int32_t remain = -1;
    const glm::vec3 at = part.GetTransform().position();
    // The surface normal points back along -z and the bullet flies along +z, which is the
    // direction a killed body is thrown in.
    part.TakeDamageBullet(at, {0, 0, -1}, {0, 0, 1}, damage, maxDamage, remain);
    return remain;
  }
  // An explosion effect going off at `centre`, as the pool enables it.
  Explosion& Blow(const glm::vec3& centre) {
    // Bodies placed just before the blast have to reach the physics world first, or the explosion
    // would look for them at old positions.
    world.Service<engine::PhysicsWorld>().SyncTransforms();
    engine::GameObject& effect = world.CreateObject("Blast");
    // Kept inactive while it is placed and given its component, because enabling it is what sets
    // the explosion off. It must be at centre by then.
    effect.SetActive(false);
    effect.GetTransform().SetPosition(centre);
    auto& explosion = effect.AddComponent<Explosion>();
    effect.SetActive(true);
    return explosion;
  }
  // Owned by the world and set in SetUp.
  RecordingHud* badges = nullptr;
};

// One row of the table below; dealt is the health the hit should take.
struct BulletCase {
  BoneType bone;
  std::int32_t damage;
  std::int32_t maxDamage;
  std::int32_t dealt;
};

TEST_F(BodyDamageTest, BulletsFollowTheHeadShotRuleAndStopAtTheBodyPart) {
  const std::vector<BulletCase> cases = {
      {BoneType::Head, 600, 1000, 1000},    // 1200 is capped
      {BoneType::Head, 300, 1000, 600},     // doubled on the head
      {BoneType::Spine, 600, 1000, 600},    // not doubled elsewhere
      {BoneType::Spine, 1500, 1000, 1000},  // the cap holds off the head too
      {BoneType::Head, 7 / 8, 1000, 0},     // a shotgun pellet of 0
  };
  for (const BulletCase& c : cases) {
    // 5000 health is more than any row can take, so the target survives and the loss can be read
    // exactly.
    Figure f = MakeFigure(world, "Target", {0, 0, 10}, 5000);
    BodyPartControl& part = c.bone == BoneType::Head ? *f.head : *f.spine;
    EXPECT_EQ(part.GetDame(c.damage, c.maxDamage), c.dealt);
    EXPECT_EQ(Shoot(part, c.damage, c.maxDamage), 0) << "nothing passes a body part";
    EXPECT_EQ(f.health->health, 5000 - c.dealt) << static_cast<int>(c.bone) << " " << c.damage;
    // Each figure stands in the same place, so the old one is removed and a frame run before the
    // next is made.
    world.Destroy(*f.root);
    world.Frame();
  }
}

TEST_F(BodyDamageTest, APelletOfNoDamageStillReachesTheHealthBar) {
  Figure f = MakeFigure(world, "Target", {0, 0, 10}, 100);
  // Integer division makes 7 / 8 equal 0, the damage of a weak shot split over eight pellets.
  Shoot(*f.spine, 7 / 8);
  ASSERT_EQ(f.bar->shown.size(), 1u) << "the hit shows though it took nothing";
  EXPECT_EQ(f.bar->shown[0].damage, 0);
  EXPECT_FLOAT_EQ(f.bar->shown[0].fill, 1.0f);
  EXPECT_FALSE(f.health->isDead);
}

// Counts the explosions its object receives.
class BlastCounter : public engine::Component, public ITakeDameExplosion {
  ENGINE_COMPONENT(BlastCounter)
  int hits = 0;
  // Ignores position, damage and radius: only the number of calls matters.
  void TakeDamageExplosion(const glm::vec3&, std::int32_t, float) override { ++hits; }
};

// Stacks its colliders 0.5 apart with a radius of 0.2, so they don't overlap and each is found
// separately. All of them lead to the one counter.
BlastCounter& MakeReceiver(engine::World& world, const glm::vec3& at, int colliders) {
  engine::GameObject& o = world.CreateObject("Crate");
  o.SetLayer(GameLayers::Prop);
  o.GetTransform().SetPosition(at);
  for (int i = 0; i < colliders; ++i)
    o.AddComponent<engine::SphereCollider>(0.2f,
                                           glm::vec3(0.0f, 0.5f * static_cast<float>(i), 0.0f));
  return o.AddComponent<BlastCounter>();
}

TEST_F(BodyDamageTest, AnExplosionHitsEachColliderOnceAndEveryReceiverOfACrowd) {
  BlastCounter& twoColliders = MakeReceiver(world, {1, 0, 0}, 2);
  BlastCounter& outOfRange = MakeReceiver(world, {30, 0, 0}, 1);
  std::vector<BlastCounter*> crowd;
  // Twenty more than the explosion's first buffer holds, so a search that stopped when the buffer
  // was full would leave some counters at 0.
  const int crowdSize = static_cast<int>(Explosion::kInitialCapacity) + 20;
  for (int i = 0; i < crowdSize; ++i)
    crowd.push_back(&MakeReceiver(world, {-5.0f + 0.2f * static_cast<float>(i), 0, 3}, 1));
  Blow({0, 0, 0});
  EXPECT_EQ(twoColliders.hits, 2) << "once per collider";
  EXPECT_EQ(outOfRange.hits, 0);
  int reached = 0;
  // The sum alone shows the total; together with one collider per receiver it stands for one hit
  // each.
  for (BlastCounter* c : crowd) reached += c->hits;
  EXPECT_EQ(reached, crowdSize) << "more receivers than the buffer holds all get hit, once each";
}

// The targets stand on opposite sides at equal distance, and neither loses less for being five
// metres away.
TEST_F(BodyDamageTest, TwoTargetsFiveMetresFromABlastBothTakeTheFullDamage) {
  Figure left = MakeFigure(world, "Left", {-5, 0, 0}, 1000);
  Figure right = MakeFigure(world, "Right", {5, 0, 0}, 1000);
  const Explosion& blast = Blow({0, 1, 0});
  EXPECT_EQ(left.health->health, 1000 - blast.damage);
  EXPECT_EQ(right.health->health, 1000 - blast.damage);
}

TEST_F(BodyDamageTest, AHeadShotKillThrowsHeadAndSpineAndSwitchesOffDeactivatedParts) {
  Figure f = MakeFigure(world, "Target", {0, 0, 10}, 100);
  auto& physics = world.Service<engine::PhysicsWorld>();
  // Noted before the kill, since the arm moves once the body goes loose.
  const glm::vec3 armAt = f.arm->GetTransform().position();
  world.Frame();
  engine::RaycastHit hit;
  // A control shot: the ray does reach the arm while the target lives, which gives the miss after
  // the kill its meaning.
  ASSERT_TRUE(physics.Raycast(armAt - glm::vec3(0, 0, 5), {0, 0, 1}, 10, hit));
  ASSERT_EQ(&hit.collider->GetGameObject(), &f.arm->GetGameObject());

  // Doubled to 1200 and capped at 1000, far above the 100 health, so this one shot kills.
  Shoot(*f.head, 600);
  ASSERT_TRUE(f.health->isDead);
  // The ray may still meet something else. The && also keeps hit.collider from being read when
  // nothing was hit.
  EXPECT_FALSE(physics.Raycast(armAt - glm::vec3(0, 0, 5), {0, 0, 1}, 10, hit) &&
               &hit.collider->GetGameObject() == &f.arm->GetGameObject())
      << "the arm stops catching bullets at once";
  // The bodies get their speed while frames run, so the velocities are read only after these two.
  world.Frame();
  world.Frame();
  for (BodyPartControl* thrown : {f.head, f.spine}) {
    EXPECT_FALSE(thrown->rb->isKinematic());
    // The bound of 8 leaves room for some loss of speed since the throw.
    EXPECT_GT(thrown->rb->velocity().z, 8.0f) << "thrown along the bullet at 10 m/s";
  }
  EXPECT_FALSE(f.arm->rb->isKinematic()) << "the arm falls loose";
  EXPECT_LT(std::abs(f.arm->rb->velocity().z), 1.0f) << "but only follows";
}

TEST_F(BodyDamageTest, PoisonKillsWithoutThrowingTheBody) {
  Figure f = MakeFigure(world, "Target", {0, 0, 10}, 10);
  // Poison goes to the sensor instead of a body part and has no direction to throw the body along.
  f.root->GetComponentInChildren<EnemySensor>()->TakeDamagePoison(10);
  ASSERT_TRUE(f.health->isDead);
  world.Frame();
  world.Frame();
  EXPECT_LT(std::abs(f.head->rb->velocity().z), 0.5f) << "it collapses where it stands";
  EXPECT_EQ(badges->badges, std::vector<BadgeType>{BadgeType::Eliminated});
}

TEST_F(BodyDamageTest, EveryLandedHitIsTracedWithPartAmountAndHealthLeft) {
  std::vector<std::string> traced;
  // The sink writes to the local list through a reference, so it is taken off again before the
  // list goes out of scope.
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    if (kind == "damage") traced.push_back(fields.dump());
  });
  // The health runs 1500, 500 after the capped head shot, 500 after the zero hit and 0 after the
  // explosion.
  Figure f = MakeFigure(world, "Target", {0, 0, 3}, 1500);
  Shoot(*f.head, 600);
  Shoot(*f.spine, 0);
  // An explosion arrives through the sensor and is traced with the part "Body".
  f.root->GetComponentInChildren<EnemySensor>()->TakeDamageExplosion({0, 0, 0}, 500, 50.0f);
  Shoot(*f.spine, 100);  // dead already: lands on nothing
  world.GetTrace().SetSink({});
  EXPECT_EQ(traced, (std::vector<std::string>{
                        R"({"target":"Target","part":"Head","amount":1000,"health":500})",
                        R"({"target":"Target","part":"Spine","amount":0,"health":500})",
                        R"({"target":"Target","part":"Body","amount":500,"health":0})"}));
}

// ---- the death report ----

// Spawns figures built in code, tied to the test's level.
class FigureFactory : public engine::Component, public IEnemyFactory {
  ENGINE_COMPONENT(FigureFactory)
  std::vector<Figure> made;
  // Must be set before the first figure is asked for, because each one is given this pointer as it
  // is made.
  LevelControl* level = nullptr;
  EnemyBase* GetEnemyModel(EnemyType type) override {
    // Figures are numbered by how many exist already: Target0, Target1 and so on.
    Figure f = MakeFigure(GetWorld(), "Target" + std::to_string(made.size()), {0, 0, 10});
    f.target->currentType = type;
    f.target->levelControl = level;
    // The list holds a copy of the figure's pointers, so its growing doesn't disturb the target
    // returned below.
    made.push_back(f);
    return f.target;
  }
};

class Kills : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(Kills)
  std::vector<std::string> got;
  // Writes a message as "type:first/second", so it can only be subscribed to types that carry at
  // least two values.
  void Handle(const Message& m) override {
    got.push_back(std::string(ToString(m.type)) + ":" + std::to_string((*m.data)[0].Raw()) + "/" +
                  std::to_string((*m.data)[1].Raw()));
  }
};

// Plays a two-wave level through to its last kill and checks what each death sets off, and in
// which order.
TEST_F(BodyDamageTest, ADeadTargetFreesItsCoverBeforeTheNextGroupStarts) {
  engine::GameObject& root = world.CreateObject("Level");
  level = &root.AddComponent<LevelControl>();
  level->playerSpawnPoint = &root.CreateChild("PlayerSpawn");
  // The guards are enemy ids, matched to record.id in the groups below, not positions in a list.
  auto cover = [&](const char* name, std::vector<std::int32_t> guards) {
    TargetCover c;
    c.targetPoint = &root.CreateChild(name).AddComponent<PlayerPoint>();
    c.targetEnemyIndex = std::move(guards);
    return c;
  };
  auto group = [&](std::vector<std::int32_t> ids) {
    auto& g = root.CreateChild("Group").AddComponent<EnemyWave>();
    g.startDelay = 0.0f;
    for (std::int32_t id : ids) {
      EnemyModelData record;
      record.id = id;
      // Equal to the damage fired below, so a single body hit kills.
      record.maxHP = 100;
      record.enemyType = EnemyType::Officer;
      g.enemyModelList.push_back(record);
    }
    return &g;
  };
  // A is guarded by nobody and B by enemies 1 and 2, so B is freed only when both are dead.
  WaveData first;
  first.targetCovers = {cover("A", {}), cover("B", {1, 2})};
  first.enemyWaves.emplace_back(group({1, 2}));
  WaveData second;
  second.targetCovers = {cover("C", {})};
  second.enemyWaves.emplace_back(group({3}));
  level->waveDatas = {first, second};
  auto& figures = world.CreateObject("Figures").AddComponent<FigureFactory>();
  // Set before InitWave, ahead of any spawning.
  figures.level = level;
  MissionLinks::Of(world).enemyFactory.Set(figures, figures);
  auto& kills = world.CreateObject("Kills").AddComponent<Kills>();
  bus->AddSubcriber(VellMessageType::OnKillEnermy, &kills);
  bus->AddSubcriber(VellMessageType::OnHeadShoot, &kills);

  testing::FakeCamera camera;
  // The camera lives on the stack, so the shared pointer gets a deleter that does nothing.
  FightLinks::Of(world).camera.Set(std::shared_ptr<IAimCamera>(&camera, [](IAimCamera*) {}));

  level->InitWave();
  level->StartWave();
  // Half a second gives the group, which has no start delay, time to spawn both figures.
  Wait(0.5);
  ASSERT_EQ(figures.made.size(), 2u);
  Shoot(*figures.made[0].spine, 100);
  EXPECT_EQ(level->GetEnemyCount(), 1);
  EXPECT_EQ(level->currentEnemyWave, 0) << "one of two dead: the group goes on";
  Shoot(*figures.made[1].head, 100);
  // No frame runs between the shot and this check, so freeing the cover and moving to the next
  // wave both happen inside the killing shot itself.
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A", "B", "C"}))
      << "removed, then the cover it guarded, then the next wave";
  EXPECT_EQ(kills.got,
            (std::vector<std::string>{"OnKillEnermy:5/0", "OnKillEnermy:5/0", "OnHeadShoot:5/0"}))
      << "[enemy kind, the player's weapon]; the head shot after the kill";
  EXPECT_EQ(badges->badges, (std::vector<BadgeType>{BadgeType::Eliminated, BadgeType::Eliminated,
                                                    BadgeType::HeadShoot}));
  // This wait also gives the second wave time to spawn its only enemy, the third figure used
  // below.
  Wait(EnemyHealth::kRemovalDelay + 0.1);
  EXPECT_FALSE(figures.made[0].root->activeSelf()) << "the body goes after five seconds";
  EXPECT_TRUE(camera.modes.empty()) << "a group's last kill before the end only slows time";

  // The mission's last kill: the kill camera looks at the body.
  ASSERT_EQ(figures.made.size(), 3u);
  // Enemy 3 is the last of the last wave, and only now does the camera change mode.
  Shoot(*figures.made[2].spine, 100);
  EXPECT_EQ(camera.modes, (std::vector<CameraType>{CameraType::KillEnemy}));
  EXPECT_NE(camera.lookAt, nullptr);
  // The link points at the local camera, so it is cleared before that goes out of scope.
  FightLinks::Of(world).camera.Clear();
}

}  // namespace
}  // namespace game::body_test

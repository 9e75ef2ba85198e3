// The wave and cover rules of the level controller, on small levels built in
// code so that each test shows exactly the layout it is about.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"
#include "game/mission/LevelControl.h"

namespace game::level_test {
namespace {

// Builds small levels in code: Cover, Group and AddWave make the parts, Begin starts play, and
// LetGroupAppear runs time until a group is there. The tests then kill enemies by id and read what
// the player, the factory, the HUD and the analytics recorded.
class LevelControlTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    root = &world.CreateObject("Level");
    level = &root->AddComponent<LevelControl>();
    level->playerSpawnPoint = &root->CreateChild("PlayerSpawn");
  }

  PlayerPoint& Cover(const std::string& name) {
    return root->CreateChild(name).AddComponent<PlayerPoint>();
  }
  // The guards are ids of enemies that must be dead before the player may move to this cover. An
  // empty list sets no condition.
  static TargetCover To(PlayerPoint& point, std::vector<std::int32_t> guards = {}) {
    TargetCover cover;
    cover.targetPoint = &point;
    cover.targetEnemyIndex = std::move(guards);
    return cover;
  }
  // A group whose records carry these ids, each with the given strength.
  EnemyWave& Group(std::vector<std::int32_t> ids, float startDelay = 0.5f, std::int32_t maxHP = 100,
                   std::int32_t damage = 10) {
    auto& group = root->CreateChild("Group").AddComponent<EnemyWave>();
    group.startDelay = startDelay;
    for (std::int32_t id : ids) {
      EnemyModelData record;
      record.id = id;
      record.maxHP = maxHP;
      record.damage = damage;
      group.enemyModelList.push_back(record);
    }
    return group;
  }
  // Waves are played in the order they are added, and the groups of a wave in the order given.
  void AddWave(std::vector<TargetCover> covers, std::vector<EnemyWave*> groups) {
    WaveData wave;
    wave.targetCovers = std::move(covers);
    for (EnemyWave* g : groups) wave.enemyWaves.emplace_back(g);
    level->waveDatas.push_back(std::move(wave));
  }
  // Places the player and starts the first wave, as the mission start does.
  void Begin() {
    level->InitWave();
    level->StartWave();
  }
  // Lets a whole group appear (its delay and the gaps between its enemies).
  void LetGroupAppear(std::size_t count, float startDelay = 0.5f) {
    // Leaves one gap more than needed, plus 0.05 seconds. Three enemies with a delay of 0.5 and
    // gaps of 0.1 appear at 0.5, 0.6 and 0.7, and the wait lasts 0.85.
    Wait(startDelay + LevelControl::kSpawnInterval * static_cast<double>(count) + 0.05);
  }

  engine::GameObject* root = nullptr;
};

TEST_F(LevelControlTest, NextGroupStartsItsDelayOnlyWhenTheLastEnemyOfTheGroupDies) {
  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1, 2, 3}), &Group({4, 5, 6})});
  Begin();
  LetGroupAppear(3);
  ASSERT_EQ(factory->made.size(), 3u);

  Kill(1);
  Kill(2);
  // Four times the second group's delay, so a group released too early would have shown itself by
  // now.
  Wait(2.0);
  EXPECT_EQ(factory->made.size(), 3u) << "two of three dead: the second group waits";
  EXPECT_EQ(level->currentEnemyWave, 0);

  Kill(3);
  // No frame runs between the kill and the checks, so the step to the next group must happen
  // within the report of the death itself.
  const double released = world.GetTime().time;
  EXPECT_EQ(level->currentEnemyWave, 1);
  LetGroupAppear(3);
  ASSERT_EQ(factory->made.size(), 6u);
  const double first = factory->made[3].time - released;
  // Enemies can appear only on a frame, so the times are allowed to be off by one and a half
  // frames at 60 a second.
  EXPECT_NEAR(first, 0.5, 1.5 / 60.0) << "the start delay counts from the release";
  EXPECT_NEAR(factory->made[4].time - factory->made[3].time, 0.1, 1.5 / 60.0);
  EXPECT_NEAR(factory->made[5].time - factory->made[4].time, 0.1, 1.5 / 60.0);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A"})) << "the same cover is not sent again";
}

TEST_F(LevelControlTest, SpawnDelaysRunInGameTime) {
  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1, 2}, 0.5f)});
  world.SetTimeScale(0.5f);
  Begin();
  world.Frame();  // the player is placed
  const double startReal = world.GetTime().unscaledTime;
  // Both clocks are read at the same moment. The spawn times are measured in game time, while the
  // loop's limit of 5 seconds is in real time and ends the test if nothing appears.
  const double startGame = world.GetTime().time;
  while (factory->made.size() < 2 && world.GetTime().unscaledTime - startReal < 5.0) world.Frame();
  ASSERT_EQ(factory->made.size(), 2u);
  EXPECT_NEAR(factory->made[0].time - startGame, 0.5, 1.0 / 60.0);
  EXPECT_NEAR(factory->made[1].time - factory->made[0].time, 0.1, 1.0 / 60.0);
  EXPECT_GT(world.GetTime().unscaledTime - startReal, 1.1) << "at half speed 0.6 s take 1.2 s";
}

TEST_F(LevelControlTest, WavesWaitUntilThePlayerHasBeenPlaced) {
  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1}, 0.0f)});
  level->StartWave();  // before InitWave: nothing moves yet
  Wait(1.0);
  EXPECT_TRUE(player->covers.empty());
  EXPECT_TRUE(factory->made.empty());

  // StartWave is not called a second time: the request made before the player was placed is kept
  // and takes effect once isInit is true.
  level->InitWave();
  EXPECT_FALSE(level->isInit) << "the player settles in during his first frame";
  Wait(0.2);
  EXPECT_TRUE(level->isInit);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A"}));
  EXPECT_EQ(factory->made.size(), 1u);
}

TEST_F(LevelControlTest, CoverChangesOnlyWhenItsGuardsAreDeadOneCoverPerDeath) {
  PlayerPoint& a = Cover("A");
  PlayerPoint& b = Cover("B");
  PlayerPoint& c = Cover("C");
  // Enemy 4 guards no cover. It is there to supply one more death after B has been reached, since
  // covers are tried only when an enemy dies.
  AddWave({To(a), To(b, {1, 2}), To(c, {3})}, {&Group({1, 2, 3, 4})});
  Begin();
  LetGroupAppear(4);

  // Covers are taken strictly in order, so C being free does not let the player pass over B.
  Kill(3);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A"})) << "C's guard is dead, B's are not";
  Kill(1);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A"}));
  Kill(2);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A", "B"})) << "one cover per death";
  Kill(4);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A", "B", "C"}))
      << "the next death, of any enemy, catches up with C";
}

TEST_F(LevelControlTest, UnguardedNextCoverIsTakenAtTheFirstDeath) {
  PlayerPoint& a = Cover("A");
  PlayerPoint& b = Cover("B");
  AddWave({To(a), To(b)}, {&Group({1, 2, 3})});
  Begin();
  LetGroupAppear(3);
  // The way to B is already open, but the player stays at A until an enemy dies.
  EXPECT_TRUE(level->CanChangePlayerCoverPoint());
  Kill(2);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A", "B"}));
  EXPECT_FALSE(level->CanChangePlayerCoverPoint()) << "B is the wave's last cover";
}

TEST_F(LevelControlTest, LastGroupOpensTheNextWaveAndTheLastWaveWinsOnce) {
  PlayerPoint& a = Cover("A");
  PlayerPoint& b = Cover("B");
  // Two groups of one enemy, then a wave with one group of two: the smallest layout that tells the
  // end of a group, of a wave and of the mission apart. Ids 1 and 2 are used again in the second
  // wave.
  AddWave({To(a)}, {&Group({1}), &Group({2})});
  AddWave({To(b)}, {&Group({1, 2})});
  Begin();

  LetGroupAppear(1);
  EXPECT_FALSE(level->IsLastWave());
  Kill(1);
  EXPECT_EQ(level->currentWave, 0);
  EXPECT_EQ(level->currentEnemyWave, 1);
  EXPECT_FALSE(level->IsLastWave()) << "the last group, but not of the last wave";
  EXPECT_TRUE(hud->processing.empty());

  LetGroupAppear(1);
  Kill(2);
  // Clearing the last group moves the wave on and puts both the group and the cover index back to
  // 0.
  EXPECT_EQ(level->currentWave, 1);
  EXPECT_EQ(level->currentEnemyWave, 0);
  EXPECT_EQ(level->currentTargetCover, 0);
  EXPECT_EQ(hud->processing, (std::vector<int>{1}));
  LetGroupAppear(2);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"A", "B"})) << "the new wave's first cover";
  EXPECT_TRUE(level->IsLastWave());
  // Being in the last group of the last wave is not enough: this turns true only when a single
  // enemy of it is left.
  EXPECT_FALSE(level->IsLastEnermy());

  Kill(1);
  EXPECT_TRUE(level->IsLastEnermy());
  EXPECT_EQ(player->wins, 0);
  Kill(2);
  EXPECT_EQ(player->wins, 1);
  EXPECT_EQ(hud->wins, 1);
  EXPECT_FALSE(level->IsLastWave());
  // One event for each cleared wave, the last figure counting from 1; the final wave reports its
  // own as well as the win.
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{"COMPLETE_0_Difficulty_0_1", "COMPLETE_0_Difficulty_0_2"}));

  // An enemy that somehow outlived the win (it appeared after the others of
  // its group had fallen) dies later: the mission is not won twice.
  auto& straggler = world.CreateObject("Straggler").AddComponent<FakeEnemy>();
  // Put into the list by hand, past the factory, so that its death is reported to a level that is
  // already won.
  level->enemyControlList.push_back({&straggler, 9});
  straggler.Die(*level);
  EXPECT_EQ(player->wins, 1);
  EXPECT_EQ(hud->wins, 1);
  EXPECT_EQ(analytics->events.size(), 2u);
}

TEST_F(LevelControlTest, EnemyThatAppearsAfterItsGroupWasClearedStillCounts) {
  // The first enemy falls before the second appears: the group is over at
  // that moment and the next one starts, while the second still arrives.
  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1, 2}, 0.5f), &Group({3}, 1.0f)});
  Begin();
  // 0.55 lies between the first enemy at 0.5 and the second at 0.6.
  Wait(0.55);
  ASSERT_EQ(factory->made.size(), 1u);
  Kill(1);
  EXPECT_EQ(level->currentEnemyWave, 1);
  // At about 0.75 the second enemy has come, but the next group, released at 0.55 with a delay of
  // 1.0, is not due before 1.55. The one living enemy is therefore number 2.
  Wait(0.2);
  EXPECT_EQ(factory->made.size(), 2u);
  EXPECT_EQ(level->GetEnemyCount(), 1);
}

TEST_F(LevelControlTest, HealthAndDamageScaleWithDifficulty) {
  struct Case {
    int difficulty;
    std::int32_t health, damage;
  };
  // Health is multiplied by 1, 3 and 5, and damage by 1, 1.5 and 2. At difficulty 1 a damage of 15
  // becomes 22.5, which is cut to 22.
  for (const Case& c : {Case{0, 100, 15}, Case{1, 300, 22}, Case{2, 500, 30}}) {
    SCOPED_TRACE(c.difficulty);
    const EnemyStrength s = ScaleForDifficulty(100, 15, c.difficulty);
    EXPECT_EQ(s.health, c.health);
    EXPECT_EQ(s.damage, c.damage);
  }
  EXPECT_EQ(ScaleForDifficulty(7, 3, 1).damage, 4) << "4.5 is truncated";

  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1}, 0.0f, 100, 15)});
  // Must be set before the group appears, because the strength is worked out when an enemy is set
  // up and not in its record.
  data->difficultySelect = 1;
  Begin();
  LetGroupAppear(1, 0.0f);
  ASSERT_EQ(factory->Alive().size(), 1u);
  EXPECT_EQ(factory->Alive()[0]->health, 300);
  EXPECT_EQ(factory->Alive()[0]->damage, 22);
}

TEST_F(LevelControlTest, EnemiesAreSetUpFromTheirRecords) {
  PlayerPoint& a = Cover("A");
  EnemyWave& group = Group({7}, 0.0f);
  engine::GameObject& spawn = root->CreateChild("Spawn");
  spawn.GetTransform().SetPosition({3, 0, 40});
  spawn.GetTransform().SetEulerAngles({0, 180, 0});
  auto& point = root->CreateChild("Trench").AddComponent<EnemyPoint>();
  EnemyModelData& record = group.enemyModelList[0];
  record.enemyType = EnemyType::Officer;
  record.weaponType = WeaponType::ShotGun;
  record.moveHeight = MoveType::Sprint;
  record.fireRate = 2.5f;
  record.canChangePatrolPoint = true;
  record.spawnPoint = &spawn;
  // With a single patrol point there is no choice to make, so the test can name the point the
  // enemy must get and mark as targeted.
  record.patrolPoints = {&point};
  AddWave({To(a)}, {&group});
  Begin();
  LetGroupAppear(1, 0.0f);

  ASSERT_EQ(factory->made.size(), 1u);
  EXPECT_EQ(factory->made[0].type, EnemyType::Officer);
  FakeEnemy& enemy = *factory->made[0].enemy;
  EXPECT_EQ(enemy.id, 7);
  EXPECT_EQ(enemy.weapon, WeaponType::ShotGun);
  EXPECT_EQ(enemy.move, MoveType::Sprint);
  EXPECT_FLOAT_EQ(enemy.fireRate, 2.5f);
  EXPECT_TRUE(enemy.canChangePatrolPoint);
  EXPECT_EQ(enemy.patrolPoint, &point);
  EXPECT_TRUE(point.isTargeted);
  const glm::vec3 p = enemy.GetTransform().position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.z, 40.0f, 1e-4f);
  EXPECT_NEAR(enemy.GetTransform().eulerAngles().y, 180.0f, 1e-3f);
  EXPECT_EQ(level->GetEnemyCount(), 1);
}

TEST_F(LevelControlTest, TrialWeaponIsGivenBeforeTheFirstLeg) {
  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1})});
  level->InitWave();
  level->StartWaveWithTryWeapon("SR_Ghillie");
  Wait(0.1);
  // calls keeps one list for all kinds of calls, so it shows their order. StartWaveWithTryWeapon
  // stands in place of StartWave here, and the weapon must arrive before the move.
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Init", "Weapon:SR_Ghillie", "Move:A"}));
}

TEST_F(LevelControlTest, CountsEnemyRecordsOfAllWavesAndOfTheCurrentOne) {
  PlayerPoint& a = Cover("A");
  AddWave({To(a)}, {&Group({1, 2}), &Group({3})});
  AddWave({To(a)}, {&Group({1, 2, 3, 4})});
  // The level is never begun, so these are counts of records and not of living enemies: 2 + 1 + 4
  // = 7 in all, and 2 + 1 = 3 in the current wave.
  EXPECT_EQ(level->GetNumberEnermy(), 7);
  EXPECT_EQ(level->GetEnemiesTotalInSegment(), 3);
  level->currentWave = 1;
  EXPECT_EQ(level->GetEnemiesTotalInSegment(), 4);
}

class FindClosestEnemyTest : public LevelControlTest {
 protected:
  void SetUp() override {
    LevelControlTest::SetUp();
    world.Service<engine::CameraService>().SetScreenSize(1000, 1000);
    engine::GameObject& eye = world.CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
  }
  FakeEnemy& EnemyAt(const glm::vec3& position, std::int32_t id) {
    auto& enemy = world.CreateObject("Enemy").AddComponent<FakeEnemy>();
    enemy.id = id;
    enemy.GetTransform().SetPosition(position);
    level->enemyControlList.push_back({&enemy, id});
    return enemy;
  }
  engine::Camera* camera = nullptr;
};

TEST_F(FindClosestEnemyTest, PicksTheEnemyNearestTheScreenCentre) {
  // At this distance one unit is about 87 pixels, so the three enemies stand roughly 346, 97 and
  // 260 pixels from the centre.
  EnemyAt({4, 0, 10}, 1);
  FakeEnemy& near = EnemyAt({1, 0.5f, 10}, 2);
  EnemyAt({-3, 0, 10}, 3);
  EXPECT_EQ(level->FindClosestEnemy(), &near.GetTransform());
}

TEST_F(FindClosestEnemyTest, IgnoresEnemiesBehindTheCameraOrOffScreen) {
  EnemyAt({0, 0, -10}, 1);   // straight behind: it would project onto the centre
  EnemyAt({100, 0, 10}, 2);  // far to the right
  EnemyAt({0, 50, 10}, 3);   // far above
  EXPECT_EQ(level->FindClosestEnemy(), nullptr);
  // At a distance of 20 the view reaches about 11.5 units to the side, so an x of 5 is on screen.
  FakeEnemy& visible = EnemyAt({5, 0, 20}, 4);
  EXPECT_EQ(level->FindClosestEnemy(), &visible.GetTransform());
}

TEST_F(FindClosestEnemyTest, FirstFoundWinsATieAndVanishedEnemiesAreSkippedButStillCount) {
  // It stands right at the centre and comes first in the list, so it would win if vanished enemies
  // were not passed over. The other two are equally far from the centre, which leaves the order in
  // the list to decide.
  FakeEnemy& vanished = EnemyAt({0, 0, 10}, 1);
  FakeEnemy& left = EnemyAt({-2, 0, 10}, 2);
  EnemyAt({2, 0, 10}, 3);
  // Destroyed without dying, so the level gets no report and keeps the entry with id 1.
  world.Destroy(vanished.GetGameObject());
  world.Frame();
  EXPECT_EQ(level->FindClosestEnemy(), &left.GetTransform());
  EXPECT_EQ(level->GetEnemyCount(), 3) << "an enemy gone without reporting its death still counts";

  // ...and still guards its cover.
  PlayerPoint& a = Cover("A");
  PlayerPoint& b = Cover("B");
  // B's guard is id 1, the vanished enemy. The wave needs no groups, because the check looks for
  // the guard in the level's enemy list.
  AddWave({To(a), To(b, {1})}, {});
  EXPECT_FALSE(level->CanChangePlayerCoverPoint());
}

TEST_F(FindClosestEnemyTest, NothingWithoutACamera) {
  EnemyAt({0, 0, 10}, 1);
  world.Destroy(camera->GetGameObject());
  world.Frame();
  EXPECT_EQ(level->FindClosestEnemy(), nullptr);
}

}  // namespace
}  // namespace game::level_test

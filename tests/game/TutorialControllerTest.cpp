// The training mission's controller: its dummies, the weapon each wave
// teaches, and the reload of the mission scene at the end.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "WeaponTestSupport.h"
#include "game/enemies/EnemyDummyController.h"
#include "game/mission/TutorialController.h"

namespace game::level_test {
namespace {

// Puts a TutorialController on a bare object and plugs fakes into the fight links in place of the
// player, camera and HUD. Tests describe their waves with AddWave, start them with Begin, let time
// pass with Wait and shoot the dummies down with KillAllDummies.
class TutorialControllerTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    root = &world.CreateObject("Training");
    tutorial = &root->AddComponent<TutorialController>();
    tutorial->playerSpawnPoint = &root->CreateChild("PlayerSpawn");
    FightLinks& fight = FightLinks::Of(world);
    // The fakes are members of this fixture, so each shared_ptr gets a deleter that does nothing.
    // The default one would call delete on an object that was never allocated on its own.
    fight.player.Set(std::shared_ptr<IFightPlayer>(&fightPlayer, [](IFightPlayer*) {}));
    fight.camera.Set(std::shared_ptr<IAimCamera>(&camera, [](IAimCamera*) {}));
    fight.hud.Set(std::shared_ptr<IFightHud>(&fightHud, [](IFightHud*) {}));
  }
  // The links are emptied while the fakes are still alive. The fakes are destroyed before the base
  // fixture's members, so a link left set would point at a dead object.
  void TearDown() override {
    FightLinks::Of(world).player.Clear();
    FightLinks::Of(world).camera.Clear();
    FightLinks::Of(world).hud.Clear();
  }

  // A wave whose first cover asks for `weapon`, with one group of `count`
  // records standing at spawn points 2 m apart.
  void AddWave(WeaponType weapon, int count, std::int32_t maxHP = 100) {
    WaveData wave;
    TargetCover cover;
    cover.weaponType = weapon;
    cover.targetPoint = &root->CreateChild("Cover").AddComponent<PlayerPoint>();
    wave.targetCovers.push_back(cover);
    auto& group = root->CreateChild("Group").AddComponent<EnemyWave>();
    // Every wait in these tests counts from this half second: a group's first dummy is due 0.5 s
    // after the group starts.
    group.startDelay = 0.5f;
    for (int i = 0; i < count; ++i) {
      EnemyModelData record;
      record.id = i + 1;
      record.maxHP = maxHP;
      engine::GameObject& spawn = root->CreateChild("Spawn");
      // Record i stands at x = 2i, z = 20, so three records give x = 0, 2 and 4. The first test
      // checks the dummies against the same formula.
      spawn.GetTransform().SetPosition({2.0f * static_cast<float>(i), 0.0f, 20.0f});
      record.spawnPoint = &spawn;
      record.patrolPoints = {&root->CreateChild("Point").AddComponent<EnemyPoint>()};
      group.enemyModelList.push_back(record);
    }
    // The group must be linked before the wave is moved into the controller's list, since the
    // local wave is not to be used afterwards.
    wave.enemyWaves.emplace_back(&group);
    tutorial->waveDatas.push_back(std::move(wave));
  }
  void Begin() {
    tutorial->InitWave();
    tutorial->StartWave();
  }
  // Gives null both past the end of the list and when the entry is not a dummy, so callers can
  // test one pointer.
  EnemyDummyController* Dummy(std::size_t i) {
    if (i >= tutorial->enemyControlList.size()) return nullptr;
    return dynamic_cast<EnemyDummyController*>(tutorial->enemyControlList[i].enemy.Get());
  }
  // Hits the front entry each time, which reaches every dummy because a killed one leaves the list
  // and the next moves up. The number of rounds is fixed beforehand, so the loop ends even if an
  // entry stays.
  void KillAllDummies() {
    for (std::size_t left = tutorial->enemyControlList.size(); left > 0; --left)
      if (EnemyDummyController* d = Dummy(0)) d->TakeDamage(10000);
  }

  engine::GameObject* root = nullptr;
  TutorialController* tutorial = nullptr;
  testing::FakePlayer fightPlayer;
  testing::FakeCamera camera;
  testing::FakeHud fightHud;
};

TEST_F(TutorialControllerTest, DummiesFlipUpAFifthOfASecondApartWithTheRecordsOwnHealth) {
  AddWave(WeaponType::SMG, 3, 120);
  data->difficultySelect = 2;  // would make an enemy five times as tough
  Begin();
  // The three dummies are due at 0.5, 0.7 and 0.9 s. The checks fall at 0.55, 0.65, 0.75 and 0.95
  // s, each 0.05 s clear of a due time so that frame rounding cannot tip them.
  Wait(0.5 + 0.05);
  EXPECT_EQ(tutorial->GetEnemyCount(), 1);
  Wait(0.1);
  EXPECT_EQ(tutorial->GetEnemyCount(), 1) << "not yet: dummies come 0.2 s apart";
  Wait(0.1);
  EXPECT_EQ(tutorial->GetEnemyCount(), 2);
  Wait(0.2);
  ASSERT_EQ(tutorial->GetEnemyCount(), 3);
  EXPECT_TRUE(factory->made.empty()) << "no enemy bodies, only dummies";
  for (std::size_t i = 0; i < 3; ++i) {
    EnemyDummyController* dummy = Dummy(i);
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(dummy->health, 120) << "difficulty does not scale a dummy";
    EXPECT_EQ(dummy->GetTransform().position(),
              glm::vec3(2.0f * static_cast<float>(i), 0.0f, 20.0f));
  }
  const auto& records = tutorial->waveDatas[0].enemyWaves[0]->enemyModelList;
  for (const EnemyModelData& record : records)
    EXPECT_FALSE(record.patrolPoints[0]->isTargeted) << "a dummy takes no cover";
}

struct WeaponCase {
  WeaponType current;
  WeaponType nextWave;
  std::string equip;  // the player's call, or "" for none
  bool sniperCamera;
};

TEST_F(TutorialControllerTest, ANewWaveHandsThePlayerItsWeaponUnlessItIsTheMachineGun) {
  const std::vector<WeaponCase> cases = {
      {WeaponType::SMG, WeaponType::Sniper, "Equip:2", true},
      {WeaponType::SMG, WeaponType::ShotGun, "Equip:1", false},
      {WeaponType::SMG, WeaponType::Machinegun, "", false},  // it stands on its point
      {WeaponType::Sniper, WeaponType::Sniper, "", false},   // already in hand
  };
  for (const WeaponCase& c : cases) {
    // All cases share one controller, so the waves and both counters go back to the start before
    // new waves are added.
    tutorial->waveDatas.clear();
    tutorial->currentWave = 0;
    tutorial->currentEnemyWave = 0;
    AddWave(WeaponType::SMG, 1);
    AddWave(c.nextWave, 1);
    fightPlayer.weapon = c.current;
    // Cleared before Begin, so the calls of both waves are counted. The last case thus also shows
    // that a first wave asking for the SMG takes no sniper rifle out of the player's hands.
    player->calls.clear();
    camera.modes.clear();
    Begin();
    // 0.6 s passes the group's half second, so its one dummy is up to be killed. The same wait
    // afterwards brings up the second wave's dummy.
    Wait(0.6);
    KillAllDummies();
    Wait(0.6);
    EXPECT_EQ(tutorial->currentWave, 1);
    std::vector<std::string> equips;
    for (const std::string& call : player->calls)
      if (call.rfind("Equip:", 0) == 0) equips.push_back(call);
    EXPECT_EQ(equips,
              c.equip.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.equip})
        << static_cast<int>(c.nextWave);
    // Looks through every mode asked for since Begin, so the order of the camera calls does not
    // matter.
    const bool sniper = std::find(camera.modes.begin(), camera.modes.end(), CameraType::Sniper) !=
                        camera.modes.end();
    EXPECT_EQ(sniper, c.sniperCamera) << static_cast<int>(c.nextWave);
    EXPECT_EQ(hud->processing.back(), 1) << "the wave strip moves on";
    // Plays the second wave out as well. The reload is due about 1.5 s after the last kill, so the
    // 2 s let it happen before the next case replaces the waves.
    Wait(0.6);
    KillAllDummies();
    Wait(2.0);
  }
}

TEST_F(TutorialControllerTest, TheEndReloadsTheMissionSceneASecondLaterInsteadOfWinning) {
  AddWave(WeaponType::SMG, 2);
  Begin();
  // Both dummies are up by now, the second at 0.7 s, so killing them empties the whole wave.
  Wait(0.8);
  KillAllDummies();
  Wait(0.5 + 0.9);  // the next group's half second, and most of the wait
  EXPECT_TRUE(loader.requests.empty());
  // This makes 1.6 s since the kill, past the 0.5 + 1.0 = 1.5 s at which the reload is due; the
  // check before it stood at 1.4 s.
  Wait(0.2);
  // Comparing the whole list also shows that the scene is asked for just once.
  EXPECT_EQ(loader.requests, std::vector<std::string>{"GamePlay/Mission_loading/wait/scene"});
  EXPECT_EQ(player->wins, 0);
  EXPECT_EQ(hud->wins, 0);
  ASSERT_FALSE(analytics->events.empty());
  EXPECT_EQ(analytics->events.back(), "COMPLETE_0_Difficulty_0_1");
}

TEST_F(TutorialControllerTest, TheTrainingHandsOutOneGrenadeAndOneMedKit) {
  // One count starts too high and the other too low, so ending at 1 for both means they are set,
  // not topped up or capped.
  data->SetGrenade(7);
  data->SetMedKit(0);
  // Read after the two setters, so only a refresh made during the frame counts.
  const int refreshed = fightHud.grenadeTexts;
  world.Frame();
  EXPECT_EQ(data->Grenade(), 1);
  EXPECT_EQ(data->MedKit(), 1);
  EXPECT_EQ(fightHud.grenadeTexts, refreshed + 1) << "the HUD shows the new count";
}

// Missions 0, 3 and 5 (until their training has been passed) are trainings:
// their level templates run this controller, with dummies, and their covers
// ask for the weapon each teaches.
TEST_F(MissionTest, TheTrainingLevelsRunTheTrainingControllerWithTheirWeapons) {
  struct Case {
    int mission;
    WeaponType firstCover;
  };
  for (const Case& c :
       {Case{0, WeaponType::SMG}, Case{3, WeaponType::Machinegun}, Case{5, WeaponType::Sniper}}) {
    StartMission(c.mission, 0, false);
    auto* training = dynamic_cast<TutorialController*>(level);
    ASSERT_NE(training, nullptr) << "mission " << c.mission;
    EXPECT_EQ(training->goEnemyDummy, "Enemy/Dummy");
    ASSERT_GE(training->waveDatas.size(), 2u) << "the training ends at its second wave";
    for (const WaveData& wave : training->waveDatas) {
      // Guards the index on the next line, as an empty list has no first cover.
      ASSERT_FALSE(wave.targetCovers.empty());
      EXPECT_EQ(wave.targetCovers[0].weaponType, c.firstCover) << "mission " << c.mission;
      for (const auto& group : wave.enemyWaves)
        for (const EnemyModelData& record : group->enemyModelList)
          EXPECT_NE(record.spawnPoint.Get(), nullptr) << "a dummy stands where it is placed";
    }
    // One mission's manager and level are removed, and a frame run, before the next case starts
    // its own.
    world.Destroy(manager->GetGameObject());
    world.Destroy(level->GetGameObject());
    world.Frame();
  }
}

}  // namespace
}  // namespace game::level_test

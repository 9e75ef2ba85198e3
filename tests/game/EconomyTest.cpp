/*
 * Exercises the player's balances, weapons, rewards, level and time stamps through a
 * DataController that runs in a small world of its own. Economy's set-up creates the message bus
 * and the controller, runs the frame that loads a fresh save, and subscribes the recorder only
 * then, so messages from loading stay out of its log. Balance changes are published at once, while
 * the general data change waits for a later frame, so tests step the world to see it. Inventory
 * adds the content tables, which are put in place before that first frame.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/core/MessageManager.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"
#include "game/data/GameDataJson.h"
#include "game/data/RewardKey.h"
#include "game/data/SaveFileStore.h"
#include "support/TempFolder.h"

namespace game {
namespace {

struct Heard : IMessageHandle {
  void Handle(const Message& m) override {
    std::string entry = ToString(m.type);
    // The first value follows the name in brackets, as in OnCashChange[-500]; a message without
    // data is logged as its bare name. A data list has to hold at least one value.
    if (m.data) entry += "[" + std::to_string((*m.data)[0].Raw()) + "]";
    log.push_back(entry);
  }
  std::vector<std::string> log;
};

class Economy : public ::testing::Test {
 protected:
  void SetUp() override {
    world.SetPersistentDataPath(folder.path());
    bus = &world.CreateObject("Bus").AddComponent<MessageManager>();
    data = &world.CreateObject("DataController").AddComponent<DataController>();
    world.Frame();
    for (auto type : {VellMessageType::OnCashChange, VellMessageType::OnGoldChange,
                      VellMessageType::OnMetalChange, VellMessageType::OnKeyChange,
                      VellMessageType::OnDataChange})
      bus->AddSubcriber(type, &heard);
  }
  testing_support::TempFolder folder{"mf-economy"};
  engine::ManualWallClock wall{engine::DateTime{2026, 12, 23, 12, 0, 0}};
  engine::World world;
  engine::WallClockScope scope{world, wall};
  MessageManager* bus = nullptr;
  DataController* data = nullptr;
  Heard heard;
};

TEST_F(Economy, SpendingPastZeroPublishesTheChangeAtOnceAndDataChangeNextFrame) {
  data->SetCash(300);
  // The message carries the amount added, not the balance: 300 - 500 leaves -200, while the log
  // shows -500. SetCash publishes nothing here, and a delay of 0 still waits for the next frame.
  data->AddCash(-500, true, 0);
  EXPECT_EQ(data->Cash(), -200) << "balances are not clamped";
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnCashChange[-500]"}));
  world.Frame();
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnCashChange[-500]", "OnDataChange"}));
}

TEST_F(Economy, EachOperationPublishesItsOwnMessage) {
  struct Case {
    std::function<void(DataController&, std::int32_t)> add;
    std::function<std::int32_t(const DataController&)> read;
    const char* message;  // nullptr: only the delayed data change
  };
  const Case cases[] = {
      {[](DataController& d, std::int32_t v) { d.AddCash(v); },
       [](const DataController& d) { return d.Cash(); }, "OnCashChange[7]"},
      {[](DataController& d, std::int32_t v) { d.AddGold(v); },
       [](const DataController& d) { return d.Gold(); }, "OnGoldChange[7]"},
      {[](DataController& d, std::int32_t v) { d.AddMetal(v); },
       [](const DataController& d) { return d.Metal(); }, "OnMetalChange[7]"},
      {[](DataController& d, std::int32_t v) { d.AddKey(v); },
       [](const DataController& d) { return d.Key(); }, "OnKeyChange[7]"},
      {[](DataController& d, std::int32_t v) { d.AddGrenade(v); },
       [](const DataController& d) { return d.Grenade(); }, nullptr},
      {[](DataController& d, std::int32_t v) { d.AddMedKit(v); },
       [](const DataController& d) { return d.MedKit(); }, nullptr},
  };
  for (const auto& c : cases) {
    heard.log.clear();
    const std::int32_t before = c.read(*data);
    c.add(*data, 7);
    EXPECT_EQ(c.read(*data), before + 7);
    EXPECT_EQ(heard.log,
              c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    world.Frame();
    EXPECT_EQ(heard.log.back(), "OnDataChange");
  }
}

TEST_F(Economy, EveryCallSendsItsOwnDelayedDataChangeInGameTime) {
  data->AddGold(1, true, 0.5f);
  data->AddGold(1, true, 0.5f);
  // The false here means no delayed message, so three calls lead to two.
  data->AddGold(1, false, 0.0f);
  heard.log.clear();
  // At time scale 0 sixty frames pass without game time, so the half-second delays do not run
  // down; thirty frames at scale 1 then see both through.
  world.SetTimeScale(0.0f);
  world.Frames(60);
  EXPECT_TRUE(heard.log.empty());
  world.SetTimeScale(1.0f);
  world.Frames(30);
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnDataChange", "OnDataChange"}));
}

TEST_F(Economy, DifficultyUnlocksGrowTheListWhenRead) {
  EXPECT_TRUE(data->gameData.unlockDifficultyData.empty());
  // Difficulty entries count from 1, so asking for 3 grows the empty list to three entries and
  // returns index 2, which starts as 0, -1, -1.
  const DifficultyData third = data->GetUnlockDifficultyData(3);
  EXPECT_EQ(data->gameData.unlockDifficultyData.size(), 3u);
  EXPECT_EQ(third.difficultys, (std::array<std::int32_t, 3>{0, -1, -1}));
  data->SetUnlockDifficultyData(5, DifficultyData{{1, 0, -1}});
  EXPECT_EQ(data->gameData.unlockDifficultyData.size(), 5u);
  EXPECT_EQ(data->GetUnlockDifficultyData(5).difficultys[0], 1);
  data->gameData.level = 2;
  // Addresses are compared to show that the stored entry is returned and not a copy: level 2 is
  // index 1.
  EXPECT_EQ(&data->GetCurrentUnlockDifficultyData(), &data->gameData.unlockDifficultyData[1]);
}

TEST_F(Economy, ABuildingNeverStartedBeginsAtItsFirstStep) {
  const auto& b = data->GetBuildProcessInGameData();
  EXPECT_EQ(b.indexInData, 0);
  EXPECT_EQ(b.process, 0);
  EXPECT_EQ(b.cost, 1500);
  data->gameData.buildProcessInGameData = {2, 3, 4000};
  EXPECT_EQ(data->GetBuildProcessInGameData().cost, 4000);
}

TEST_F(Economy, TimeStampsAreStoredOnFirstReadAndSetInPlace) {
  const double now = ToolHelper::ConvertToUnixTimeNow();
  // With -1 the first read stores the present time, and a later read returns that value even 100
  // seconds on. Another default, such as 12345.25, is used as given.
  EXPECT_DOUBLE_EQ(data->GetTimeStamp("Free_Crate_timestamp", -1), now);
  wall.AdvanceSeconds(100);
  EXPECT_DOUBLE_EQ(data->GetTimeStamp("Free_Crate_timestamp", -1), now) << "the stored value stays";
  EXPECT_DOUBLE_EQ(data->GetTimeStamp("Offer_timestamp", 12345.25), 12345.25);

  data->SetTimeStamp("Offer_timestamp", 1.5);
  data->SetTimeStamp("Offer_timestamp", 777.125);
  int entries = 0;
  for (const auto& e : data->gameData.ListTimeStamp) entries += e.Key == "Offer_timestamp";
  EXPECT_EQ(entries, 1);
  // Every set saves: the file holds the value.
  const auto onDisk = GameDataJson::Read(*SaveFileStore::ReadText(data->DataPath())).data;
  ASSERT_TRUE(onDisk);
  for (const auto& e : onDisk->ListTimeStamp)
    if (e.Key == "Offer_timestamp") {
      // 777.125 is an exact binary fraction, so it can be compared without a tolerance after the
      // trip through text.
      EXPECT_EQ(e.GetValueToDouble(), 777.125);
    }
}

TEST_F(Economy, WritingTheLevelCountsACompletedLevel) {
  data->SetLevel(5);
  // Calls are counted, not levels gained: going from 0 to 5 to 6 makes 2.
  data->SetLevel(6);
  EXPECT_EQ(data->Level(), 6);
  EXPECT_EQ(data->completedLevelsThisSession, 2);
}

}  // namespace
}  // namespace game

#include "game/data/ContentRoot.h"

namespace game {
namespace {

class Inventory : public Economy {
 protected:
  void SetUp() override {
    // Must come before the base set-up, whose first frame starts the controller.
    UseContentRoot(world);
    Economy::SetUp();
  }
};

TEST_F(Inventory, AFreshSaveGetsItsStartingWeaponsOnFirstRead) {
  auto& smgs = data->GetWeaponIngameDatas(WeaponType::SMG);
  const auto table = DataDefine::LoadFirstWeaponInGameDatas(WeaponType::SMG);
  ASSERT_TRUE(table);
  EXPECT_EQ(smgs, *table);
  EXPECT_EQ(&data->GetWeaponIngameDatas(WeaponType::SMG), &smgs)
      << "the same list, kept in the save";
  EXPECT_EQ(&data->gameData.SMGInGameDatas, &smgs);
  EXPECT_TRUE(smgs[0].isOwned) << "the first SMG is the player's";
}

TEST_F(Inventory, AnOlderShorterListGainsTheNewWeaponsAndKeepsItsOwn) {
  const auto table = DataDefine::LoadFirstWeaponInGameDatas(WeaponType::ShotGun);
  ASSERT_TRUE(table);
  ASSERT_GE(table->size(), 4u);
  // A reference to the list, not to an entry: growing it may move the entries, so they are looked
  // up afresh below.
  auto& shotguns = data->gameData.ShotGunInGameDatas;
  shotguns = {(*table)[0], (*table)[1]};
  shotguns[1].level = 7;
  shotguns[1].isOwned = true;
  // Index 3 lies past the two entries of the old save, so this read has to append the rest of the
  // table; entries 0 and 1 stay as the player left them.
  WeaponInGameData* third = data->GetWeaponIngameData(WeaponType::ShotGun, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(shotguns.size(), table->size());
  EXPECT_EQ(*third, (*table)[3]);
  EXPECT_EQ(shotguns[1].level, 7) << "the player's own entries are untouched";
  EXPECT_EQ(data->GetWeaponIngameData(WeaponType::ShotGun, (*table)[2].ID), &shotguns[2]);
  EXPECT_EQ(data->GetWeaponIngameData(WeaponType::ShotGun, "NoSuchGun"), nullptr);
}

TEST_F(Inventory, TheRocketLauncherSharesTheMachineGunsList) {
  WeaponInGameData* rocket = data->GetWeaponIngameData(WeaponType::Rocket, 0);
  ASSERT_NE(rocket, nullptr);
  EXPECT_EQ(rocket, &data->gameData.MachineGunInGameDatas[0]);
}

TEST_F(Inventory, RewardsPayByKey) {
  data->GetReward(KeyValue("Metal", "3000"));
  EXPECT_EQ(data->Metal(), 3000);
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnMetalChange[3000]"}));
  WeaponInGameData* smg = data->GetWeaponIngameData(WeaponType::SMG, 1);
  ASSERT_NE(smg, nullptr);
  smg->cards = 2;
  // Card_0_1 is weapon type 0, index 1, here the second SMG. 2 - 5 would be -3 and is held at 0,
  // so the next 12 cards count from 0.
  data->GetReward(KeyValue("Card_0_1", "-5"));
  EXPECT_EQ(smg->cards, 0) << "cards never fall below 0";
  data->GetReward(KeyValue("Card_0_1", "12"));
  EXPECT_EQ(smg->cards, 12);
  const GameDataSave before = data->gameData;
  data->GetReward(KeyValue("Key", "1"));  // keys are not paid this way
  data->GetReward(KeyValue("Diamonds", "5"));
  EXPECT_EQ(data->gameData, before);
}

TEST_F(Inventory, AfterTheLastMissionThePlayerReplaysMissionForty) {
  data->gameData.level = 41;
  // This read also writes: level 41 is put back to 40, and that write counts as a completed level
  // like those made through SetLevel.
  const LevelData* mission = data->GetCurrentLevelData();
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(data->gameData.level, 40);
  EXPECT_EQ(data->completedLevelsThisSession, 1);
  EXPECT_EQ(mission, data->GetLevelData(40));
}

TEST_F(Inventory, AirdropsOnlyHandOutWeaponsNotYetOwned) {
  WeaponInGameData* first = data->GetRandomAirdropWeapons();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isOwned);
  // The pick is random, so the empty case is reached by owning each weapon in the airdrop table.
  for (const auto& entry : data->tables.GetAirdropWeaponDatas()) {
    const auto ref = ParseWeaponRef(entry.Key);
    ASSERT_TRUE(ref);
    data->GetWeaponIngameData(ref->weaponType, ref->index)->isOwned = true;
  }
  EXPECT_EQ(data->GetRandomAirdropWeapons(), nullptr);
}

TEST_F(Inventory, UpgradableWeaponsAreOwnedAndBelowTwenty) {
  for (auto type : {WeaponType::SMG, WeaponType::ShotGun})
    for (auto& w : data->GetWeaponIngameDatas(type)) w.isOwned = true;
  // 20 is the limit itself: a weapon at 20 is left out, one below it is listed.
  data->gameData.ShotGunInGameDatas[0].level = 20;
  const auto list = data->GetAllWeaponInGameDataCanUpdate();
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.front(), &data->gameData.SMGInGameDatas[0]);
  for (auto* w : list) EXPECT_LT(w->level, 20);
  EXPECT_EQ(std::count(list.begin(), list.end(), &data->gameData.ShotGunInGameDatas[0]), 0);
}

TEST_F(Inventory, ANewDayAtLevelEightDealsTheDaysBattlePassMissions) {
  data->gameData.level = 8;
  // A stale mission with a key of its own, so a list left alone would be noticed. This fixture
  // sets no dealer, unlike the start-up tests.
  data->gameData.battlePassDataSave.ListMission = {KeyValue("99", "5")};
  data->ResetNewDay();
  const auto& missions = data->gameData.battlePassDataSave.ListMission;
  ASSERT_FALSE(missions.empty());
  EXPECT_LE(missions.size(), 10u);
  for (const auto& m : missions) EXPECT_EQ(m.Value, "0");
  EXPECT_NE(missions.front().Key, "99");
}

}  // namespace
}  // namespace game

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
#include "game/data/SaveFileStore.h"
#include "support/TempFolder.h"

namespace game {
namespace {

struct Heard : IMessageHandle {
  void Handle(const Message& m) override {
    std::string entry = ToString(m.type);
    if (m.data) entry += "[" + std::to_string((*m.data)[0].Raw()) + "]";
    log.push_back(entry);
  }
  std::vector<std::string> log;
};

class Economy : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetPersistentDataPath(folder.path());
    PlayerPrefs::Use(engine::Prefs::OpenInMemory());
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
  engine::WallClockScope scope{wall};
  engine::World world;
  MessageManager* bus = nullptr;
  DataController* data = nullptr;
  Heard heard;
};

TEST_F(Economy, SpendingPastZeroPublishesTheChangeAtOnceAndDataChangeNextFrame) {
  data->SetCash(300);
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
  data->AddGold(1, false, 0.0f);
  heard.log.clear();
  world.SetTimeScale(0.0f);
  world.Frames(60);
  EXPECT_TRUE(heard.log.empty());
  world.SetTimeScale(1.0f);
  world.Frames(30);
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnDataChange", "OnDataChange"}));
}

TEST_F(Economy, DifficultyUnlocksGrowTheListWhenRead) {
  EXPECT_TRUE(data->gameData.unlockDifficultyData.empty());
  const DifficultyData third = data->GetUnlockDifficultyData(3);
  EXPECT_EQ(data->gameData.unlockDifficultyData.size(), 3u);
  EXPECT_EQ(third.difficultys, (std::array<std::int32_t, 3>{0, -1, -1}));
  data->SetUnlockDifficultyData(5, DifficultyData{{1, 0, -1}});
  EXPECT_EQ(data->gameData.unlockDifficultyData.size(), 5u);
  EXPECT_EQ(data->GetUnlockDifficultyData(5).difficultys[0], 1);
  data->gameData.level = 2;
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
      EXPECT_EQ(e.GetValueToDouble(), 777.125);
    }
}

TEST_F(Economy, WritingTheLevelCountsACompletedLevel) {
  data->SetLevel(5);
  data->SetLevel(6);
  EXPECT_EQ(data->Level(), 6);
  EXPECT_EQ(data->completedLevelsThisSession, 2);
}

}  // namespace
}  // namespace game

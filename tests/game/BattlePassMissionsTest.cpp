/*
 * Checks how the daily reset rebuilds a battle pass's mission list from the mission table. The
 * first ten records in table order are taken, sorted by id and stored with progress "0", replacing
 * the old list and leaving the rest of the save alone. Each test starts from a half-finished save,
 * so anything carried over or wrongly cleared shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/progression/BattlePassMissions.h"

namespace game {
namespace {

// The records differ only in id and keep the order given, so a test controls both which ones are
// picked and how they are sorted.
std::vector<BattlePassMissionsData> MissionsWithIds(const std::vector<int>& ids) {
  std::vector<BattlePassMissionsData> table;
  for (const int id : ids) table.push_back({id, MissionType::KillEnemies, 10, 30});
  return table;
}

std::vector<std::string> Keys(const BattlePassDataSave& save) {
  std::vector<std::string> keys;
  for (const KeyValue& entry : save.ListMission) keys.push_back(entry.Key);
  return keys;
}

// A pass in the middle of a season: yesterday's missions half done.
BattlePassDataSave SeasonInProgress() {
  BattlePassDataSave save;
  save.ListMission = {{"4", "17"}, {"9", "3"}};
  save.xp = 90;
  save.level = 6;
  save.numberMissionComplete = -1;
  save.rewardFreeCanCollect = {4, 5};
  save.rewardVipCanCollect = {5};
  return save;
}

TEST(BattlePassMissions, TheDayDealsTheFirstTenRecordsInIdOrderAtZero) {
  BattlePassDataSave save = SeasonInProgress();
  const auto table = MissionsWithIds({11, 3, 7, 0, 9, 1, 5, 2, 8, 4, 10, 6});
  ResetBattlePassMissions(save, table);

  // Twelve records go in and the cut comes before the sort, so 6 is left out although it is
  // smaller than 11. The order is numeric: as text, "11" would come right after "1".
  EXPECT_EQ(Keys(save),
            (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "7", "8", "9", "11"}))
      << "records 10 and 6 come after the first ten";
  for (const KeyValue& entry : save.ListMission) EXPECT_EQ(entry.Value, "0");
}

TEST(BattlePassMissions, TheRestOfThePassIsLeftAsItWas) {
  BattlePassDataSave save = SeasonInProgress();
  ResetBattlePassMissions(save, MissionsWithIds({0, 1, 2}));
  BattlePassDataSave expected = SeasonInProgress();
  expected.ListMission = {{"0", "0"}, {"1", "0"}, {"2", "0"}};
  // Compares the whole save, so a change to the level, xp or waiting rewards would fail too.
  EXPECT_EQ(save, expected);
}

TEST(BattlePassMissions, AShortOrEmptyTableDealsWhatItHas) {
  BattlePassDataSave save = SeasonInProgress();
  ResetBattlePassMissions(save, MissionsWithIds({5, 2}));
  EXPECT_EQ(Keys(save), (std::vector<std::string>{"2", "5"}));

  // An empty table still clears the two missions dealt just before.
  ResetBattlePassMissions(save, {});
  EXPECT_TRUE(save.ListMission.empty());
  EXPECT_EQ(save.numberMissionComplete, -1);
}

}  // namespace
}  // namespace game

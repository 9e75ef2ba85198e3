// What a won mission pays: the cash tally, the advert arrow's bands, the
// chest track, the weapon unlock ladder, and the one grant of it all.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "LevelTestSupport.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "game/ui/results/MissionPayout.h"
#include "game/ui/results/OwedCrates.h"

namespace game::level_test {
namespace {

// One row of the tally table: the first four fields are the inputs of TallyCash, the last three
// the expected results.
struct TallyCase {
  std::int32_t difficulty;
  std::int32_t enemies;
  std::int32_t headshots;
  float health;
  std::int32_t headshotCash;
  std::int32_t healthCash;
  std::int32_t total;
};

TEST(ResultsTallyTest, PaysTheBaseAndEachBonusTruncatedOnItsOwn) {
  // Row four shows the rounding. Of a base of 350, one head shot among 3 enemies gives 350 / 3 =
  // 116.67, cut to 116. Health of 0.999 is first cut to 99 %, then 350 * 99 / 100 = 346.5 is cut
  // to 346. The total is 350 + 116 + 346 = 812.
  const TallyCase cases[] = {
      {2, 20, 10, 0.5f, 750, 750, 3000},  // half the enemies by head shot, half health
      {0, 10, 0, 1.0f, 0, 100, 200},      // no head shots: base and health only
      {1, 8, 0, 0.5f, 0, 175, 525},
      {1, 3, 1, 0.999f, 116, 346, 812},  // 350/3 and 99 % are truncated
      {0, 0, 4, 0.25f, 0, 25, 125},      // no enemies: no share to divide
      {2, 20, 10, 0.0f, 750, 0, 2250},
  };
  for (const TallyCase& c : cases) {
    const CashTally tally = TallyCash(c.difficulty, c.enemies, c.headshots, c.health);
    EXPECT_EQ(tally.cashReward, BaseCashReward(c.difficulty));
    EXPECT_EQ(tally.cashHeadshots, c.headshotCash) << c.difficulty << "/" << c.enemies;
    EXPECT_EQ(tally.cashHealth, c.healthCash) << c.health;
    EXPECT_EQ(tally.Total(), c.total);
  }
  EXPECT_EQ(BaseCashReward(0), 100);
  EXPECT_EQ(BaseCashReward(1), 350);
  EXPECT_EQ(BaseCashReward(2), 1500);
}

TEST(ResultsTallyTest, TheArrowsBandsGiveTwoAtTheEndsAndTenAtTheCentre) {
  // Pairs on both sides of each edge. The bands mirror around zero and an edge belongs to the
  // lower multiplier: below 55 gives 10, from 55 gives 5, from 160 gives 3 and from 265 gives 2.
  const std::pair<float, std::int32_t> cases[] = {
      {160.0f, 3},  {159.9f, 5}, {-160.0f, 3}, {265.0f, 2}, {264.9f, 3},
      {-330.0f, 2}, {55.0f, 5},  {54.9f, 10},  {0.0f, 10},  {-54.9f, 10},
  };
  for (const auto& [x, multiplier] : cases) EXPECT_EQ(AdvertMultiplier(x), multiplier) << x;
}

TEST(ResultsTallyTest, EveryTenthLevelFillsTheChestSlot) {
  // The slot is the level less one, modulo ten: level 10 gives 9 and level 11 starts again at 0.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{1, 0}, {9, 8}, {10, 9}, {11, 0}, {20, 9}};
  for (const auto& [level, slot] : cases) EXPECT_EQ(ChestTrackSlot(level), slot) << level;
}

TEST(ResultsTallyTest, EachUnlockableWeaponFillsInFourWins) {
  // Counting starts at level 2, and each four levels move on one entry. Level 9 is 7 steps in: 7 /
  // 4 = 1 is the entry, and the remainder 3 gives the step from 75 to 100.
  const std::pair<std::int32_t, UnlockProgress> cases[] = {
      {2, {0, 0, 25}},   {3, {0, 25, 50}}, {4, {0, 50, 75}},
      {5, {0, 75, 100}}, {6, {1, 0, 25}},  {9, {1, 75, 100}},
  };
  for (const auto& [level, progress] : cases) EXPECT_EQ(UnlockProgressAt(level), progress) << level;
}

class ResultsPayoutTest : public MissionTest {
 protected:
  // Puts the choice in the save and returns matching facts, so the two cannot disagree. The fixed
  // result is 10 head shots on 20 enemies and half health, which doubles the base: 200 on
  // difficulty 0 and 3000 on difficulty 2.
  MissionFacts Win(std::int32_t playerLevel, std::int32_t played, std::int32_t difficulty) {
    data->SetLevel(playerLevel);
    data->levelSelect = played;
    data->difficultySelect = difficulty;
    return {playerLevel, played, difficulty, 20, 10, 0.5f};
  }
  GameDataSave OnDisk() const {
    const auto text = SaveFileStore::ReadText(data->DataPath());
    EXPECT_TRUE(text.has_value());
    auto read = GameDataJson::Read(text.value_or(""));
    EXPECT_TRUE(read.data.has_value()) << read.error;
    return read.data.value_or(GameDataSave{});
  }
};

TEST_F(ResultsPayoutTest, AFirstWinLandsInTheSaveInOneWrite) {
  const MissionFacts facts = Win(10, 10, 0);
  data->SetCash(1000);
  // Saved before the write count is taken, so the one extra write expected below is the grant's.
  data->SaveData();
  const int writesBefore = world.Service<SaveOutcome>().written;
  const MissionPayout payout = PlanMissionPayout(*data, facts, world.GetRandom());
  // Planning and granting are separate steps; until the grant the record keeps its old cash.
  EXPECT_EQ(data->Cash(), 1000) << "planning pays nothing";
  GrantMissionPayout(*data, payout, analytics);
  EXPECT_EQ(world.Service<SaveOutcome>().written, writesBefore + 1);

  const GameDataSave saved = OnDisk();
  const std::int32_t bonusCash = 400;  // mission 10's first-clear bonus of difficulty 0
  EXPECT_EQ(payout.totalCash, 200);
  // 1000 + 200 + 400 = 1600. The bonus is paid by the same grant but is not counted in totalCash.
  EXPECT_EQ(saved.cash, 1000 + payout.totalCash + bonusCash);
  // The metal is drawn at random, so the test checks its range and then that the saved amount
  // equals the planned one.
  EXPECT_GE(payout.totalMetal, 1000);
  EXPECT_LE(payout.totalMetal, 1199);
  EXPECT_EQ(saved.metal, payout.totalMetal);
  EXPECT_EQ(saved.level, 11);
  EXPECT_TRUE(data->IsNewLevel());
  // Fatal, so that index 9 below exists. Missions count from 1 and the list from 0, which makes it
  // mission 10.
  ASSERT_GE(saved.unlockDifficultyData.size(), 10u);
  EXPECT_EQ(saved.unlockDifficultyData[9].difficultys, (std::array<std::int32_t, 3>{1, 0, -1}));
  EXPECT_EQ(saved.unopenedRewardCrates, (std::vector<KeyValue>{OwedCrate(kChestTrackCrate, false),
                                                               OwedCrate("SmallCrate", false)}))
      << "the chest track's crate, then the level's";
}

TEST_F(ResultsPayoutTest, AFirstWinOnTheHardestDifficultyOpensNothingFurther) {
  const MissionFacts facts = Win(12, 5, 2);
  // The hardest difficulty is open but not won, so its first-clear bonus is still due although the
  // player is far past mission 5.
  data->SetUnlockDifficultyData(5, DifficultyData{{1, 1, 0}});
  const MissionPayout payout = PlanMissionPayout(*data, facts, world.GetRandom());
  ASSERT_TRUE(payout.bonusDifficulty.has_value());
  GrantMissionPayout(*data, payout, analytics);
  // The last 0 becomes 1; there is no fourth difficulty to open after it.
  EXPECT_EQ(OnDisk().unlockDifficultyData[4].difficultys, (std::array<std::int32_t, 3>{1, 1, 1}));
  EXPECT_EQ(payout.totalCash, 3000);
}

TEST_F(ResultsPayoutTest, AReplayPaysCashAndMetalAgainButNotTheLevelOrTheBonus) {
  const MissionFacts facts = Win(8, 5, 0);
  data->SetUnlockDifficultyData(5, DifficultyData{{1, 0, -1}});
  // Starting from zero makes any metal in the save the replay's own.
  data->SetMetal(0);
  const std::int32_t cashBefore = data->Cash();
  const MissionPayout payout = PlanMissionPayout(*data, facts, world.GetRandom());
  EXPECT_FALSE(payout.newLevel);
  EXPECT_FALSE(payout.bonusDifficulty.has_value());
  // The unlock step is the one the last win at this level showed.
  ASSERT_TRUE(payout.unlock.has_value());
  // The player stays at level 8, which is the third quarter of its entry, 50 to 75. A first win
  // would have moved on to the next step.
  EXPECT_EQ(payout.unlock->start, 50);
  EXPECT_EQ(payout.unlock->target, 75);
  GrantMissionPayout(*data, payout, analytics);
  const GameDataSave saved = OnDisk();
  EXPECT_EQ(saved.level, 8);
  // The plain tally of 200, without a first-clear bonus.
  EXPECT_EQ(saved.cash, cashBefore + 200);
  EXPECT_GT(saved.metal, 0);
  EXPECT_EQ(saved.unlockDifficultyData[4].difficultys, (std::array<std::int32_t, 3>{1, 0, -1}));
}

TEST_F(ResultsPayoutTest, AFreeWeaponReachingItsLastQuarterIsOwnedByTheGrant) {
  // Level 4 won: the level becomes 5, the last quarter of unlock entry 0,
  // a free weapon.
  const MissionFacts facts = Win(4, 4, 0);
  const MissionPayout payout = PlanMissionPayout(*data, facts, world.GetRandom());
  ASSERT_TRUE(payout.unlock.has_value());
  EXPECT_EQ(payout.unlock->target, 100);
  ASSERT_TRUE(payout.unlock->isFree);
  // Reaching 100 in the plan does not yet hand over the weapon; ownership changes with the grant.
  EXPECT_FALSE(payout.unlock->weapon.isOwned);
  GrantMissionPayout(*data, payout, analytics);
  // Looked up again in the player's data by type and ID, so the check is on the record and not on
  // the payout.
  const WeaponInGameData* weapon =
      data->GetWeaponIngameData(payout.unlock->ref.weaponType, payout.unlock->weapon.ID);
  ASSERT_NE(weapon, nullptr);
  EXPECT_TRUE(weapon->isOwned);
}

}  // namespace
}  // namespace game::level_test

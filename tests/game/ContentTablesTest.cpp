// Loads every table of the real content/ folder and checks that the tables
// agree with one another: every weapon an upgrade, shop, unlock, airdrop or
// reward names exists at the position it is named by, every reward key is one
// the payer understands, and every list is long enough for the positions the
// game reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"
#include "game/core/GameConstain.h"
#include "game/data/BattlePassHelper.h"
#include "game/data/ContentRoot.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableCache.h"
#include "game/data/DataTableJson.h"
#include "game/data/RewardKey.h"

namespace game {
namespace {

// The order must follow the enum's values, because SetUp appends the tables in this order and
// Weapons() indexes them by the value of the kind.
constexpr std::array<WeaponType, 4> kKinds = {WeaponType::SMG, WeaponType::ShotGun,
                                              WeaponType::Sniper, WeaponType::Machinegun};
// Upgrade lists: one entry per level up to the ceiling.
constexpr std::size_t kUpgradeLevels = GameConstain::SOLDIER_MAX_LEVEL;
// The level after the last win; the win screen and the map still read it.
constexpr std::int32_t kLevelAfterLastWin = GameConstain::MAXLEVEL + 1;

// Holds the starting weapons and soldiers, which the tests treat as the reference that other
// tables must agree with. The helpers follow a reference from its text through parsing to an entry
// in those lists.
class ContentTables : public ::testing::Test {
 protected:
  // One world serves the whole suite. It is static because the loaders take no world argument, and
  // the content root has to be set before the first SetUp reads a table.
  static void SetUpTestSuite() {
    world_ = std::make_unique<engine::World>();
    UseContentRoot(*world_);
  }
  static void TearDownTestSuite() { world_.reset(); }

  // Reloads the starting tables for every test. A fatal failure here makes GoogleTest skip the
  // test body, so the tests can index these lists without checking that they loaded.
  void SetUp() override {
    for (const WeaponType kind : kKinds) {
      const auto table = DataDefine::LoadFirstWeaponInGameDatas(kind);
      ASSERT_TRUE(table.has_value()) << DataDefine::FirstWeaponInGameDataResource(kind);
      weapons_.push_back(*table);
    }
    const auto soldiers = DataDefine::LoadFirstSoldierInGameDatas();
    ASSERT_TRUE(soldiers.has_value());
    soldiers_ = *soldiers;
  }

  const std::vector<WeaponInGameData>& Weapons(WeaponType kind) const {
    // Kinds past the fourth are clamped to the last list, so Rocket, whose value is 4, would read
    // the machine guns.
    return weapons_.at(std::min<std::size_t>(static_cast<std::size_t>(kind), 3));
  }

  // The starting weapon a reference names, or nothing. Authored references
  // use the four kinds with a list of their own.
  const WeaponInGameData* Resolve(const WeaponRef& ref) const {
    // Has to come before Weapons(), which would otherwise hand back a machine gun for a rocket.
    if (ref.weaponType == WeaponType::Rocket) return nullptr;
    const auto& list = Weapons(ref.weaponType);
    // Positions count from 0. The sign is tested before the cast, since a negative index would
    // turn into a huge unsigned one.
    if (ref.index < 0 || static_cast<std::size_t>(ref.index) >= list.size()) return nullptr;
    // Points into weapons_, so the result is good for as long as the fixture leaves that list
    // alone.
    return &list[static_cast<std::size_t>(ref.index)];
  }

  // The assertion leaves just this helper when the text does not parse, so the calling test goes
  // on to its next reference.
  void ExpectResolves(const std::string& reference) const {
    const auto ref = ParseWeaponRef(reference);
    ASSERT_TRUE(ref.has_value()) << "not a weapon reference: " << reference;
    EXPECT_NE(Resolve(*ref), nullptr) << "no such weapon: " << reference;
  }

  // Checks the key's grammar, then the amount, then the weapon a card belongs to. The assertions
  // return before an empty result could be dereferenced.
  void ExpectReward(const KeyValue& item) const {
    SCOPED_TRACE(item.Key + " = " + item.Value);
    const auto key = ParseRewardKey(item.Key);
    ASSERT_TRUE(key.has_value()) << "outside the reward grammar";
    const auto amount = ParseRewardAmount(item.Value);
    ASSERT_TRUE(amount.has_value());
    EXPECT_GT(*amount, 0);
    if (key->kind == RewardKind::Card) {
      EXPECT_NE(Resolve(key->card), nullptr) << "cards for a weapon that does not exist";
    }
  }

  // Items are full rewards with amounts, whereas for weapons and crates just the key is checked.
  // An empty pack passes, so callers that need content test for it themselves.
  void ExpectPack(const Pack& pack) const {
    for (const KeyValue& item : pack.Items) ExpectReward(item);
    for (const KeyValue& weapon : pack.Weapons) ExpectResolves(weapon.Key);
    for (const KeyValue& crate : pack.Crates) {
      EXPECT_TRUE(DataDefine::IsCrateKind(crate.Key)) << crate.Key;
    }
    EXPECT_TRUE(pack.Soldier.empty()) << "nothing pays soldiers";
  }

  static std::vector<LevelData> Levels() {
    // value() throws when the table fails to load, which GoogleTest reports as a failure of the
    // calling test.
    return DataTableJson::LoadTable<std::vector<LevelData>>(DataDefine::kLevelData).value();
  }

  // Declared inline so that the static member needs no separate definition.
  static inline std::unique_ptr<engine::World> world_;
  std::vector<std::vector<WeaponInGameData>> weapons_;
  std::vector<SoldierInGameData> soldiers_;
  // Belongs to the fixture object, so each test starts with a new cache.
  DataTableCache cache_;
};

TEST_F(ContentTables, EveryTableLoadsWithoutALogLine) {
  // Has to exist before the first load, so that a warning from any table below is caught even when
  // the load itself succeeds.
  engine::LogCapture capture;
  EXPECT_TRUE(DataTableJson::LoadTable<std::vector<LevelData>>(DataDefine::kLevelData));
  EXPECT_TRUE(DataTableJson::LoadTable<WeaponUpdateDatas>(DataDefine::kWeaponUpdateData));
  EXPECT_TRUE(DataTableJson::LoadTable<SoldierUpdateDatas>(DataDefine::kSoldierUpdateData));
  EXPECT_TRUE(DataTableJson::LoadTable<ShopWeaponDatas>(DataDefine::kShopWeaponData));
  EXPECT_TRUE(DataTableJson::LoadTable<UnlockWeaponDatas>(DataDefine::kUnlockWeaponData));
  EXPECT_TRUE(DataTableJson::LoadTable<std::vector<KeyValue>>(DataDefine::kAirdropWeaponData));
  EXPECT_TRUE(DataTableJson::LoadTable<std::vector<AirdropRate>>(DataDefine::kAirdropRate));
  EXPECT_TRUE(DataTableJson::LoadTable<std::vector<BuildData>>(DataDefine::kBuildData));
  EXPECT_TRUE(DataTableJson::LoadTable<std::vector<float>>(DataDefine::kMapProcessData));
  EXPECT_TRUE(
      DataTableJson::LoadTable<std::vector<BattlePassLevelData>>(DataDefine::kBattlePassLevelData));
  EXPECT_TRUE(DataTableJson::LoadTable<std::vector<BattlePassMissionsData>>(
      DataDefine::kBattlePassMissionData));
  EXPECT_TRUE(DataDefine::GetOfferSettings());
  // The message after << is evaluated on failure alone, so front() is not called on an empty list.
  EXPECT_TRUE(capture.Texts().empty()) << capture.Texts().front();
}

TEST_F(ContentTables, StartingTablesHoldDistinctWeaponsAndTheFirstSmgAndSoldierAreOwned) {
  // One set collects weapons of every kind and then the soldiers, so an ID shared between a weapon
  // and a soldier fails as well.
  std::set<std::string> ids;
  for (const WeaponType kind : kKinds) {
    const auto& list = Weapons(kind);
    EXPECT_GE(list.size(), 3u) << "several weapons per kind";
    for (const WeaponInGameData& w : list) {
      SCOPED_TRACE(w.ID);
      EXPECT_EQ(w.weaponType, kind);
      EXPECT_EQ(w.level, 1);
      EXPECT_EQ(w.cards, 0);
      EXPECT_TRUE(ids.insert(w.ID).second) << "IDs are unique across kinds";
      // The ID names a model ("Weapon/" + ID), an icon and a text key.
      EXPECT_TRUE(std::all_of(w.ID.begin(), w.ID.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char may hold for bytes above
        // 127, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
      }));
      EXPECT_GT(w.specification.damage, 0);
      EXPECT_LE(w.specification.damage, GameConstain::MAX_DAMAGE);
    }
  }
  EXPECT_TRUE(Weapons(WeaponType::SMG).at(0).isOwned);
  ASSERT_FALSE(soldiers_.empty());
  EXPECT_TRUE(soldiers_.at(0).isOwned);
  for (const SoldierInGameData& s : soldiers_) EXPECT_TRUE(ids.insert(s.ID).second) << s.ID;
}

// Upgrades are found by kind and position, not by ID. Comparing the IDs catches a row inserted or
// moved in one table but not in the other.
TEST_F(ContentTables, EveryWeaponHasTwentyUpgradeLevelsStartingFromItsOwnValues) {
  for (const WeaponType kind : kKinds) {
    const auto& list = Weapons(kind);
    for (std::size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(list[i].ID);
      const WeaponUpdateData* update = cache_.GetWeaponUpdateData(kind, static_cast<int>(i));
      ASSERT_NE(update, nullptr);
      EXPECT_EQ(update->ID, list[i].ID) << "position " << i << " names another weapon";
      // Fatal, because the loop below indexes up to kUpgradeLevels - 1.
      ASSERT_EQ(update->weaponLevelDatas.size(), kUpgradeLevels);
      EXPECT_EQ(update->weaponLevelDatas[0].weaponSpecifications, list[i].specification)
          << "entry level - 1 holds the values at the current level";
      // Entry 0 is level 1, so entry 1 holds the price and values of level 2. Starting at 1 gives
      // each step a predecessor and leaves the price of level 1, which is not bought, unchecked.
      for (std::size_t level = 1; level < kUpgradeLevels; ++level) {
        const WeaponLevelData& step = update->weaponLevelDatas[level];
        const WeaponLevelData& before = update->weaponLevelDatas[level - 1];
        EXPECT_GT(step.cardsRequired, 0) << level;
        EXPECT_GT(step.updatePirce, 0) << level;
        EXPECT_GE(step.updatePirce, before.updatePirce) << level;
        // Damage must rise at every step, while magazine, fire rate and price may stay level but
        // not drop.
        EXPECT_GT(step.weaponSpecifications.damage, before.weaponSpecifications.damage) << level;
        EXPECT_GE(step.weaponSpecifications.magazine, before.weaponSpecifications.magazine);
        EXPECT_GE(step.weaponSpecifications.fireRate, before.weaponSpecifications.fireRate);
        EXPECT_LE(step.weaponSpecifications.damage, GameConstain::MAX_DAMAGE);
        EXPECT_LE(step.weaponSpecifications.magazine, GameConstain::MAX_MAGAZINE);
        EXPECT_LE(step.weaponSpecifications.fireRate, GameConstain::MAX_FIRE_RATE);
      }
    }
  }
}

// Works like the weapon test: matched by position, with entry 0 equal to the starting stats.
// Health must grow with each level; hand stability and reload speed are held to their ceilings
// alone.
TEST_F(ContentTables, EverySoldierHasTwentyUpgradeLevels) {
  for (std::size_t i = 0; i < soldiers_.size(); ++i) {
    SCOPED_TRACE(soldiers_[i].ID);
    const SoldierUpdateData* update = cache_.GetSoldierUpdateData(static_cast<int>(i));
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->ID, soldiers_[i].ID);
    ASSERT_EQ(update->soldierLevelDatas.size(), kUpgradeLevels);
    EXPECT_EQ(update->soldierLevelDatas[0].soldierStat, soldiers_[i].soldierStat);
    for (std::size_t level = 1; level < kUpgradeLevels; ++level) {
      const SoldierStat& stat = update->soldierLevelDatas[level].soldierStat;
      EXPECT_GT(update->soldierLevelDatas[level].updatePirce, 0);
      EXPECT_GT(stat.health, update->soldierLevelDatas[level - 1].soldierStat.health);
      EXPECT_LE(stat.health, GameConstain::MAX_HEALTH);
      EXPECT_LE(stat.handStability, GameConstain::MAX_HAND_STABILITY);
      EXPECT_LE(stat.reloadSpeed, GameConstain::MAX_RELOAD_SPEED);
    }
  }
}

TEST_F(ContentTables, TheShopPricesEveryWeaponAtItsPosition) {
  for (const WeaponType kind : kKinds) {
    const auto& list = Weapons(kind);
    for (std::size_t i = 0; i < list.size(); ++i) {
      SCOPED_TRACE(list[i].ID);
      const ShopWeaponData* shop = cache_.GetShopWeaponData(kind, static_cast<int>(i));
      ASSERT_NE(shop, nullptr);
      EXPECT_EQ(shop->ID, list[i].ID);
      // Zero is allowed for both the price and the number of ads, unlike upgrade prices, which
      // must be positive.
      EXPECT_GE(shop->pirce, 0);
      EXPECT_GE(shop->numberAds, 0);
      // Compared as a number, so that a value in the data outside the expected tags is caught.
      const auto tag = static_cast<std::int32_t>(shop->tag);
      EXPECT_TRUE(tag >= 0 && tag <= 2) << tag;
    }
  }
}

TEST_F(ContentTables, TheUnlockTrackCoversEveryLevelTheWinScreenReaches) {
  std::set<std::string> unlocked;
  for (std::int32_t level = 1; level <= kLevelAfterLastWin; ++level) {
    SCOPED_TRACE(level);
    // Integer division rounds towards zero, so level 1 gives -1 / 4 = 0 and shares entry 0 with
    // levels 2 to 5. Level 6 is the first to reach entry 1.
    const UnlockWeaponData* entry = cache_.GetUnlockWeaponData((level - 2) / 4);
    ASSERT_NE(entry, nullptr);
    const WeaponInGameData* weapon = Resolve({entry->weaponType, entry->indexIngameData});
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->ID, entry->ID) << "the ID and the position name the same weapon";
    EXPECT_FALSE(weapon->isOwned) << "a weapon owned from the start needs no unlocking";
    unlocked.insert(entry->ID);
  }
  // The last level's entry index plus one is the number of entries visited. The set has that size
  // only if no weapon is unlocked twice.
  EXPECT_EQ(unlocked.size(), (kLevelAfterLastWin - 2) / 4 + 1u) << "one weapon per four wins";
}

TEST_F(ContentTables, AirdropsHandOutRealWeaponsAndEveryPickAddsUpToAHundred) {
  ASSERT_FALSE(cache_.GetAirdropWeaponDatas().empty());
  for (const KeyValue& entry : cache_.GetAirdropWeaponDatas()) {
    ExpectResolves(entry.Key);
    // ExpectResolves has already reported a bad reference; these conditions just keep the
    // ownership check from dereferencing nothing.
    if (const auto ref = ParseWeaponRef(entry.Key)) {
      if (const WeaponInGameData* w = Resolve(*ref)) {
        EXPECT_FALSE(w->isOwned) << w->ID;
      }
    }
  }
  const std::vector<AirdropRate> rates = DataDefine::GetAirdropRate();
  ASSERT_EQ(rates.size(), 9u) << "one record per pick";
  for (std::size_t pick = 0; pick < rates.size(); ++pick) {
    SCOPED_TRACE(pick);
    // The chances of one pick are whole percentages stored as text. Each must be above zero, and
    // together they must make exactly 100, for example 60 + 30 + 10.
    int sum = 0;
    ASSERT_FALSE(rates[pick].reward.empty());
    for (const KeyValue& chance : rates[pick].reward) {
      EXPECT_TRUE(DataDefine::IsAirdropRewardKind(chance.Key)) << chance.Key;
      const auto value = ParseRewardAmount(chance.Value);
      ASSERT_TRUE(value.has_value()) << chance.Value;
      EXPECT_GT(*value, 0);
      sum += *value;
    }
    EXPECT_EQ(sum, 100);
  }
}

TEST_F(ContentTables, TheBaseHasFiveBuildingsStartingAtAFreshSavesStep) {
  // MAXBUILD is the last index and not the count, so the loop includes it.
  for (std::int32_t b = 0; b <= GameConstain::MAXBUILD; ++b) {
    SCOPED_TRACE(b);
    const BuildData* building = cache_.GetBuildData(b);
    ASSERT_NE(building, nullptr);
    // Fatal because the cost check after the loop reads the first step of building 0.
    ASSERT_FALSE(building->buildProcessDatas.empty());
    for (const BuildProcessData& step : building->buildProcessDatas) {
      EXPECT_GT(step.cost, 0);
      EXPECT_TRUE(DataDefine::IsCrateKind(step.reward.Key)) << step.reward.Key;
    }
  }
  // A fresh save starts building with a step of 1500 metal.
  EXPECT_EQ(cache_.GetBuildData(0)->buildProcessDatas[0].cost, 1500);
  // The loop above cannot notice surplus buildings, so the whole table is loaded once more to
  // compare its length.
  const auto all = DataTableJson::LoadTable<std::vector<BuildData>>(DataDefine::kBuildData);
  EXPECT_EQ(all->size(), static_cast<std::size_t>(GameConstain::MAXBUILD + 1));
}

TEST_F(ContentTables, MissionsCoverTheCampaignWithTheirTrainingAndRewards) {
  const std::vector<LevelData> levels = Levels();
  // Missions are numbered from 0 to MAXLEVEL, which takes MAXLEVEL + 1 entries. More are allowed.
  ASSERT_GE(levels.size(), static_cast<std::size_t>(GameConstain::MAXLEVEL + 1));
  // Missions 0, 3 and 5 are the training missions, and the damage check at the end of this test
  // relies on the same three positions.
  EXPECT_EQ(levels[0].mainWeaponType, WeaponType::SMG);
  EXPECT_EQ(levels[3].mainWeaponType, WeaponType::Machinegun);
  EXPECT_EQ(levels[5].mainWeaponType, WeaponType::Sniper);
  std::set<WeaponType> kinds;
  for (std::size_t m = 0; m < levels.size(); ++m) {
    const LevelData& level = levels[m];
    SCOPED_TRACE("mission " + std::to_string(m));
    const auto kind = static_cast<std::int32_t>(level.mainWeaponType);
    // Keeps out Rocket, which has the value 4. It is fatal because the kind is later used to pick
    // a weapon list.
    ASSERT_TRUE(kind >= 0 && kind <= 3) << "a kind with an equipped slot";
    kinds.insert(level.mainWeaponType);
    EXPECT_GE(level.region, 1) << "regions count from 1";
    // Regions may repeat from one mission to the next but must not go backwards.
    if (m > 0) {
      EXPECT_GE(level.region, levels[m - 1].region);
    }
    EXPECT_GT(level.safeTime, 0.0f);
    EXPECT_GE(level.damageRequire, 0);
    for (const Pack& bonus : level.difficultyBonus) {
      ExpectPack(bonus);
      EXPECT_FALSE(bonus.Items.empty() && bonus.Crates.empty())
          << "the mission screen shows the first item or crate";
    }
    for (const KeyValue& crate : level.Crates) {
      EXPECT_TRUE(DataDefine::IsCrateKind(crate.Key)) << crate.Key;
    }
    // A trial weapon is optional. When present it must exist, be of the mission's own kind and not
    // be owned from the start.
    if (level.HasTryWeapon()) {
      const auto ref = ParseWeaponRef(level.TryWeapon.Key);
      ASSERT_TRUE(ref.has_value()) << level.TryWeapon.Key;
      const WeaponInGameData* weapon = Resolve(*ref);
      ASSERT_NE(weapon, nullptr) << level.TryWeapon.Key;
      EXPECT_EQ(ref->weaponType, level.mainWeaponType) << "a trial replaces the main weapon";
      EXPECT_FALSE(weapon->isOwned);
      // The value beside the weapon is a label number, read with the reward parser. Unlike a
      // reward amount, it may be 0.
      const auto tag = ParseRewardAmount(level.TryWeapon.Value);
      ASSERT_TRUE(tag.has_value());
      EXPECT_TRUE(*tag >= 0 && *tag <= 2) << "the trial label is a BuyTag";
    }
  }
  EXPECT_EQ(kinds.size(), 4u) << "every kind leads some missions";
  // The training missions never warn: the first weapon of their kind meets
  // them as it comes.
  for (const int m : {0, 3, 5}) {
    // Position 0 is the first weapon of that kind at level 1, so its unimproved damage must reach
    // what the mission asks for.
    EXPECT_LE(levels[static_cast<std::size_t>(m)].damageRequire,
              Weapons(levels[static_cast<std::size_t>(m)].mainWeaponType)[0].specification.damage)
        << m;
  }
}

TEST_F(ContentTables, TheMapLineReachesPastTheLastWinAndFollowsTheMissionRegions) {
  // A view into the cache, which lives as long as the fixture, so no copy is needed.
  const std::span<const float> line = cache_.GetMapProcessDatas();
  // Entry i is the player at level i + 1; the map also reads the entry after
  // the player's, up to the level after the last win.
  ASSERT_GE(line.size(), static_cast<std::size_t>(kLevelAfterLastWin + 1));
  const std::vector<LevelData> levels = Levels();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(line[i], line[i - 1]) << i;
    }
    // Entry i belongs to level i + 1, and missions are indexed by level, so entry 0 is checked
    // against mission 1.
    const std::size_t mission = i + 1;
    // Both limits are needed: the line runs past the last mission, and the mission table may hold
    // more than the campaign plays.
    if (mission < levels.size() && mission <= static_cast<std::size_t>(GameConstain::MAXLEVEL)) {
      // The whole part of a line value counts regions from 0 while missions count from 1, so 1.4
      // means region 2.
      EXPECT_EQ(static_cast<int>(std::floor(line[i])) + 1, levels[mission].region)
          << "map region of level " << mission;
    }
  }
}

// The level records are read by position from 0, while the level number stored in them starts at
// 1.
TEST_F(ContentTables, TheBattlePassHasFortyLevelsAndMissionsThatPlayAdvances) {
  BattlePassTables tables;
  ASSERT_EQ(tables.MaxLevel(), 40);
  for (std::int32_t i = 0; i < tables.MaxLevel(); ++i) {
    SCOPED_TRACE(i);
    const BattlePassLevelData* level = tables.GetLevelData(i);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level, i + 1);
    EXPECT_GT(level->xpRequired, 0);
    ExpectPack(level->freeRewards);
    ExpectPack(level->vipRewards);
    // ExpectPack accepts a pack with nothing in it, so both tracks are checked separately for
    // having something to give.
    EXPECT_FALSE(level->freeRewards.Empty());
    EXPECT_FALSE(level->vipRewards.Empty());
  }
  // The kinds that a game message moves forward.
  const std::set<MissionType> advanced = {
      MissionType::KillEnemies,         MissionType::KillOfficers, MissionType::KillSoldiers,
      MissionType::KillEnemiesWithSMG,  MissionType::Headshoot,    MissionType::HeadshootWithSMG,
      MissionType::HeadshootWithSniper, MissionType::ShootBullets, MissionType::ShootHelmets,
      MissionType::DestroyVehicles,     MissionType::SpendCash,    MissionType::OpenCrates,
  };
  const auto missions = tables.GetMission();
  ASSERT_GE(missions.size(), 10u) << "a day deals ten";
  for (std::size_t i = 0; i < missions.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(missions[i].id, static_cast<std::int32_t>(i)) << "the id is the position";
    // A mission of a type outside the set would sit at zero progress, as no message moves it
    // forward.
    EXPECT_TRUE(advanced.contains(missions[i].type)) << static_cast<int>(missions[i].type);
    EXPECT_GT(missions[i].amount, 0);
    EXPECT_GT(missions[i].xp, 0);
  }
}

// The assertion guards the two reads below, since the settings are optional and a failed load
// yields none.
TEST_F(ContentTables, OfferCooldownsArePositive) {
  const auto settings = DataDefine::GetOfferSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_GT(settings->itemOfferCooldown, 0);
  EXPECT_GT(settings->crateOfferCooldown, 0);
}

}  // namespace
}  // namespace game

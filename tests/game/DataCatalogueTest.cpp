/*
 * Writes small JSON tables into a folder of the test's own and checks what the game's table
 * readers make of them: records, defaults, null results and the exact log lines. DataTableCache
 * keeps a table once it has been read with entries, so a later change of the file goes unseen,
 * while a missing or empty one is tried again. The DataDefine loaders tested here go back to the
 * file at each call. A test therefore writes the file before the read that should see it, and
 * takes a new cache when it needs a fresh parse.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"
#include "game/data/BattlePassHelper.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableCache.h"
#include "game/data/DataTableJson.h"
#include "support/CurrentWorld.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A content root of its own for each test; tables are written into it as
// the test needs them.
class ContentFolder : public ::testing::Test {
 protected:
  // The test's name is part of the path, so two tests of this fixture do not share a folder.
  // Whatever an interrupted run left there is removed first, since a leftover table would spoil
  // the tests that expect a missing one.
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) /
            ("catalogue-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "Data");
    engine::TextAssets::SetRoot(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // Replaces the whole file. The stream is a temporary, closed at the end of the statement, so the
  // text is on disk before the next read. Binary mode keeps the bytes exactly as given, which the
  // malformed texts rely on. The resource must lie in the Data folder, the one directory SetUp
  // creates.
  void Write(std::string_view resource, const std::string& text) {
    std::ofstream(root_ / (std::string(resource) + ".json"), std::ios::binary) << text;
  }

  // `count` missions named "<prefix>0", "<prefix>1", ...
  static std::string Levels(int count, const std::string& prefix) {
    std::string text = "[";
    for (int i = 0; i < count; ++i) {
      // The comma goes before every entry but the first: Levels(2, "L") gives
      // [{"levelID":"L0"},{"levelID":"L1"}].
      text += (i ? "," : "") + std::string("{\"levelID\":\"") + prefix + std::to_string(i) + "\"}";
    }
    return text + "]";
  }

  testing_support::CurrentWorld world;
  fs::path root_;
};

TEST_F(ContentFolder, TwoReadsOfAMissionParseTheTableOnce) {
  Write(DataDefine::kLevelData, Levels(6, "L"));
  DataTableCache cache;
  const LevelData* first = cache.GetLevelData(5);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->levelID, "L5");

  // Had the second read parsed again, it would see the new file.
  Write(DataDefine::kLevelData, Levels(6, "changed"));
  const LevelData* second = cache.GetLevelData(5);
  // The same address, not just equal contents: callers may hold on to a record across later reads
  // of a loaded table.
  EXPECT_EQ(second, first);
  EXPECT_EQ(second->levelID, "L5");
}

TEST_F(ContentFolder, AnEmptyOrMissingTableIsParsedAgainOnTheNextRead) {
  DataTableCache cache;
  {
    // The inner scopes give each read its own capture, so the line from the missing file does not
    // turn up among those of the empty one.
    engine::LogCapture capture;
    EXPECT_EQ(cache.GetLevelData(0), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource not found: Data/Level_Data"});
  }
  Write(DataDefine::kLevelData, "[]");
  {
    engine::LogCapture capture;
    EXPECT_EQ(cache.GetLevelData(0), nullptr);
    EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Data table is empty: Data/Level_Data"});
  }
  Write(DataDefine::kLevelData, Levels(2, "L"));
  // The same cache now succeeds, which shows that neither failure was remembered.
  ASSERT_NE(cache.GetLevelData(1), nullptr);
  EXPECT_EQ(cache.GetLevelData(1)->levelID, "L1");
  EXPECT_EQ(cache.GetLevelDatas().size(), 2u);
}

// One file holds a list for each weapon kind, and the cache decides kind by kind whether a list is
// loaded. Asking for the empty sniper list reads the file again, but that second parse may fill in
// only the missing kind. Replacing the SMG list as well would change or invalidate the record that
// `smg` points to.
TEST_F(ContentFolder, AnUpgradeKindWithoutEntriesIsParsedAgainWithoutMovingTheOthers) {
  Write(DataDefine::kWeaponUpdateData, R"({"SMGData": [{"ID": "SMG_A"}]})");
  DataTableCache cache;
  const WeaponUpdateData* smg = cache.GetWeaponUpdateData(WeaponType::SMG, 0);
  ASSERT_NE(smg, nullptr);
  EXPECT_EQ(cache.GetWeaponUpdateData(WeaponType::Sniper, 0), nullptr);

  Write(DataDefine::kWeaponUpdateData,
        R"({"SMGData": [{"ID": "SMG_new"}], "SniperData": [{"ID": "SR_A"}]})");
  const WeaponUpdateData* sniper = cache.GetWeaponUpdateData(WeaponType::Sniper, 0);
  ASSERT_NE(sniper, nullptr);
  EXPECT_EQ(sniper->ID, "SR_A");
  EXPECT_EQ(cache.GetWeaponUpdateData(WeaponType::SMG, 0), smg) << "still the first parse";
  EXPECT_EQ(smg->ID, "SMG_A");
}

TEST_F(ContentFolder, EachWeaponKindReadsItsListAndTheRocketReadsTheMachineGuns) {
  Write(DataDefine::kWeaponUpdateData,
        R"({"SMGData": [{"ID": "A"}], "ShotGunData": [{"ID": "B"}], "SniperData": [{"ID": "C"}],
            "MachineGunData": [{"ID": "D"}]})");
  Write(DataDefine::kShopWeaponData,
        R"({"SMGData": [{"ID": "A"}], "ShotGunData": [{"ID": "B"}], "SniperData": [{"ID": "C"}],
            "MachineGunData": [{"ID": "D", "pirce": 700, "tag": 2}]})");
  // There is no list for rockets in either file, so Rocket must give the machine gun record, "D",
  // from both tables.
  const std::vector<std::pair<WeaponType, std::string>> cases = {
      {WeaponType::SMG, "A"},        {WeaponType::ShotGun, "B"}, {WeaponType::Sniper, "C"},
      {WeaponType::Machinegun, "D"}, {WeaponType::Rocket, "D"},
  };
  DataTableCache cache;
  for (const auto& [kind, id] : cases) {
    SCOPED_TRACE(static_cast<int>(kind));
    ASSERT_NE(cache.GetWeaponUpdateData(kind, 0), nullptr);
    EXPECT_EQ(cache.GetWeaponUpdateData(kind, 0)->ID, id);
    ASSERT_NE(cache.GetShopWeaponData(kind, 0), nullptr);
    EXPECT_EQ(cache.GetShopWeaponData(kind, 0)->ID, id);
    // Looking up by ID must lead to the very record found by position, not to a copy of it.
    EXPECT_EQ(cache.GetWeaponUpdateData(kind, id), cache.GetWeaponUpdateData(kind, 0));
  }
  EXPECT_EQ(cache.GetShopWeaponData(WeaponType::Rocket, 0)->pirce, 700);
  // Enumerations are stored as numbers in the tables; the 2 under "tag" reads as Premium.
  EXPECT_EQ(cache.GetShopWeaponData(WeaponType::Rocket, 0)->tag, BuyTag::Premium);
}

TEST_F(ContentFolder, AnUnknownIdFindsNothingAndIsNoMistake) {
  Write(DataDefine::kWeaponUpdateData, R"({"ShotGunData": [{"ID": "SG_A"}, {"ID": "SG_B"}]})");
  DataTableCache cache;
  // Captures from before the first lookup, so the single line expected below accounts for all
  // four. SG_C is missing from a list that has entries and passes in silence; the SMG list has no
  // entries at all, and that is what gets logged.
  engine::LogCapture capture;
  ASSERT_NE(cache.GetWeaponUpdateData(WeaponType::ShotGun, "SG_B"), nullptr);
  EXPECT_EQ(cache.GetWeaponUpdateData(WeaponType::ShotGun, "SG_B")->ID, "SG_B");
  EXPECT_EQ(cache.GetWeaponUpdateData(WeaponType::ShotGun, "SG_C"), nullptr);
  EXPECT_EQ(cache.GetWeaponUpdateData(WeaponType::SMG, "SG_A"), nullptr);
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Data table is empty: Data/Weapon_Update_Data"})
      << "only the empty SMG list is worth a line";
}

TEST_F(ContentFolder, MissingKeysKeepTheRecordDefaultsAndUnknownKeysAreIgnored) {
  Write(DataDefine::kLevelData, R"([{"comment": "not a field", "region": 2}])");
  DataTableCache cache;
  const LevelData* level = cache.GetLevelData(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->region, 2);
  EXPECT_EQ(level->safeTime, 3.0f);
  EXPECT_EQ(level->mainWeaponType, WeaponType::SMG);
  EXPECT_EQ(level->damageRequire, 0);
  // Three bonus packs exist even when the key is absent, so code may index 0 to 2 without checking
  // the size. The reader keeps to this by refusing a list of any other length.
  ASSERT_EQ(level->difficultyBonus.size(), 3u);
  for (const Pack& bonus : level->difficultyBonus) EXPECT_TRUE(bonus.Empty());
  EXPECT_FALSE(level->HasTryWeapon());
  EXPECT_TRUE(level->Crates.empty());
}

TEST_F(ContentFolder, WholeNumbersReadWhateverTheirSpelling) {
  // A spreadsheet export writes 38 as 38.0 or 3.8e1; all are the same mission.
  for (const char* spelling : {"38", "38.0", "3.8e1", "380e-1"}) {
    SCOPED_TRACE(spelling);
    Write(DataDefine::kLevelData, std::string(R"([{"region": 2.0, "mainWeaponType": 3e0,)") +
                                      R"( "damageRequire": )" + spelling + "}]");
    // A new cache for each spelling; one shared by the loop would keep answering from the first
    // file.
    DataTableCache cache;
    engine::LogCapture capture;
    const LevelData* level = cache.GetLevelData(0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->region, 2);
    EXPECT_EQ(level->mainWeaponType, WeaponType::Machinegun);
    EXPECT_EQ(level->damageRequire, 38);
    // Reading a whole number from a decimal or exponent form is normal and must not leave a
    // warning.
    EXPECT_TRUE(capture.Texts().empty());
  }
}

TEST_F(ContentFolder, AMissionIsReadWithEveryField) {
  Write(DataDefine::kLevelData, R"([{
    "levelID": "Level_9", "region": 2, "mainWeaponType": 3, "damageRequire": 38, "safeTime": 2.5,
    "difficultyBonus": [
      {"Items": [{"Key": "Cash", "Value": "350"}], "Weapons": [{"Key": "3_0", "Value": "1"}]},
      {"Items": [{"Key": "Card_2_0", "Value": "5"}]},
      {"Crates": [{"Key": "MediumCrate", "Value": "1"}]}],
    "TryWeapon": {"Key": "3_2", "Value": "1"},
    "Crates": [{"Key": "SmallCrate", "Value": "1"}]}])");
  DataTableCache cache;
  const LevelData* level = cache.GetLevelData(0);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->mainWeaponType, WeaponType::Machinegun);
  EXPECT_EQ(level->damageRequire, 38);
  EXPECT_EQ(level->safeTime, 2.5f);
  // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
  // commas inside them would split the macro's arguments.
  EXPECT_EQ(level->difficultyBonus[0].Items, (std::vector<KeyValue>{{"Cash", "350"}}));
  EXPECT_EQ(level->difficultyBonus[0].Weapons, (std::vector<KeyValue>{{"3_0", "1"}}));
  EXPECT_EQ(level->difficultyBonus[1].Items, (std::vector<KeyValue>{{"Card_2_0", "5"}}));
  EXPECT_EQ(level->difficultyBonus[2].Crates, (std::vector<KeyValue>{{"MediumCrate", "1"}}));
  EXPECT_TRUE(level->HasTryWeapon());
  EXPECT_EQ(level->TryWeapon, (KeyValue{"3_2", "1"}));
  EXPECT_EQ(level->Crates, (std::vector<KeyValue>{{"SmallCrate", "1"}}));
}

// `why` is the part of the log line in parentheses. It names the value by its path from the top of
// the table, with positions counted from 0.
struct UnreadableCase {
  std::string text;
  std::string why;
};

TEST_F(ContentFolder, AnUnreadableTableFailsWithALineNamingIt) {
  // The numbers sit on the edges of the rules. 2147483648 is one more than the largest 32-bit
  // integer, although it is whole. -1e-3 must be refused rather than cut down to 0. 1e300 fits a
  // double but not a float, whose largest value is about 3.4e38. The last text opens 100 lists,
  // well past the limit of 64.
  const std::vector<UnreadableCase> cases = {
      {R"([{"safeTime": "3"}])", "'[0].safeTime' is not a number"},
      {R"([{}, {"mainWeaponType": 1.5}])", "'[1].mainWeaponType' is not a 32-bit integer"},
      {R"([{"damageRequire": 2147483648.0}])", "'[0].damageRequire' is not a 32-bit integer"},
      {R"([{"region": -1e-3}])", "'[0].region' is not a 32-bit integer"},
      {R"([{"difficultyBonus": [{}, {}]}])", "'[0].difficultyBonus' is not a list of 3 entries"},
      {R"([{"difficultyBonus": [{}, {"Items": [{"Key": 5}]}, {}]}])",
       "'[0].difficultyBonus[1].Items[0].Key' is not a text"},
      {R"({"levelID": "not a list"})", "the table is not a list"},
      {R"([{"safeTime": 1e300}])", "'[0].safeTime' is not a number within the range of a float"},
      {std::string(100, '[') + std::string(100, ']'), "the text nests deeper than 64 levels"},
  };
  for (const UnreadableCase& c : cases) {
    SCOPED_TRACE(c.why);
    Write(DataDefine::kLevelData, c.text);
    DataTableCache cache;
    engine::LogCapture capture;
    // One bad value fails the whole table: even where entry 0 is sound and the fault lies in entry
    // 1, position 0 gives null.
    EXPECT_EQ(cache.GetLevelData(0), nullptr);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Data table unreadable: Data/Level_Data (" + c.why + ")"});
  }
}

TEST_F(ContentFolder, TextThatIsNotJsonIsUnreadableToo) {
  // No text at all, a list cut off in the middle, bytes that begin no JSON value, and a complete
  // list with something after it. The last shows that the reader must consume the whole text, not
  // stop at the first value.
  for (const std::string text : {"", "[{\"region\": 1", "\xff\xfe", "[] trailing"}) {
    Write(DataDefine::kBuildData, text);
    DataTableCache cache;
    engine::LogCapture capture;
    EXPECT_EQ(cache.GetBuildData(0), nullptr);
    ASSERT_EQ(capture.Texts().size(), 1u);
    // Just the start of the line is compared, so the wording of the reason in parentheses stays
    // free to change.
    EXPECT_TRUE(capture.Texts()[0].starts_with("Data table unreadable: Data/Build_Data ("))
        << capture.Texts()[0];
  }
}

TEST_F(ContentFolder, ThePositionPastTheLastUnlockGivesNothing) {
  Write(DataDefine::kUnlockWeaponData,
        R"({"unlockWeaponDatas": [{"ID": "SMG_B", "weaponType": 0, "indexIngameData": 1,
            "isFree": true}, {"ID": "MG_B", "weaponType": 3, "indexIngameData": 1}]})");
  DataTableCache cache;
  engine::LogCapture capture;
  ASSERT_NE(cache.GetUnlockWeaponData(1), nullptr);
  EXPECT_EQ(cache.GetUnlockWeaponData(1)->weaponType, WeaponType::Machinegun);
  // This entry leaves out isFree, which then reads as false.
  EXPECT_FALSE(cache.GetUnlockWeaponData(1)->isFree);
  EXPECT_TRUE(cache.GetUnlockWeaponData(0)->isFree);
  // With two entries, positions 0 and 1 exist. Unlike a mission position out of range, 2 and -1
  // are ordinary questions here: they give null, with no assertion and no log line.
  EXPECT_EQ(cache.GetUnlockWeaponData(2), nullptr);
  EXPECT_EQ(cache.GetUnlockWeaponData(-1), nullptr);
  EXPECT_TRUE(capture.Texts().empty());
}

TEST_F(ContentFolder, ThePlainListsAreReadByPosition) {
  // The tables differ in shape: this one is a bare list of numbers, builds are a list of records,
  // and soldiers sit in a list under a "soldierData" key.
  Write(DataDefine::kMapProcessData, "[0, 0.5, 1.25]");
  Write(DataDefine::kBuildData,
        R"([{"id": "Field_Hospital", "buildProcessDatas": [{"cost": 1500,
             "reward": {"Key": "SmallCrate", "Value": "1"}}]}])");
  Write(DataDefine::kSoldierUpdateData,
        R"({"soldierData": [{"ID": "S", "soldierLevelDatas": [{"level": "1",
            "soldierStat": {"health": 180}, "updatePirce": 250}]}]})");
  Write(DataDefine::kAirdropWeaponData, R"([{"Key": "0_2", "Value": "1"}, {"Key": "2_1"}])");
  DataTableCache cache;
  EXPECT_EQ(cache.GetMapProcessData(2), 1.25f);
  EXPECT_EQ(cache.GetMapProcessDatas().size(), 3u);
  ASSERT_NE(cache.GetBuildData(0), nullptr);
  // at() throws when the inner list came out too short, so a failed parse fails the test instead
  // of reading past the end.
  EXPECT_EQ(cache.GetBuildData(0)->buildProcessDatas.at(0).cost, 1500);
  EXPECT_EQ(cache.GetBuildData(0)->buildProcessDatas.at(0).reward.Key, "SmallCrate");
  ASSERT_NE(cache.GetSoldierUpdateData(0), nullptr);
  EXPECT_EQ(cache.GetSoldierUpdateData(0)->soldierLevelDatas.at(0).soldierStat.health, 180);
  EXPECT_EQ(cache.GetSoldierUpdateData(0)->soldierLevelDatas.at(0).updatePirce, 250);
  ASSERT_EQ(cache.GetAirdropWeaponDatas().size(), 2u);
  EXPECT_EQ(cache.GetAirdropWeaponDatas()[1].Key, "2_1");
}

using ContentFolderDeathTest = ContentFolder;

// A position past the end is the caller's mistake: an assertion in debug
// builds, nothing (and a line) in release builds.
TEST_F(ContentFolderDeathTest, APositionPastTheEndIsACallerMistake) {
  Write(DataDefine::kLevelData, Levels(6, "L"));
  DataTableCache cache;
#ifdef NDEBUG
  // NDEBUG removes assertions, so here both wrong positions can be tried in one process. Each
  // gives null and a line with the position as it was asked for, the negative one included.
  engine::LogCapture capture;
  EXPECT_EQ(cache.GetLevelData(6), nullptr);
  EXPECT_EQ(cache.GetLevelData(-1), nullptr);
  EXPECT_EQ(capture.Texts(),
            (std::vector<std::string>{"Data table position out of range: Data/Level_Data[6]",
                                      "Data table position out of range: Data/Level_Data[-1]"}));
#else
  // The call runs in a child process that is expected to die, and the text is matched against what
  // that process writes to its error output.
  EXPECT_DEATH(cache.GetLevelData(6), "out of range");
#endif
}

TEST_F(ContentFolder, AirdropChancesAreReadAfreshAtEachRequest) {
  Write(DataDefine::kAirdropRate, R"([{"reward": [{"Key": "Cash", "Value": "100"}]}])");
  ASSERT_EQ(DataDefine::GetAirdropRate().size(), 1u);
  // The new file must be seen at once. A kept result would still have one entry, with Cash at 100
  // instead of 60.
  Write(DataDefine::kAirdropRate,
        R"([{"reward": [{"Key": "Cash", "Value": "60"}, {"Key": "Weapon", "Value": "40"}]},
            {"reward": [{"Key": "Gold", "Value": "100"}]}])");
  const std::vector<AirdropRate> rates = DataDefine::GetAirdropRate();
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[0].reward, (std::vector<KeyValue>{{"Cash", "60"}, {"Weapon", "40"}}));

  fs::remove(root_ / "Data" / "Airdrop_Rate.json");
  engine::LogCapture capture;
  // A missing file gives an empty list and a log line, not the chances from the previous read.
  EXPECT_TRUE(DataDefine::GetAirdropRate().empty());
  EXPECT_EQ(capture.Texts(), std::vector<std::string>{"Resource not found: Data/Airdrop_Rate"});
}

TEST_F(ContentFolder, StartingTablesAreReadByKindAtEachCall) {
  Write(DataDefine::kFirstMachineGunInGameData,
        R"([{"ID": "MG_A", "weaponType": 3, "isOwned": true, "level": 1,
             "specification": {"damage": 30, "magazine": 75, "fireRate": 500}}])");
  Write(DataDefine::kFirstSoldierInGameData, R"([{"ID": "S", "isOwned": true, "level": 1}])");
  // Rocket has no starting file of its own and reads the machine gun one. The result is optional,
  // so a table that cannot be found, like the shotgun one below, is told apart from a loaded list.
  const auto rockets = DataDefine::LoadFirstWeaponInGameDatas(WeaponType::Rocket);
  ASSERT_TRUE(rockets.has_value());
  ASSERT_EQ(rockets->size(), 1u);
  EXPECT_EQ((*rockets)[0].specification, (WeaponSpecifications{30, 75, 500}));
  EXPECT_EQ(DataDefine::LoadFirstSoldierInGameDatas()->at(0).ID, "S");

  engine::LogCapture capture;
  EXPECT_FALSE(DataDefine::LoadFirstWeaponInGameDatas(WeaponType::ShotGun).has_value());
  EXPECT_EQ(capture.Texts(),
            std::vector<std::string>{"Resource not found: Data/First_ShotGun_Ingame_Data"});
}

TEST_F(ContentFolder, OfferSettingsGiveTheTwoCooldowns) {
  Write(DataDefine::kOfferSettings,
        R"({"itemOfferCooldown": 14400, "crateOfferCooldown": 28800, "note": "hours"})");
  // The item cooldown comes first and the crate cooldown second; the unknown "note" key is passed
  // over.
  EXPECT_EQ(DataDefine::GetOfferSettings(), (OfferSettings{14400, 28800}));
}

TEST_F(ContentFolder, TheBattlePassTablesAnswerLevelsAndMissions) {
  Write(DataDefine::kBattlePassLevelData,
        R"([{"level": 1, "xpRequired": 100, "freeRewards": {"Items": [{"Key": "Cash",
             "Value": "300"}]}}, {"level": 2, "xpRequired": 105}])");
  Write(DataDefine::kBattlePassMissionData,
        R"([{"id": 0, "type": 13, "amount": 2500, "xp": 40}, {"id": 1, "amount": 40}])");
  BattlePassTables tables;
  EXPECT_EQ(tables.MaxLevel(), 2);
  // Positions count from 0 while the "level" field counts from 1, so position 1 is the entry for
  // level 2, with 105 XP. In the same way GetLevelData(0) gives level 1 and its free rewards.
  EXPECT_EQ(tables.GetXPLevel(1), 105);
  ASSERT_NE(tables.GetLevelData(0), nullptr);
  EXPECT_EQ(tables.GetLevelData(0)->freeRewards.Items, (std::vector<KeyValue>{{"Cash", "300"}}));
  ASSERT_EQ(tables.GetMission().size(), 2u);
  EXPECT_EQ(tables.GetMission()[0].type, MissionType::SpendCash);
  EXPECT_EQ(tables.GetMission()[1].type, MissionType::KillEnemies) << "the default kind";
  ASSERT_NE(tables.GetMissionById(1), nullptr);
  EXPECT_EQ(tables.GetMissionById(1)->amount, 40);
  // An id that no mission has gives null.
  EXPECT_EQ(tables.GetMissionById(7), nullptr);
}

TEST_F(ContentFolder, AMissingBattlePassTableCountsNoLevelsUntilItAppears) {
  // Made before the capture starts, yet both lines appear inside it: the tables are read when
  // first asked for, not on construction.
  BattlePassTables tables;
  {
    engine::LogCapture capture;
    EXPECT_EQ(tables.MaxLevel(), 0);
    EXPECT_TRUE(tables.GetMission().empty());
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{"Resource not found: Data/BattlePass_Level_Data",
                                        "Resource not found: Data/BattlePass_Mission_Data"}));
  }
  Write(DataDefine::kBattlePassLevelData, R"([{"level": 1, "xpRequired": 100}])");
  // The same object finds the file once it exists, so the earlier failure was not kept.
  EXPECT_EQ(tables.MaxLevel(), 1);
}

}  // namespace
}  // namespace game

/*
 * Pins down the JSON text of a save record: what Write puts out, what Read takes back and what it
 * refuses. Two builders fill a record, Write turns it into one line of text, and MustRead reads a
 * text and fails the test unless it gets a record without an error. The round-trip tests compare
 * records and texts, while the others edit, cut or spoil a text and look at the result. Reading is
 * lenient about missing and unknown keys but strict about kinds of value, ranges and nesting, and
 * one bad value refuses the whole text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Json.h"
#include "game/data/GameDataJson.h"

namespace game {
namespace {

// Derives the fields from n, so that neighbours in a list differ. With n = 2 the weapon is owned
// because 2 is even, and has level 3, unlock level 6, damage 12, magazine 28, fire rate 620 and 14
// cards. The exact texts below depend on these formulas and have to change with them.
WeaponInGameData Weapon(std::string id, int kind, int n) {
  WeaponInGameData w;
  w.ID = std::move(id);
  w.weaponType = static_cast<WeaponType>(kind);
  w.isOwned = n % 2 == 0;
  w.level = n + 1;
  w.unlockLevel = 3 * n;
  w.specification = {10 + n, 30 - n, 600 + 10 * n};
  w.cards = 7 * n;
  return w;
}

// Every field away from its default, every list with entries.
GameDataSave FullRecord() {
  GameDataSave d;
  d.level = 17;
  d.gold = 250;
  d.cash = 1234567;
  d.metal = 880;
  d.medKid = 4;
  d.grenade = 6;
  d.key = 2;
  d.build = 3;
  d.soldierEquipedID = 1;
  d.weaponEquipedID = {1, 0, 2, 1};
  for (int i = 0; i < 3; ++i) d.SMGInGameDatas.push_back(Weapon("SMG_" + std::to_string(i), 0, i));
  for (int i = 0; i < 16; ++i) {
    DifficultyData diff;
    // Runs through -1, 0 and 1 in the second place and -1 and 0 in the third, so six combinations
    // repeat: i = 0 gives {1, -1, -1}, i = 5 gives {1, 1, 0} and i = 6 is the first again.
    diff.difficultys = {1, i % 3 - 1, i % 2 - 1};
    d.unlockDifficultyData.push_back(diff);
  }
  d.ShotGunInGameDatas = {Weapon("Shotgun_0", 1, 0), Weapon("Shotgun_1", 1, 1)};
  d.SniperInGameDatas = {Weapon("Sniper \"Kar\" 98k", 2, 4)};
  // This list holds two weapon kinds, 3 and 4, so the kind has to be saved with each weapon and
  // cannot be told from the list. The backslash in the first name needs escaping in the text.
  d.MachineGunInGameDatas = {Weapon("MG42\\", 3, 5), Weapon("Rocket", 4, 6)};
  d.SoldierInGameDatas = {{"Soldier_0", true, 4, 0, {100, 20, 30}},
                          {"Sóldat 🎖", false, 0, 12, {150, 25, 35}}};
  d.ListTimeStamp = {{"Crate_timestamp", "766108800.125"}, {"Offer_timestamp", "-3.5"}};
  d.ListEvent = {{"event", "1"}};
  d.ListCrate = {"crate\n1", "crate\t2"};
  d.buildProcessInGameData = {2, 700, 1500};
  d.battlePassDataSave.ListMission = {{"3", "0"}, {"11", "4"}};
  d.battlePassDataSave.xp = 420;
  d.battlePassDataSave.level = 5;
  d.battlePassDataSave.numberMissionComplete = 9;
  d.battlePassDataSave.rewardFreeCanCollect = {0, 1, 2};
  d.battlePassDataSave.rewardVipCanCollect = {1};
  // More digits than a double holds at this size, where neighbouring values lie about 1.2e-7
  // apart. It is written as 766108800.1234568, which reads back to the same double.
  d.saveTime = 766108800.123456789;
  return d;
}

// Success means both a record and an empty error. On failure the test is marked as failed but goes
// on with a fresh record, so the comparisons after the call never touch an empty optional.
GameDataSave MustRead(const std::string& text) {
  const auto result = GameDataJson::Read(text);
  EXPECT_TRUE(result.data.has_value()) << result.error << "\n" << text;
  EXPECT_EQ(result.error, "");
  return result.data.value_or(GameDataSave{});
}

TEST(GameDataJsonTest, AFreshRecordHasTheStartingValues) {
  const GameDataSave d;
  EXPECT_EQ(d.level, 0);
  // medKid and grenade start at 1, not 0, and a save that lacks these keys reads back with the
  // same 1.
  EXPECT_EQ(d.medKid, 1);
  EXPECT_EQ(d.grenade, 1);
  EXPECT_EQ(d.gold + d.cash + d.metal + d.key + d.build + d.soldierEquipedID, 0);
  EXPECT_EQ(d.weaponEquipedID, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
  EXPECT_TRUE(d.SMGInGameDatas.empty() && d.ShotGunInGameDatas.empty() &&
              d.SniperInGameDatas.empty() && d.MachineGunInGameDatas.empty());
  EXPECT_TRUE(d.SoldierInGameDatas.empty() && d.unlockDifficultyData.empty());
  EXPECT_TRUE(d.ListTimeStamp.empty() && d.ListEvent.empty() && d.ListCrate.empty());
  EXPECT_EQ(d.buildProcessInGameData, (BuildProcessInGameData{0, 0, 0}));
  EXPECT_EQ(d.battlePassDataSave, BattlePassDataSave{});
  EXPECT_EQ(d.saveTime, 0.0);
  // A default entry is not three zeros, which matters wherever an entry is created without values,
  // as for the empty one in the missing-keys test.
  EXPECT_EQ(DifficultyData{}.difficultys, (std::array<std::int32_t, 3>{0, -1, -1}));
}

// The whole text is compared, so a field that is added, renamed or moved shows up here. The order
// does not group related lists: unlockDifficultyData stands between the SMG and shotgun lists, and
// unopenedRewardCrates comes after saveTime.
TEST(GameDataJsonTest, WritesAFreshRecordAsOneLineInDeclarationOrder) {
  EXPECT_EQ(GameDataJson::Write(GameDataSave{}),
            R"({"level":0,"gold":0,"cash":0,"metal":0,"medKid":1,"grenade":1,"key":0,"build":0,)"
            R"("soldierEquipedID":0,"weaponEquipedID":[0,0,0,0],"SMGInGameDatas":[],)"
            R"("unlockDifficultyData":[],"ShotGunInGameDatas":[],"SniperInGameDatas":[],)"
            R"("MachineGunInGameDatas":[],"SoldierInGameDatas":[],"ListTimeStamp":[],)"
            R"("ListEvent":[],"ListCrate":[],)"
            R"("buildProcessInGameData":{"indexInData":0,"process":0,"cost":0},)"
            R"("battlePassDataSave":{"ListMission":[],"xp":0,"level":0,"numberMissionComplete":0,)"
            R"("rewardFreeCanCollect":[],"rewardVipCanCollect":[]},"saveTime":0.0,)"
            R"("unopenedRewardCrates":[]})");
}

TEST(GameDataJsonTest, WritesNestedRecordsWithTheirFieldNames) {
  GameDataSave d;
  d.SMGInGameDatas = {Weapon("Thompson", 2, 2)};
  d.SoldierInGameDatas = {{"Soldier_0", true, 4, 0, {100, 20, 30}}};
  d.unlockDifficultyData = {DifficultyData{}};
  d.ListTimeStamp = {{"Crate_timestamp", "12.5"}};
  // An empty text is still an entry and has to come out as one, not as an empty list.
  d.ListCrate = {""};
  const std::string text = GameDataJson::Write(d);
  const char* parts[] = {
      R"("SMGInGameDatas":[{"ID":"Thompson","weaponType":2,"isOwned":true,"level":3,)"
      R"("unlockLevel":6,"specification":{"damage":12,"magazine":28,"fireRate":620},"cards":14}])",
      R"("SoldierInGameDatas":[{"ID":"Soldier_0","isOwned":true,"level":4,"unlockLevel":0,)"
      R"("soldierStat":{"health":100,"handStability":20,"reloadSpeed":30}}])",
      R"("unlockDifficultyData":[{"difficultys":[0,-1,-1]}])",
      R"("ListTimeStamp":[{"Key":"Crate_timestamp","Value":"12.5"}])",
      R"("ListCrate":[""])",
  };
  // Looks for each part instead of comparing the whole, so this test holds however the other
  // fields change, and the printed part tells which record went wrong.
  for (const char* part : parts) EXPECT_NE(text.find(part), std::string::npos) << part;
}

// Shows the escaping in one text: quotes, backslashes, newlines and tabs are escaped, while
// accented letters and the emoji stand as plain UTF-8. Weapon kinds are written as numbers.
TEST(GameDataJsonTest, AFullRecordIsWrittenByteForByteAsBefore) {
  // Players' saves and the trace's checks hold this exact text: a change to
  // how the record is described or written must not move a byte of it.
  EXPECT_EQ(
      GameDataJson::Write(FullRecord()),
      R"({"level":17,"gold":250,"cash":1234567,"metal":880,"medKid":4,"grenade":6,)"
      R"("key":2,"build":3,"soldierEquipedID":1,"weaponEquipedID":[1,0,2,1],"SMGInGameDatas":[{"ID":"SMG_0",)"
      R"("weaponType":0,"isOwned":true,"level":1,"unlockLevel":0,"specification":{"damage":10,)"
      R"("magazine":30,"fireRate":600},"cards":0},{"ID":"SMG_1","weaponType":0,)"
      R"("isOwned":false,"level":2,"unlockLevel":3,"specification":{"damage":11,)"
      R"("magazine":29,"fireRate":610},"cards":7},{"ID":"SMG_2","weaponType":0,)"
      R"("isOwned":true,"level":3,"unlockLevel":6,"specification":{"damage":12,)"
      R"("magazine":28,"fireRate":620},"cards":14}],"unlockDifficultyData":[{"difficultys":[1,)"
      R"(-1,-1]},{"difficultys":[1,0,0]},{"difficultys":[1,1,-1]},{"difficultys":[1,)"
      R"(-1,0]},{"difficultys":[1,0,-1]},{"difficultys":[1,1,0]},{"difficultys":[1,)"
      R"(-1,-1]},{"difficultys":[1,0,0]},{"difficultys":[1,1,-1]},{"difficultys":[1,)"
      R"(-1,0]},{"difficultys":[1,0,-1]},{"difficultys":[1,1,0]},{"difficultys":[1,)"
      R"(-1,-1]},{"difficultys":[1,0,0]},{"difficultys":[1,1,-1]},{"difficultys":[1,)"
      R"(-1,0]}],"ShotGunInGameDatas":[{"ID":"Shotgun_0","weaponType":1,"isOwned":true,)"
      R"("level":1,"unlockLevel":0,"specification":{"damage":10,"magazine":30,"fireRate":600},)"
      R"("cards":0},{"ID":"Shotgun_1","weaponType":1,"isOwned":false,"level":2,)"
      R"("unlockLevel":3,"specification":{"damage":11,"magazine":29,"fireRate":610},)"
      R"("cards":7}],"SniperInGameDatas":[{"ID":"Sniper \"Kar\" 98k","weaponType":2,)"
      R"("isOwned":true,"level":5,"unlockLevel":12,"specification":{"damage":14,)"
      R"("magazine":26,"fireRate":640},"cards":28}],"MachineGunInGameDatas":[{"ID":"MG42\\",)"
      R"("weaponType":3,"isOwned":false,"level":6,"unlockLevel":15,"specification":{"damage":15,)"
      R"("magazine":25,"fireRate":650},"cards":35},{"ID":"Rocket","weaponType":4,)"
      R"("isOwned":true,"level":7,"unlockLevel":18,"specification":{"damage":16,)"
      R"("magazine":24,"fireRate":660},"cards":42}],"SoldierInGameDatas":[{"ID":"Soldier_0",)"
      R"("isOwned":true,"level":4,"unlockLevel":0,"soldierStat":{"health":100,"handStability":20,)"
      R"("reloadSpeed":30}},{"ID":"Sóldat 🎖","isOwned":false,"level":0,"unlockLevel":12,)"
      R"("soldierStat":{"health":150,"handStability":25,"reloadSpeed":35}}],"ListTimeStamp":[{"Key":"Crate_timestamp",)"
      R"("Value":"766108800.125"},{"Key":"Offer_timestamp","Value":"-3.5"}],"ListEvent":[{"Key":"event",)"
      R"("Value":"1"}],"ListCrate":["crate\n1","crate\t2"],"buildProcessInGameData":{"indexInData":2,)"
      R"("process":700,"cost":1500},"battlePassDataSave":{"ListMission":[{"Key":"3",)"
      R"("Value":"0"},{"Key":"11","Value":"4"}],"xp":420,"level":5,"numberMissionComplete":9,)"
      R"("rewardFreeCanCollect":[0,1,2],"rewardVipCanCollect":[1]},"saveTime":766108800.1234568,)"
      R"("unopenedRewardCrates":[]})");
}

TEST(GameDataJsonTest, AFullRecordReadsBackFieldForField) {
  const GameDataSave full = FullRecord();
  const std::string text = GameDataJson::Write(full);
  // One of the crate names holds a newline, so this also shows that it is written as an escape and
  // the save stays on one line.
  EXPECT_EQ(text.find('\n'), std::string::npos);
  const GameDataSave back = MustRead(text);
  // Compared one by one so that a failure names its field; the whole records are compared at the
  // end as well.
  EXPECT_EQ(back.level, full.level);
  EXPECT_EQ(back.gold, full.gold);
  EXPECT_EQ(back.cash, full.cash);
  EXPECT_EQ(back.metal, full.metal);
  EXPECT_EQ(back.medKid, full.medKid);
  EXPECT_EQ(back.grenade, full.grenade);
  EXPECT_EQ(back.key, full.key);
  EXPECT_EQ(back.build, full.build);
  EXPECT_EQ(back.soldierEquipedID, full.soldierEquipedID);
  EXPECT_EQ(back.weaponEquipedID, full.weaponEquipedID);
  EXPECT_EQ(back.SMGInGameDatas, full.SMGInGameDatas);
  EXPECT_EQ(back.unlockDifficultyData, full.unlockDifficultyData);
  EXPECT_EQ(back.ShotGunInGameDatas, full.ShotGunInGameDatas);
  EXPECT_EQ(back.SniperInGameDatas, full.SniperInGameDatas);
  EXPECT_EQ(back.MachineGunInGameDatas, full.MachineGunInGameDatas);
  EXPECT_EQ(back.SoldierInGameDatas, full.SoldierInGameDatas);
  EXPECT_EQ(back.ListTimeStamp, full.ListTimeStamp);
  EXPECT_EQ(back.ListEvent, full.ListEvent);
  EXPECT_EQ(back.ListCrate, full.ListCrate);
  EXPECT_EQ(back.buildProcessInGameData, full.buildProcessInGameData);
  EXPECT_EQ(back.battlePassDataSave, full.battlePassDataSave);
  EXPECT_EQ(back.saveTime, full.saveTime);
  EXPECT_EQ(back, full);
  // Writing what was read gives the same text again.
  EXPECT_EQ(GameDataJson::Write(back), text);
}

TEST(GameDataJsonTest, SaveTimesReadBackExactly) {
  // Ranges from the smallest positive double, 5e-324, to the largest, with values that have no
  // exact decimal form in between. 123456789012345678 lies beyond 2^53 and is already rounded as a
  // literal, so the text must give back that rounded value. The check is exact: one lost bit is a
  // failure.
  const double times[] = {0.1,
                          1.0 / 3.0,
                          766108800.123456789,
                          -86400.5,
                          5e-324,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(),
                          1e21,
                          123456789012345678.0};
  for (const double t : times) {
    GameDataSave d;
    d.saveTime = t;
    EXPECT_EQ(MustRead(GameDataJson::Write(d)).saveTime, t) << t;
  }
}

// JSON has no spelling for NaN or infinity. A null in their place would not do, because Read
// refuses null for saveTime and the rest of the save would be lost with it.
TEST(GameDataJsonTest, ASaveTimeThatIsNotANumberIsWrittenAsZero) {
  for (const double t :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    GameDataSave d;
    d.saveTime = t;
    EXPECT_EQ(MustRead(GameDataJson::Write(d)).saveTime, 0.0);
  }
}

TEST(GameDataJsonTest, TextThatIsNotValidUtf8StaysReadable) {
  GameDataSave d;
  // The name is joined from two pieces because a hex escape takes every hex digit that follows: in
  // one literal, \xfe would swallow the e of "end". The expected text is split for the same
  // reason.
  d.SMGInGameDatas = {Weapon(std::string("bad\xff\xfe") + "end", 0, 0)};
  const GameDataSave back = MustRead(GameDataJson::Write(d));
  ASSERT_EQ(back.SMGInGameDatas.size(), 1u);
  // Each of the two bad bytes becomes its own replacement character, U+FFFD, which is EF BF BD in
  // UTF-8. Write repairs in this way; Read does not, and refuses a text with a raw 0xff in it.
  EXPECT_EQ(back.SMGInGameDatas[0].ID,
            "bad\xEF\xBF\xBD\xEF\xBF\xBD"
            "end");
}

TEST(GameDataJsonTest, UnknownKeysAreIgnoredAtEveryLevel) {
  // Unknown keys sit in the record, in a weapon, in its specification and in the battle pass.
  // Their values are not held to the rules of known fields: recoil may be 2.5, while level would
  // refuse 3.5.
  const GameDataSave back = MustRead(
      R"({"version":3,"level":5,"extra":{"a":[1,{"b":null}]},)"
      R"("SMGInGameDatas":[{"ID":"Thompson","skin":"gold","specification":{"damage":9,"recoil":2.5}}],)"
      R"("battlePassDataSave":{"season":"two","xp":40},"saveTime":12.5,"trailing":"x"})");
  EXPECT_EQ(back.level, 5);
  ASSERT_EQ(back.SMGInGameDatas.size(), 1u);
  EXPECT_EQ(back.SMGInGameDatas[0].ID, "Thompson");
  EXPECT_EQ(back.SMGInGameDatas[0].specification.damage, 9);
  EXPECT_EQ(back.battlePassDataSave.xp, 40);
  EXPECT_EQ(back.saveTime, 12.5);
}

TEST(GameDataJsonTest, MissingKeysKeepTheFreshRecordDefaults) {
  // A key that is absent means the default. A known key set to null is something else and is among
  // the refused texts below.
  EXPECT_EQ(MustRead("{}"), GameDataSave{});

  // A file from before the battle pass and base building.
  const GameDataSave old = FullRecord();
  // Edited as parsed JSON, with ordered_json so that the remaining keys keep the order in which
  // they were written.
  auto document = nlohmann::ordered_json::parse(GameDataJson::Write(old));
  document.erase("buildProcessInGameData");
  document.erase("battlePassDataSave");
  const std::string text = document.dump();
  const GameDataSave back = MustRead(text);
  EXPECT_EQ(back.battlePassDataSave, BattlePassDataSave{});
  EXPECT_EQ(back.buildProcessInGameData, BuildProcessInGameData{});
  EXPECT_EQ(back.level, old.level);
  EXPECT_EQ(back.SoldierInGameDatas, old.SoldierInGameDatas);
  EXPECT_EQ(back.saveTime, old.saveTime);

  // Missing keys inside list entries take that record's defaults.
  const GameDataSave partial =
      MustRead(R"({"medKid":3,"SMGInGameDatas":[{"ID":"A"}],"unlockDifficultyData":[{}]})");
  EXPECT_EQ(partial.medKid, 3);
  EXPECT_EQ(partial.grenade, 1);
  ASSERT_EQ(partial.SMGInGameDatas.size(), 1u);
  // A weapon that has only an ID must equal a default one with that ID set, down to its nested
  // specification.
  WeaponInGameData expected;
  expected.ID = "A";
  EXPECT_EQ(partial.SMGInGameDatas[0], expected);
  ASSERT_EQ(partial.unlockDifficultyData.size(), 1u);
  EXPECT_EQ(partial.unlockDifficultyData[0].difficultys, (std::array<std::int32_t, 3>{0, -1, -1}));
}

TEST(GameDataJsonTest, TakesTheInt32LimitsAndAnyWeaponKindNumber) {
  // Both ends of the 32-bit range are taken, and one step past either is refused below. A weapon
  // kind is held to that range only: -9 passes and stays -9, so code that uses the kind after a
  // read cannot count on a named enum value.
  const GameDataSave back = MustRead(
      R"({"gold":2147483647,"cash":-2147483648,"SMGInGameDatas":[{"weaponType":4},{"weaponType":-9}]})");
  EXPECT_EQ(back.gold, 2147483647);
  EXPECT_EQ(back.cash, -2147483648);
  ASSERT_EQ(back.SMGInGameDatas.size(), 2u);
  EXPECT_EQ(static_cast<int>(back.SMGInGameDatas[0].weaponType), 4);
  EXPECT_EQ(static_cast<int>(back.SMGInGameDatas[1].weaponType), -9);
}

TEST(GameDataJsonTest, WholeNumbersReadWhateverTheirSpelling) {
  struct Case {
    const char* number;
    std::int32_t gold;
  };
  // The value decides, not the notation: 100e-1 is 10 and -0.0 is 0. The range still applies, so
  // -2.147483648e9 is the lowest number taken, while 2147483648.0 is among the refused texts.
  const Case cases[] = {
      {"10", 10},
      {"10.0", 10},
      {"1e1", 10},
      {"1.0E+1", 10},
      {"100e-1", 10},
      {"-0.0", 0},
      {"-3.0", -3},
      {"2147483647.0", 2147483647},
      {"-2.147483648e9", -2147483648},
  };
  for (const Case& c : cases) {
    const std::string text = std::string(R"({"level":12,"gold":)") + c.number + "}";
    const GameDataSave back = MustRead(text);
    EXPECT_EQ(back.gold, c.gold) << c.number;
    // The spelling of gold must not cost the other fields their values.
    EXPECT_EQ(back.level, 12) << c.number;
  }
}

TEST(GameDataJsonTest, ASaveWithAWholeNumberWrittenAsADecimalKeepsItsProgress) {
  // A level-12 save whose gold a tool rewrote as 10.0 once read as a fresh
  // level-0 record.
  GameDataSave saved = FullRecord();
  saved.level = 12;
  auto document = nlohmann::ordered_json::parse(GameDataJson::Write(saved));
  // Assigning a double makes dump write 10.0. Of the four edits only this one alters a value, from
  // 250 to 10; the others restate the 11, 2 and 0 that were already there, which is why only gold
  // changes in the expected record.
  document["gold"] = 10.0;
  document["SMGInGameDatas"][1]["specification"]["damage"] = 11.0;
  document["weaponEquipedID"][2] = 2.0;
  document["battlePassDataSave"]["rewardFreeCanCollect"][0] = 0.0;
  const GameDataSave back = MustRead(document.dump());
  saved.gold = 10;
  EXPECT_EQ(back, saved);
}

TEST(GameDataJsonTest, BracketsInsideTextsDoNotCountAsNesting) {
  // The text goes on past an escaped quote to two braces, so whatever counts the depth has to
  // follow escapes. Taking that quote for the end of the text would make the braces after it
  // count.
  const std::string deepText(200, '[');
  const GameDataSave back = MustRead(R"({"ListCrate":[")" + deepText + R"(\"{{"]})");
  ASSERT_EQ(back.ListCrate.size(), 1u);
  EXPECT_EQ(back.ListCrate[0], deepText + "\"{{");
}

TEST(GameDataJsonTest, NestingUpToTheLimitIsReadable) {
  // The record itself is one level; an unknown key adds the rest.
  const int inner = engine::json::kMaxDepth - 1;
  const std::string text =
      R"({"level":2,"x":)" + std::string(inner, '[') + std::string(inner, ']') + "}";
  EXPECT_EQ(MustRead(text).level, 2);
}

// Builds an object holding depth - 1 nested arrays: Nested(3) is {"x":[[]]}. depth must be at
// least 2, because 1 would leave the key without a value.
std::string Nested(int depth) {
  return R"({"x":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
}

TEST(GameDataJsonTest, BadTextsAreUnreadable) {
  const std::string full = GameDataJson::Write(FullRecord());
  // Held as std::string because one case begins with a NUL byte and needs its length given. Many
  // cases sit right beside a readable one: 3.5 is refused where 3.0 would pass, and null where a
  // missing key would. The long runs of open brackets would take a reader that recursed without a
  // limit very deep.
  const std::string cases[] = {
      // not a JSON object
      "",
      "   ",
      "null",
      "[]",
      "42",
      R"("text")",
      "true",
      "{} {}",
      // truncated
      "{",
      full.substr(0, full.size() / 2),
      full.substr(0, full.size() - 1),
      // garbage
      std::string("\0\xff\xfe\x01", 4),
      "\xEF\xBB\xBF",
      "{level:1}",
      "{'level':1}",
      R"({"level":1,})",
      R"({"ListCrate":["\uD800"]})",
      "{\"ListCrate\":[\"\xff\"]}",
      "{\"ListCrate\":[\"a\nb\"]}",
      // deep nesting
      Nested(engine::json::kMaxDepth + 1),
      std::string(100000, '['),
      std::string(100000, '{'),
      // numbers out of range
      R"({"level":2147483648})",
      R"({"level":-2147483649})",
      R"({"level":99999999999999999999999})",
      R"({"level":1e400})",
      R"({"saveTime":1e309})",
      R"({"saveTime":-1e309})",
      R"({"SMGInGameDatas":[{"weaponType":4294967296}]})",
      // wrong kinds of value
      R"({"level":"3"})",
      R"({"level":3.5})",
      R"({"level":-0.5})",
      R"({"level":1e-7})",
      R"({"level":2147483648.0})",
      R"({"level":-2147483649.0})",
      R"({"level":2.5e9})",
      R"({"gold":1e300})",
      R"({"level":null})",
      R"({"level":true})",
      R"({"level":[]})",
      R"({"saveTime":"0"})",
      R"({"saveTime":null})",
      R"({"SMGInGameDatas":5})",
      R"({"SMGInGameDatas":{}})",
      R"({"SMGInGameDatas":null})",
      R"({"SMGInGameDatas":[5]})",
      R"({"SMGInGameDatas":[null]})",
      R"({"SMGInGameDatas":[{"ID":7}]})",
      R"({"SMGInGameDatas":[{"ID":null}]})",
      R"({"SMGInGameDatas":[{"isOwned":1}]})",
      R"({"SMGInGameDatas":[{"specification":[]}]})",
      R"({"SoldierInGameDatas":[{"soldierStat":{"health":"100"}}]})",
      R"({"weaponEquipedID":[0,0,0]})",
      R"({"weaponEquipedID":[0,0,0,0,0]})",
      R"({"weaponEquipedID":[0,0,"0",0]})",
      R"({"weaponEquipedID":0})",
      R"({"unlockDifficultyData":[{"difficultys":[0,-1]}]})",
      R"({"unlockDifficultyData":[[0,-1,-1]]})",
      R"({"ListTimeStamp":[{"Key":1,"Value":"2"}]})",
      R"({"ListTimeStamp":["a"]})",
      R"({"ListCrate":[1]})",
      R"({"buildProcessInGameData":null})",
      R"({"battlePassDataSave":[]})",
      R"({"battlePassDataSave":{"rewardFreeCanCollect":[1.5]}})",
      R"({"battlePassDataSave":{"ListMission":[{"Key":"1","Value":2}]}})",
  };
  // A refusal needs both signs, no record and a message. The printed text is cut to 120 bytes
  // because two of the cases are 100000 characters long.
  for (const auto& text : cases) {
    const auto result = GameDataJson::Read(text);
    EXPECT_FALSE(result.data.has_value()) << text.substr(0, 120);
    EXPECT_NE(result.error, "") << text.substr(0, 120);
  }
}

TEST(GameDataJsonTest, EveryProperPrefixOfASaveIsUnreadable) {
  const std::string full = GameDataJson::Write(FullRecord());
  // Runs from the empty text to one byte short of the whole. The brace that closes the record is
  // the last byte, so no cut leaves a complete object, and a save broken off halfway cannot pass
  // for a shorter one. ASSERT stops at the first length that fails.
  for (std::size_t n = 0; n < full.size(); ++n) {
    ASSERT_FALSE(GameDataJson::Read(full.substr(0, n)).data.has_value()) << n;
  }
}

TEST(GameDataJsonTest, RandomBytesNeverCrash) {
  // The seed is fixed and mt19937 gives the same numbers on every platform, so a failing round can
  // be run again.
  std::mt19937 bits(7);
  const std::string full = GameDataJson::Write(FullRecord());
  for (int i = 0; i < 2000; ++i) {
    // Each round starts from the intact save, so damage does not pile up. It replaces 1 to 4
    // bytes, as i % 4 goes from 0 to 3, and may hit the same position twice.
    std::string text = full;
    // A few bytes of the save replaced by random ones: mostly near-valid text.
    for (int k = 0; k < 1 + i % 4; ++k) {
      text[bits() % text.size()] = static_cast<char>(bits() & 0xff);
    }
    const auto result = GameDataJson::Read(text);
    // Either outcome is allowed, since a changed digit can leave a readable save. What must hold
    // is that a record comes with an empty error and a refusal with a message.
    EXPECT_EQ(result.data.has_value(), result.error.empty());
  }
}

TEST(GameDataJsonTest, TheErrorNamesTheFieldThatIsWrong) {
  // Indexes in the path count from zero: the empty weapon is [0] and reads without trouble, so the
  // error has to point at [1] and go on down to the field inside it.
  const auto result =
      GameDataJson::Read(R"({"level":1,"SMGInGameDatas":[{},{"specification":{"damage":"x"}}]})");
  EXPECT_FALSE(result.data.has_value());
  EXPECT_NE(result.error.find("SMGInGameDatas[1].specification.damage"), std::string::npos)
      << result.error;
  // Elements of a plain number array are named in the same way; the null is the third element, so
  // [2].
  const auto equipped = GameDataJson::Read(R"({"weaponEquipedID":[0,1,null,3]})");
  EXPECT_NE(equipped.error.find("weaponEquipedID[2]"), std::string::npos) << equipped.error;
}

TEST(GameDataJsonTest, ErrorsArePrintableTextEvenForBinaryInput) {
  const auto result = GameDataJson::Read("{\"ListCrate\":[\"\xff\x01\"]}");
  ASSERT_FALSE(result.data.has_value());
  ASSERT_NE(result.error, "");
  // The input holds the bytes 0xff and 0x01, and neither may reach the message raw. Where char is
  // signed, bytes from 0x80 up are negative and fail the lower bound; where it is unsigned they
  // fail the upper one.
  for (const char c : result.error) {
    EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << static_cast<int>(static_cast<unsigned char>(c));
  }
}

}  // namespace
}  // namespace game

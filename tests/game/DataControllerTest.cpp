/*
 * Checks how the game's data starts, falls back, resets a day and saves, using real files in a
 * temporary folder. A test writes the files it needs there, then Boot adds the controller and runs
 * one frame, in which the load happens; the record, the files, the log and the requested scene
 * show what became of them. Clock, scene loader and mission dealer are owned by the fixture and
 * handed to the world beforehand. Some tests run a further world on the same folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/AssetCache.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"
#include "game/data/GameDataJson.h"
#include "game/mission/ISceneLoader.h"
#include "support/PinnedFile.h"
#include "support/TempFolder.h"
#include "support/UnwrittenPipe.h"

namespace game {
namespace {

struct SceneRequest {
  std::string scene, caption;
  bool allowLoadingDeactivation = false, currentAddressable = true;
};

struct FakeSceneLoader : ISceneLoader {
  void LoadScene(std::string_view sceneName, std::string_view keyInfo, bool allow,
                 bool addressable) override {
    // The views are copied into strings because the caller's text need not outlive the call, while
    // the requests are read after the frame.
    requests.push_back({std::string(sceneName), std::string(keyInfo), allow, addressable});
  }
  std::vector<SceneRequest> requests;
};

struct FakeDealer : IBattlePassMissionDealer {
  void ResetBattlePassMissions(BattlePassDataSave& battlePass) override {
    ++deals;
    battlePass.ListMission = {KeyValue("0", "0"), KeyValue("1", "0")};
  }
  int deals = 0;
};

std::string ReadFile(const std::filesystem::path& p) {
  // Binary mode keeps bytes as they are, so damaged saves can be compared exactly. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class Startup : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(world); }
  // A world of the game on the test's folder, clock, scene loader and
  // battle-pass dealer, with the three daily flags set.
  void Prepare(engine::World& w) {
    w.SetPersistentDataPath(folder.path());
    w.SetWallClock(&today);
    ISceneLoader::SetCurrent(w, &scenes);
    DataController::SetBattlePassMissionDealer(w, &dealer);
    // Set to 1 so that a reset to 0 can be told from flags nobody touched.
    for (const char* key : {"Auto_Show_Endless_Offer_Popup", "Claim_Daily_Reward", "Free_Crate"})
      PlayerPrefs::StoreOf(w).SetInt(key, 1);
  }

  // Starts the game's data as the start-up scene does: the controller loads
  // when it first runs.
  DataController& Boot() {
    auto& dc = world.CreateObject("DataController").AddComponent<DataController>();
    world.Frame();
    return dc;
  }

  // Builds a record stamped with `when`: the clock is swapped only while `scope` lives, and the
  // stamp comes from the helper the tests also compare with. Cash 1234 marks the record, as a
  // fresh one holds 0.
  GameDataSave SaveAt(int level, const engine::DateTime& when) {
    engine::ManualWallClock then(when);
    engine::WallClockScope scope(then);
    GameDataSave save;
    save.level = level;
    save.cash = 1234;
    save.saveTime = ToolHelper::ConvertToUnixTimeNow();
    return save;
  }

  bool DailyFlagsReset() {
    return PlayerPrefs::GetInt("Auto_Show_Endless_Offer_Popup") == 0 &&
           PlayerPrefs::GetInt("Claim_Daily_Reward") == 0 && PlayerPrefs::GetInt("Free_Crate") == 0;
  }

  int KeptAsideCount() {
    int n = 0;
    // rfind with position 0 can match only at the start, so this is a prefix test; the time stamp
    // and number that follow do not matter.
    for (const auto& e : std::filesystem::directory_iterator(folder.path()))
      if (e.path().filename().string().rfind("data.dat.unreadable-", 0) == 0) ++n;
    return n;
  }

  // Members are destroyed in reverse order, so the world goes first, while the folder, clock,
  // loader and dealer it was given still exist.
  testing_support::TempFolder folder{"mf-start"};
  engine::ManualWallClock today{engine::DateTime{2026, 12, 23, 10, 30, 0}};
  FakeSceneLoader scenes;
  FakeDealer dealer;
  engine::LogCapture log;
  engine::World world;
};

TEST_F(Startup, AFreshFolderStartsTheTrainingMissionWithADefaultSaveOnDisk) {
  DataController& dc = Boot();
  EXPECT_TRUE(dc.isInitData);
  EXPECT_EQ(dc.gameData.level, 0);
  EXPECT_EQ(dc.gameData.medKid, 1);
  EXPECT_EQ(dc.gameData.grenade, 1);
  EXPECT_EQ(dc.gameData.cash, 0);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"ResetGameData", "ReSetDATA", "ReSetDATADone"}));

  auto onDisk = GameDataJson::Read(ReadFile(folder / "data.dat"));
  ASSERT_TRUE(onDisk.data);
  GameDataSave expected;
  // The save time is the one field that differs from a default record, so it is copied over here
  // and checked against the standing clock below.
  expected.saveTime = onDisk.data->saveTime;
  EXPECT_EQ(*onDisk.data, expected);
  EXPECT_DOUBLE_EQ(onDisk.data->saveTime, ToolHelper::ConvertToUnixTimeNow());

  ASSERT_EQ(scenes.requests.size(), 1u);
  EXPECT_EQ(scenes.requests[0].scene, "GamePlay");
  EXPECT_EQ(scenes.requests[0].caption, "Mission_loading");
  EXPECT_TRUE(scenes.requests[0].allowLoadingDeactivation);
  EXPECT_FALSE(scenes.requests[0].currentAddressable);
  EXPECT_FALSE(DailyFlagsReset()) << "no new-day check without a main file";
}

TEST_F(Startup, AValidSaveFromTodayOpensTheMainMenuUntouched) {
  // Saved at 00:01 and started at 10:30: more than ten hours apart but on one date, so no new day
  // begins.
  const GameDataSave save = SaveAt(4, {2026, 12, 23, 0, 1, 0});
  WriteFile(folder / "data.dat", GameDataJson::Write(save));
  DataController& dc = Boot();
  EXPECT_EQ(dc.gameData, save);
  EXPECT_TRUE(log.Texts().empty());
  ASSERT_EQ(scenes.requests.size(), 1u);
  EXPECT_EQ(scenes.requests[0].scene, "MainMenu");
  EXPECT_EQ(scenes.requests[0].caption, "Main_menu_loading");
  EXPECT_FALSE(DailyFlagsReset());
  EXPECT_EQ(dealer.deals, 0);
}

TEST_F(Startup, AnUnreadableMainFileFallsBackToTheBackupAndIsKeptAside) {
  const GameDataSave backup = SaveAt(6, {2026, 12, 23, 9, 0, 0});
  // Cut off after a key, so it does not parse. Its level 12 differs from the backup's 6, which
  // shows where the loaded record came from.
  WriteFile(folder / "data.dat", "{\"level\":12,\"cash\":");
  WriteFile(folder / "dataBackUp.dat", GameDataJson::Write(backup));
  DataController& dc = Boot();
  EXPECT_EQ(dc.gameData.level, 6);
  EXPECT_EQ(dc.gameData.cash, 1234);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text.rfind("System.Exception :", 0), 0u);
  // The backup now stands in the main file; the broken text is kept aside.
  auto main = GameDataJson::Read(ReadFile(folder / "data.dat"));
  ASSERT_TRUE(main.data);
  EXPECT_EQ(main.data->level, 6);
  EXPECT_EQ(KeptAsideCount(), 1);
  EXPECT_EQ(scenes.requests.at(0).scene, "MainMenu");
}

TEST_F(Startup, AnUnreadableMainFileWithoutBackupGivesAFreshSaveAndKeepsTheOldBytes) {
  // The length 10 is given because the first byte is zero: without it the string would end there
  // and the file would be empty. Three raw bytes and seven letters make ten.
  const std::string garbage = std::string("\x00\xff\x13garbage", 10);
  WriteFile(folder / "data.dat", garbage);
  DataController& dc = Boot();
  EXPECT_EQ(dc.gameData.level, 0);
  EXPECT_TRUE(log.Contains("ReSetDATA"));
  EXPECT_TRUE(log.Contains("ReSetDATADone"));
  EXPECT_TRUE(GameDataJson::Read(ReadFile(folder / "data.dat")).data);
  ASSERT_EQ(KeptAsideCount(), 1);
  for (const auto& e : std::filesystem::directory_iterator(folder.path()))
    if (e.path().filename().string().rfind("data.dat.unreadable-", 0) == 0) {
      EXPECT_EQ(ReadFile(e.path()), garbage);
    }
  EXPECT_EQ(scenes.requests.at(0).scene, "GamePlay");
}

TEST_F(Startup, StartUpRemovesWhatSavesKilledMidWriteLeftBehind) {
  const GameDataSave save = SaveAt(4, {2026, 12, 23, 0, 1, 0});
  WriteFile(folder / "data.dat", GameDataJson::Write(save));
  // One leftover is half a record, the other 100000 blanks: both have to go, whatever they hold.
  WriteFile(folder / ".data.dat.tmp-K1lled", "{\"level\":4,\"ca");
  WriteFile(folder / ".data.dat.tmp-9xQ2mZ", std::string(100000, ' '));
  DataController& dc = Boot();
  EXPECT_EQ(dc.gameData, save);
  EXPECT_FALSE(std::filesystem::exists(folder / ".data.dat.tmp-K1lled"));
  EXPECT_FALSE(std::filesystem::exists(folder / ".data.dat.tmp-9xQ2mZ"));
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Unfinished saves removed: 2"});
}

TEST_F(Startup, AnUnreadableSaveIsKeptAsideHoweverManyNamesAreTaken) {
  // The fixture's clock stands still: every bad start lands in one second.
  const std::string stamped = "data.dat.unreadable-20261223-103000";
  WriteFile(folder / stamped, "earlier");
  // The bare name counts as the first, so numbers start at 2: one bare and 99 numbered files make
  // 100 taken names, and the next free one ends in -101.
  for (int n = 2; n <= 100; ++n) WriteFile(folder / (stamped + "-" + std::to_string(n)), "earlier");
  const std::string garbage = "{\"level\":31,";
  WriteFile(folder / "data.dat", garbage);
  DataController& dc = Boot();
  EXPECT_EQ(dc.gameData.level, 0);
  EXPECT_EQ(KeptAsideCount(), 101);
  EXPECT_EQ(ReadFile(folder / (stamped + "-101")), garbage);
  EXPECT_TRUE(GameDataJson::Read(ReadFile(folder / "data.dat")).data);
}

TEST_F(Startup, AnUnreadableSaveThatCannotBeMovedIsNeverWrittenOver) {
  const std::string garbage = "{\"level\":31,";
  WriteFile(folder / "data.dat", garbage);
  testing_support::PinnedFile pin(folder / "data.dat");
  if (!pin.Pinned()) GTEST_SKIP() << "no way to stop a rename here";
  const auto errors = [this] {
    std::vector<std::string> out;
    for (const auto& line : log.Lines())
      if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    return out;
  };

  DataController& dc = Boot();
  EXPECT_EQ(dc.gameData.level, 0) << "the game plays on with a fresh record";
  EXPECT_TRUE(dc.SavesHeld());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0].rfind("The unreadable save cannot be moved aside (", 0), 0u) << errors()[0];
  EXPECT_EQ(scenes.requests.at(0).scene, "GamePlay");

  // Every later save of the session is held, without another word.
  dc.gameData.cash = 500;
  dc.SetTimeStamp("Crate_timestamp", 1.0);
  dc.ResetData();
  // Losing focus and quitting both save in an ordinary session, so here they try the hold as well.
  world.SendApplicationFocus(false);
  world.Quit();
  EXPECT_EQ(errors().size(), 1u);
  EXPECT_EQ(ReadFile(folder / "data.dat"), garbage);
  EXPECT_EQ(KeptAsideCount(), 0);
}

TEST_F(Startup, APipeInPlaceOfTheSaveIsAnUnreadableSaveNotAWait) {
  testing_support::UnwrittenPipe pipe(folder / "data.dat");
  ASSERT_TRUE(pipe.Made());
  DataController& dc = Boot();
  // Opening a pipe for reading normally blocks until somebody opens it for writing, so the load
  // has to see what kind of file it is before it reads.
  EXPECT_FALSE(pipe.Stop()) << "start-up waited for a writer";
  EXPECT_EQ(dc.gameData.level, 0);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text,
            "System.Exception :the save file cannot be read: not a regular file");
  // The pipe is moved aside like any unreadable save; a real save replaces it.
  EXPECT_EQ(KeptAsideCount(), 1);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "data.dat"));
  EXPECT_TRUE(GameDataJson::Read(ReadFile(folder / "data.dat")).data);
}

TEST_F(Startup, ASaveFromAnEarlierDayResetsTheDay) {
  struct Case {
    int level;
    engine::DateTime saved;
    bool newDay;
    bool missionsDealt;
  };
  // Pairs the edges of two rules: the calendar date, not the hours passed, decides the new day
  // (23:59 to 10:30 is under eleven hours), and missions are dealt at level 8 but not at 7.
  const Case cases[] = {
      {8, {2026, 12, 22, 23, 59, 0}, true, true},   // yesterday at level 8: flags and missions
      {7, {2026, 12, 22, 23, 59, 0}, true, false},  // level 7: flags only
      {9, {2026, 12, 23, 0, 1, 0}, false, false},   // earlier today: nothing
      // A save from tomorrow (the clock was set back) is not an earlier day.
      {9, {2026, 12, 24, 8, 0, 0}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    engine::World w;
    // The flags are read through PlayerPrefs without naming a world, so the new world has to be
    // the current one.
    const engine::World::Scope current(w);
    Prepare(w);
    dealer.deals = 0;
    WriteFile(folder / "data.dat", GameDataJson::Write(SaveAt(c.level, c.saved)));
    auto& dc = w.CreateObject("DataController").AddComponent<DataController>();
    w.Frame();
    EXPECT_EQ(DailyFlagsReset(), c.newDay);
    EXPECT_EQ(dealer.deals, c.missionsDealt ? 1 : 0);
    if (c.missionsDealt) {
      EXPECT_EQ(dc.gameData.battlePassDataSave.ListMission.size(), 2u);
    }
  }
}

TEST_F(Startup, ALaterMonthOnAnEarlierDayIsANewDay) {
  // The clock stands on 10 March and the save is from 2 May, ahead of it. A new day is expected
  // all the same, since day 2 is lower than day 10; the save from tomorrow in the test above, 24
  // against 23, resets nothing. Level 9 is high enough for missions too.
  engine::ManualWallClock later(engine::DateTime{2026, 3, 10, 12, 0, 0});
  // Replaces the fixture's clock for the rest of the test; the scope inside SaveAt nests in this
  // one and has ended by the time Boot runs.
  engine::WallClockScope scope(later);
  WriteFile(folder / "data.dat", GameDataJson::Write(SaveAt(9, {2026, 5, 2, 12, 0, 0})));
  Boot();
  EXPECT_TRUE(DailyFlagsReset());
  EXPECT_EQ(dealer.deals, 1);
}

TEST_F(Startup, FocusLossAndQuitSaveButNotBeforeTheSaveWasRead) {
  const GameDataSave save = SaveAt(5, {2026, 12, 23, 8, 0, 0});
  WriteFile(folder / "data.dat", GameDataJson::Write(save));
  {
    // Quitting before the first run must not write an empty record.
    engine::World early;
    early.CreateObject("DataController").AddComponent<DataController>();
    early.Quit();
    EXPECT_EQ(GameDataJson::Read(ReadFile(folder / "data.dat")).data->cash, 1234);
  }
  DataController& dc = Boot();
  dc.gameData.cash = 99;
  // Moves the clock to 10:31:00, so the check of saveTime tells a stamp made at this save from one
  // made at start-up.
  today.AdvanceSeconds(60);
  world.SendApplicationFocus(false);
  auto written = GameDataJson::Read(ReadFile(folder / "data.dat")).data;
  ASSERT_TRUE(written);
  EXPECT_EQ(written->cash, 99);
  EXPECT_DOUBLE_EQ(written->saveTime, ToolHelper::ConvertToUnixTimeNow());
  // 100 now stands only in memory: the file must still say 99 after the pause and 100 after
  // quitting.
  dc.gameData.cash = 100;
  world.SendApplicationPause(true);  // pausing alone does not save
  EXPECT_EQ(GameDataJson::Read(ReadFile(folder / "data.dat")).data->cash, 99);
  // Quitting tears the world down, so `dc` must not be used after this line.
  world.Quit();
  EXPECT_EQ(GameDataJson::Read(ReadFile(folder / "data.dat")).data->cash, 100);
  EXPECT_EQ(DataController::Instance(), nullptr) << "the object is gone with the world's teardown";
}

TEST_F(Startup, ChangesThroughGetGameDataReachTheRecordAndTheNextSave) {
  DataController& dc = Boot();
  // Bound the way a caller holding on to the record would; a copy would
  // take the changes with it.
  auto&& record = dc.GetGameData();
  record.cash = 321;
  record.level = 3;
  EXPECT_EQ(dc.gameData.cash, 321);
  dc.SaveData();
  const auto onDisk = GameDataJson::Read(ReadFile(folder / "data.dat")).data;
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk->cash, 321);
  EXPECT_EQ(onDisk->level, 3);
}

TEST_F(Startup, ResetDataEmptiesRegisteredAssetCaches) {
  DataController& dc = Boot();
  int cleared = 0;
  // Registered after Boot, since starting on an empty folder resets the data too; the count then
  // covers the explicit ResetData alone.
  world.Service<engine::AssetCache>().Register([&] { ++cleared; });
  dc.gameData.cash = 10;
  dc.ResetData();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(dc.gameData.cash, 0);
}

}  // namespace
}  // namespace game

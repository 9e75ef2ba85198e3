// Building and starting a mission: the level template chosen for the
// mission, its map, the player's placement, the region intro, the trial
// weapon offer and a whole mission played through the authored Level_1.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"
#include "game/core/GameConstain.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/ui/TryWeaponPanelControl.h"

namespace game::level_test {
namespace {

// The two flags matter only where a training variant exists: level 3 looks at machineGunDone alone
// and level 5 at sniperDone alone. The crossed rows, such as {3, false, true} and {5, true,
// false}, would catch one flag being read for the other. Level 0 keeps its training template
// whatever the flags are.
TEST(LevelTemplatePathTest, TrainingVariantsAndOrdinaryLevels) {
  struct Case {
    int level;
    bool machineGunDone, sniperDone;
    const char* path;
  };
  const Case cases[] = {
      {0, false, false, "Level/Level_Tut_SMG"},
      {0, true, true, "Level/Level_Tut_SMG"},
      {1, false, false, "Level/Level_1"},
      {3, false, false, "Level/Level_Tut_MachineGun"},
      {3, false, true, "Level/Level_Tut_MachineGun"},
      {3, true, false, "Level/Level_3"},
      {5, false, false, "Level/Level_Tut_Sniper"},
      {5, true, false, "Level/Level_Tut_Sniper"},
      {5, false, true, "Level/Level_5"},
      {40, false, false, "Level/Level_40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(LevelTemplatePath(c.level, c.machineGunDone, c.sniperDone), c.path);
  }
}

class GameManagerTest : public MissionTest {
 protected:
  // Leaves the mission the way a scene change does: the manager, its level,
  // its map and the enemies go; the stand-ins stay.
  void LeaveMission() {
    // The three pointers are collected before the first Destroy, so the manager still exists when
    // goMap is read from it. A mission without a map or a level gives null entries, which are
    // skipped.
    for (engine::GameObject* o : {manager->goMap.Get(), level ? &level->GetGameObject() : nullptr,
                                  &manager->GetGameObject()})
      if (o) world.Destroy(*o);
    for (FakeEnemy* e : factory->Alive()) world.Destroy(e->GetGameObject());
    world.Frame();
    // The player outlives the mission, so its cover state is reset by hand; otherwise the next
    // mission's list of covers would begin with the old ones. player->calls is not cleared here,
    // and a test that compares it across missions must do that itself.
    player->coverPoint = nullptr;
    player->covers.clear();
  }
};

// Passing false as the third argument holds back the scene-loaded step, which other tests trigger
// later with SceneLoaded(). That separates what building the mission does from what starting its
// waves does.
TEST_F(GameManagerTest, BuildsTheMissionAndPlacesThePlayer) {
  GameManager& gm = StartMission(1, 0, false);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetGameObject().GetName(), "Level_1");
  ASSERT_TRUE(gm.goMap);
  EXPECT_EQ(gm.goMap->GetName(), "Map_1");
  EXPECT_EQ(gm.levelData.levelID, "Level_1");
  EXPECT_EQ(hud->totalWave, 2);
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"ENTER_LEVEL_1_Difficulty_0"}));
  EXPECT_FALSE(data->isNewLevel);

  // Only Init has been recorded at this point: a trial weapon or a move to cover would add further
  // entries.
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Init"}));
  EXPECT_EQ(player->mainWeaponType, WeaponType::SMG);
  EXPECT_FLOAT_EQ(player->safeTime, 3.5f);
  EXPECT_NEAR(player->spawnPosition.z, -4.0f, 1e-4f);
  world.Frame();
  EXPECT_TRUE(level->isInit);
  // Two seconds are more than the waves need once they may start, so the empty lists below mean
  // the wave is held back and not merely late.
  Wait(2.0);
  EXPECT_TRUE(player->covers.empty()) << "nothing starts before the scene has loaded";
  EXPECT_TRUE(factory->made.empty());
}

// Each difficulty step takes 0.7 seconds off the 3.5 of difficulty 0, giving 2.8 and then 2.1.
TEST_F(GameManagerTest, SafeTimeShrinksWithDifficulty) {
  struct Case {
    int difficulty;
    float safeTime;
  };
  for (const Case& c : {Case{0, 3.5f}, Case{1, 2.8f}, Case{2, 2.1f}}) {
    SCOPED_TRACE(c.difficulty);
    StartMission(1, c.difficulty, false);
    EXPECT_NEAR(player->safeTime, c.safeTime, 1e-5f);
    EXPECT_EQ(analytics->events.back(), "ENTER_LEVEL_1_Difficulty_" + std::to_string(c.difficulty));
  }
}

// The intro has two separate signals: OnIntroShown() stores that it was seen, and the end of the
// intro releases the first wave. The preference is keyed by region, which is why mission 2 finds
// the intro of mission 1 already used.
TEST_F(GameManagerTest, RegionIntroPlaysOnceAndTheFirstWaveWaitsForIt) {
  StartMission(1);
  EXPECT_EQ(hud->intros, (std::vector<std::string>{"Intro_1"}));
  EXPECT_EQ(audio->sfx, (std::vector<std::string>{"MissionStart"}))
      << "at once, not after the intro";
  Wait(2.0);
  EXPECT_TRUE(player->covers.empty());
  EXPECT_TRUE(factory->made.empty());

  // The HUD puts the intro on screen and reports it, then plays it out.
  EXPECT_EQ(PlayerPrefs::GetInt("SHOW_INTRO_1"), 0) << "asked for is not yet seen";
  // This stores the flag while the intro is still playing; the wave needs FinishIntro() as well.
  manager->OnIntroShown();
  EXPECT_EQ(PlayerPrefs::GetInt("SHOW_INTRO_1"), 1);
  hud->FinishIntro();
  Wait(1.0);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"Sandbags_Start"}));
  EXPECT_EQ(factory->made.size(), 2u);

  // The next mission of the region, in a new mission scene: no intro.
  LeaveMission();
  StartMission(2);
  // The HUD survives LeaveMission() with its record, so a count still at one means that mission 2
  // asked for no intro.
  EXPECT_EQ(hud->intros.size(), 1u);
  // With no intro to wait for, a single frame is enough for the player to be sent to cover.
  world.Frame();
  EXPECT_EQ(player->covers, (std::vector<std::string>{"Sandbags_Start_W"}));
  // One sound per mission: the second one plays although no intro does.
  EXPECT_EQ(audio->sfx.size(), 2u);
}

TEST_F(GameManagerTest, AnIntroNeverShownIsNotUsedUp) {
  // Asked for, but the scene is left before the HUD shows it.
  StartMission(1);
  EXPECT_EQ(hud->intros, (std::vector<std::string>{"Intro_1"}));
  LeaveMission();
  EXPECT_EQ(PlayerPrefs::GetInt("SHOW_INTRO_1"), 0);

  // Without a HUD nothing can show it: the wave starts and the intro waits.
  world.Destroy(*hud);
  world.Frame();
  // The fixture's pointer is cleared because the object behind it has been destroyed.
  hud = nullptr;
  StartMission(1);
  world.Frame();
  EXPECT_EQ(player->covers, (std::vector<std::string>{"Sandbags_Start"}));
  EXPECT_EQ(PlayerPrefs::GetInt("SHOW_INTRO_1"), 0);

  // With a HUD again, the next mission of the region still opens with it.
  LeaveMission();
  // A new FakeHud begins with an empty record, so the single intro expected below can only come
  // from mission 2.
  hud = &world.CreateObject("Hud").AddComponent<FakeHud>();
  StartMission(2);
  EXPECT_EQ(hud->intros, (std::vector<std::string>{"Intro_1"}));
}

// The offer passes through three stages here: it is shown and blocks the wave, it is accepted, and
// it is forgotten. The last part checks that owning the weapon prevents the offer altogether.
TEST_F(GameManagerTest, TrialWeaponIsOfferedOnlyWhenNotOwned) {
  // The intro is marked as seen so that only the weapon offer can hold the wave back.
  PlayerPrefs::SetInt("SHOW_INTRO_1", 1);
  GameManager& gm = StartMission(1, 0, false);
  // This has to come after StartMission(), which fills levelData, and before SceneLoaded(), which
  // makes the offer. The key 2_2 leads to the Sniper weapon with index 2, and the value 1
  // reappears after the slash in the HUD's record.
  gm.levelData.TryWeapon = KeyValue("2_2", "1");
  SceneLoaded();
  const WeaponInGameData* rifle = data->GetWeaponIngameData(WeaponType::Sniper, 2);
  ASSERT_NE(rifle, nullptr);
  EXPECT_EQ(hud->trials, (std::vector<std::string>{rifle->ID + "/1"}));
  WeaponInGameData offered;
  // Starting at -1 shows that IsTryWeapon() really wrote the index.
  std::int32_t index = -1;
  ASSERT_TRUE(gm.IsTryWeapon(offered, index));
  EXPECT_EQ(offered.ID, rifle->ID);
  EXPECT_EQ(index, 2);
  Wait(1.0);
  EXPECT_TRUE(player->covers.empty()) << "the wave waits for the player's answer";

  // The try button.
  level->StartWaveWithTryWeapon(offered.ID);
  world.Frame();
  // The order matters: the trial weapon is handed over before the player moves to the first cover.
  EXPECT_EQ(player->calls,
            (std::vector<std::string>{"Init", "Weapon:" + rifle->ID, "Move:Sandbags_Start"}));
  gm.DontTryWeapon();
  EXPECT_FALSE(gm.IsTryWeapon(offered, index));

  // Owned, it is not offered and the wave starts at once.
  data->GetWeaponIngameData(WeaponType::Sniper, 2)->isOwned = true;
  // The earlier offer is still in the record and would hide whether the next check adds one.
  hud->trials.clear();
  EXPECT_FALSE(gm.CheckShowTryWeapopPopUp());
  EXPECT_TRUE(hud->trials.empty());
  gm.levelData.TryWeapon = KeyValue("", "0");
  EXPECT_FALSE(gm.CheckShowTryWeapopPopUp());
}

// An advert that pays, or one that is never ready (the request is dropped).
class TrialAdverts : public engine::Component, public IRewardedAdverts {
  ENGINE_COMPONENT(TrialAdverts)
  bool pays = false;
  std::vector<std::string> asked;
  // The placement is recorded before the reward is decided, so an advert that does not pay still
  // counts as asked for. A paying one calls onReward inside this call, with no delay, and the last
  // callback is never used.
  void ShowRewarded(std::string_view placement, std::function<void()> onReward,
                    std::function<void()>) override {
    asked.emplace_back(placement);
    if (pays && onReward) onReward();
  }

 protected:
  // The component registers itself in the world's FightLinks when it is created, so adding it to
  // an object is enough for the panel's request to reach it.
  void OnCreate() override { FightLinks::Of(GetWorld()).adverts.Set(*this, *this); }
};

// Unlike the test above, which calls the level directly, this one presses the real panel's buttons
// and follows the answer through the advert to the wave.
TEST_F(GameManagerTest, TheTrialPanelsButtonsAnswerTheOfferAndStartTheWave) {
  struct Case {
    std::string name;
    bool advertPays;
    bool pressTry;  // else skip
    bool waveStarts;
    bool withTrialWeapon;
    bool panelStays;
  };
  const Case cases[] = {
      {"skip: the player's own weapons", false, false, true, false, false},
      {"try, the advert not ready: the offer stays open", false, true, false, false, true},
      {"try, the advert watched: the trial weapon", true, true, true, true, false},
  };
  // Counts the missions started so far. hud->trials is not cleared between cases and gains one
  // offer in each, so it must hold 1, 2 and then 3 entries.
  std::int32_t run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (run++ > 0) LeaveMission();
    // LeaveMission() leaves this list alone, and a weapon entry from an earlier case would make
    // the search for it below succeed wrongly.
    player->calls.clear();
    PlayerPrefs::SetInt("SHOW_INTRO_1", 1);
    GameManager& gm = StartMission(1, 0, false);
    gm.levelData.TryWeapon = KeyValue("2_2", "1");
    SceneLoaded();
    ASSERT_EQ(hud->trials.size(), static_cast<size_t>(run));
    const WeaponInGameData* rifle = data->GetWeaponIngameData(WeaponType::Sniper, 2);
    ASSERT_NE(rifle, nullptr);
    auto& adverts = world.CreateObject("Adverts").AddComponent<TrialAdverts>();
    adverts.pays = c.advertPays;
    // The panel the HUD shows, as the content makes it.
    engine::GameObject* panel = world.Service<engine::Templates>().Instantiate("UI/TryWeaponPanel");
    ASSERT_NE(panel, nullptr);
    auto* offer = panel->GetComponent<TryWeaponPanelControl>();
    ASSERT_NE(offer, nullptr);
    offer->SetUp(nullptr, *rifle, 1);
    world.Frame();
    engine::Button* button = (c.pressTry ? offer->tryBtn : offer->skipBtn).Get();
    ASSERT_NE(button, nullptr);
    button->onClick.Invoke();
    // The wave does not start within the button call itself, so some time must pass before the
    // covers are checked.
    Wait(0.5);
    EXPECT_EQ(!player->covers.empty(), c.waveStarts);
    const bool armed = std::find(player->calls.begin(), player->calls.end(),
                                 "Weapon:" + rifle->ID) != player->calls.end();
    EXPECT_EQ(armed, c.withTrialWeapon);
    EXPECT_EQ(panel->activeSelf(), c.panelStays);
    WeaponInGameData kept;
    std::int32_t index = -1;
    // Only skipping forgets the offer; a trial keeps it, the open offer too.
    EXPECT_EQ(gm.IsTryWeapon(kept, index), c.pressTry);
    // Skipping must not ask for an advert, while trying asks exactly once whether or not it pays.
    EXPECT_EQ(adverts.asked.size(), c.pressTry ? 1u : 0u);
    // The adverts and the panel are made by this test and are not covered by LeaveMission(), so
    // each case removes its own.
    world.Destroy(adverts.GetGameObject());
    world.Destroy(*panel);
  }
}

TEST_F(GameManagerTest, PlaysLevelOneThroughToTheWin) {
  PlayerPrefs::SetInt("SHOW_INTRO_1", 1);
  StartMission(1);
  EXPECT_EQ(level->GetNumberEnermy(), 9);
  // Each round gives enemies two seconds to appear and then kills them all. The limit of 20 rounds
  // turns a mission that gets stuck into a failed check instead of an endless loop.
  for (int round = 0; round < 20 && player->wins == 0; ++round) {
    Wait(2.0);
    KillAll();
  }
  EXPECT_EQ(player->wins, 1);
  EXPECT_EQ(hud->wins, 1);
  EXPECT_EQ(player->covers, (std::vector<std::string>{"Sandbags_Start", "ConcreteBlock_East_E",
                                                      "TankWreck_E", "BunkerRuin_W"}));
  // With two waves there is one step between them, so progress is reported once.
  EXPECT_EQ(hud->processing, (std::vector<int>{1}));
  // As many enemies were made as GetNumberEnermy() announced, so none was left out or made twice.
  EXPECT_EQ(factory->made.size(), 9u);
  EXPECT_EQ(analytics->events,
            (std::vector<std::string>{"ENTER_LEVEL_1_Difficulty_0", "COMPLETE_0_Difficulty_0_1",
                                      "COMPLETE_0_Difficulty_0_2"}));
}

// Each mission of the campaign, played by killing its enemies one at a time
// as they appear: the player is sent to every cover of it in order (a cover
// held over from the wave before counts once) and the mission is won.
struct CampaignCase {
  int mission;
  std::int32_t enemies;
  std::int32_t waves;
  size_t covers;  // distinct moves of the player
};

TEST_F(GameManagerTest, EveryMissionOfTheCampaignPlaysThroughToTheWin) {
  const CampaignCase cases[] = {
      {1, 9, 2, 4},  {2, 18, 3, 6}, {3, 20, 3, 3}, {4, 14, 3, 5}, {5, 11, 2, 4},
      {6, 18, 3, 6}, {7, 17, 3, 6}, {8, 18, 3, 6}, {9, 20, 3, 3}, {10, 22, 4, 6},
  };
  // Without these two flags missions 3 and 5 would load their training variants, and the numbers
  // in the table would not apply.
  PlayerPrefs::SetInt(GameConstain::MACHINEGUN_CONTROL_TUT, 1);
  PlayerPrefs::SetInt(GameConstain::SNIPER_CONTROL_TUT, 1);
  // Intros still unseen would hold back the first wave, as nothing here plays them out.
  for (int region = 1; region <= 2; ++region)
    PlayerPrefs::SetInt("SHOW_INTRO_" + std::to_string(region), 1);
  for (const CampaignCase& c : cases) {
    SCOPED_TRACE(c.mission);
    // Wins add up on the shared player, so each mission is measured against the count before it.
    const int winsBefore = player->wins;
    StartMission(c.mission);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetNumberEnermy(), c.enemies);
    EXPECT_EQ(hud->totalWave, c.waves);
    if (!hud->trials.empty()) {  // a trial weapon is offered first: skipped
      // The record is emptied so that the next mission does not appear to have an offer of its
      // own.
      hud->trials.clear();
      level->StartWave();
    }
    // At most one enemy dies per second, so 200 steps leave ample room even for the 22 enemies of
    // mission 10, and a stuck mission still ends.
    for (int step = 0; step < 200 && player->wins == winsBefore; ++step) {
      Wait(1.0);
      const std::vector<FakeEnemy*> alive = factory->Alive();
      if (!alive.empty()) alive.front()->Die(Level());
    }
    EXPECT_EQ(player->wins, winsBefore + 1);
    // This counts one mission only, because LeaveMission() empties the list. On failure the covers
    // are printed, which shows where the route differed.
    EXPECT_EQ(player->covers.size(), c.covers) << ::testing::PrintToString(player->covers);
    LeaveMission();
  }
}

TEST_F(GameManagerTest, TheTrainingMissionUsesItsOwnLevel) {
  StartMission(0, 0, false);
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->GetGameObject().GetName(), "Level_Tut_SMG");
  EXPECT_EQ(hud->totalWave, 2);
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"ENTER_LEVEL_0_Difficulty_0"}));
}

// A content folder of its own: the real tables, and only the level templates
// a test writes.
class GameManagerContentTest : public MissionTest {
 protected:
  // The tables are copied so that tests can write levels beside them without touching the real
  // content. The root is switched last, when the folder is complete.
  void SetUp() override {
    MissionTest::SetUp();
    std::filesystem::copy(DefaultContentRoot() / "Data", content.path() / "Data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(content.path() / "Level");
    engine::TextAssets::SetRoot(content.path());
  }
  // Writes the smallest level these tests need: a named object with a LevelControl and no waves of
  // its own.
  void WriteLevel(const std::string& name) {
    std::ofstream(content.path() / "Level" / (name + ".json"))
        << R"({ "name": ")" << name << R"(", "components": [ { "type": "LevelControl" } ] })";
  }
  testing_support::TempFolder content{"mf-level-content"};
};

TEST_F(GameManagerContentTest, TrainingVariantsFollowTheTrainingFlags) {
  // All four templates exist, so a wrong choice shows up as a wrong name and not as a failed load.
  for (const char* name : {"Level_Tut_MachineGun", "Level_3", "Level_Tut_Sniper", "Level_5"})
    WriteLevel(name);
  struct Case {
    int level;
    const char* pref;
    int value;
    const char* expected;
  };
  const Case cases[] = {
      {3, "MachineGun_Control_Tut", 0, "Level_Tut_MachineGun"},
      {3, "MachineGun_Control_Tut", 1, "Level_3"},
      {5, "Sniper_Control_Tut", 0, "Level_Tut_Sniper"},
      {5, "Sniper_Control_Tut", 1, "Level_5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // The flag is set before the mission starts because the template is chosen then. Flags stay
    // set from one case to the next.
    PlayerPrefs::SetInt(c.pref, c.value);
    StartMission(c.level, 0, false);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetGameObject().GetName(), c.expected);
  }
}

TEST_F(GameManagerContentTest, MissingLevelTemplateIsLoggedAndTheMissionDoesNotStart) {
  // The capture must exist before StartMission(), which is where the message is written.
  engine::LogCapture log;
  GameManager& gm = StartMission(9);
  EXPECT_TRUE(log.Contains("Không load được Level 9 từ Resource!"));
  EXPECT_EQ(log.Count("Không load được Level 9 từ Resource!"), 1);
  EXPECT_FALSE(gm.levelControl);
  EXPECT_FALSE(gm.goMap);
  // The scene counts as loaded here, as the third argument is left at its default, so time passing
  // could start a wave if anything had been built.
  Wait(2.0);
  EXPECT_TRUE(player->calls.empty());
  EXPECT_TRUE(hud->intros.empty());
  EXPECT_TRUE(audio->sfx.empty());
  EXPECT_TRUE(factory->made.empty());
  EXPECT_EQ(hud->totalWave, -1);
  EXPECT_TRUE(analytics->events.empty());
}

// The folder holds tables and one level but no map. The level must still be set up and the player
// initialised, with goMap left empty.
TEST_F(GameManagerContentTest, MissingMapStillPlacesThePlayer) {
  WriteLevel("Level_4");
  GameManager& gm = StartMission(4, 0, false);
  ASSERT_TRUE(gm.levelControl);
  EXPECT_FALSE(gm.goMap);
  EXPECT_EQ(player->calls, (std::vector<std::string>{"Init"}));
}

}  // namespace
}  // namespace game::level_test

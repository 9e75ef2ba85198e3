// The mission tab: the mission chosen at entry, the mission points and
// their locks, the region strip, the difficulty tabs at the edges of the
// unlock table, the bonus label against the received mark, the play button,
// the too-weak warning and the bar of balances.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiService.h"
#include "game/ui/map/ChallengingMissionPanelController.h"
#include "game/ui/map/DifficultyTab.h"
#include "game/ui/map/LocationTab.h"
#include "game/ui/map/LocationUIManager.h"
#include "game/ui/map/MenuPanelManager.h"
#include "game/ui/map/TopBarController.h"
#include "game/ui/map/WorldMapActions.h"

namespace game::level_test {
namespace {

// The three pointers below stay null until Open runs. A further Open overwrites them without
// destroying the earlier copies, so a test that opens in a loop destroys both objects and runs a
// frame at the end of each pass.
class WorldMapPanelTest : public WorldMapTest {
 protected:
  // The region view and the mission panel as the menu holds them, for a
  // player at `playerLevel` with these unlock records (missions from 1).
  void Open(int playerLevel, std::vector<std::pair<int, DifficultyData>> records = {}) {
    // The save is filled in before anything is spawned, because the mission, its locks and its
    // tabs are worked out from it as the panel opens.
    SetPlayerLevel(playerLevel);
    for (const auto& [mission, record] : records) data->SetUnlockDifficultyData(mission, record);
    locations = &Spawn("Locations");
    panelRoot = &Spawn("MissionPanel");
    world.Frames(3);
    panel = &Part<MenuPanelManager>(*panelRoot, "");
  }
  // A press of the button on `object`, as a touch delivers it.
  static void Press(engine::GameObject* object) {
    // A null object and an object without a button fail the same check. The assertion leaves Press
    // only, so the calling test carries on and may report further failures.
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    ASSERT_NE(button, nullptr);
    // This calls the listeners directly, so it does not test whether the button is shown or
    // locked.
    button->onClick.Invoke();
  }
  // The button rests at 580 while the region shown holds the chosen mission and at 250 otherwise,
  // and it glides between the two, so tests wait 0.6 seconds before reading a resting place.
  float PlayBtnY() { return panel->playBtnRectTrans->anchoredPosition().y; }
  // The regions shown, from 1.
  std::vector<int> ShownRegions() {
    std::vector<int> out;
    // Shown throws when an object is absent, so the template must hold all six regions, hidden
    // ones included.
    for (int r = 1; r <= 6; ++r)
      if (Shown(*locations, fmt::format("Region_{}", r))) out.push_back(r);
    return out;
  }
  std::vector<int> MarkedRegionTabs() {
    std::vector<int> out;
    for (const auto& tab : panel->locationTabs)
      if (tab->goSelect->activeSelf()) out.push_back(tab->region);
    return out;
  }
  // A list rather than a single number, so that no selected point, or two at once, shows up in the
  // comparison.
  std::vector<int> SelectedPoints(int region) {
    std::vector<int> out;
    auto& element = Part<LocationUIElement>(*locations, fmt::format("Region_{}", region));
    for (const auto& point : element.points)
      if (point->goSelect->activeSelf()) out.push_back(point->level);
    return out;
  }
  // Mission numbers run on from region to region: region 2 holds missions 7 to 13, so its first
  // point is Region_2/Point_7.
  LevelPointUIElement& Point(int region, int mission) {
    return Part<LevelPointUIElement>(*locations,
                                     fmt::format("Region_{}/Point_{}", region, mission));
  }
  // "L" locked, "S" selected, "-" open and not selected, per tab.
  std::string Tabs() {
    std::string out;
    for (const auto& tab : panel->difficultyTabs) {
      const bool locked = tab->goLock->activeSelf();
      EXPECT_EQ(tab->goBtn->activeSelf(), !locked) << "a tab shows its lock or its button";
      // A tab both locked and selected gives '!', which no expected string contains, so that mix
      // fails the caller's comparison.
      out += locked                        ? (tab->goSelect->activeSelf() ? '!' : 'L')
             : tab->goSelect->activeSelf() ? 'S'
                                           : '-';
    }
    return out;
  }
  // The bonus line: "received" or the label's text, and the icon's name.
  std::string Bonus() {
    const bool received = panel->goRewardReceived->activeSelf();
    const bool label = Shown(*panelRoot, "Bonus/Value");
    EXPECT_NE(received, label) << "the mark or the label, never both";
    // A missing sprite is reported as "none" instead of being dereferenced.
    const engine::Sprite* icon = panel->rewardIcon->sprite();
    return fmt::format("{} {}", received ? "received" : TextOf(*panelRoot, "Bonus/Value"),
                       icon ? icon->name : "none");
  }

  engine::GameObject* locations = nullptr;
  engine::GameObject* panelRoot = nullptr;
  MenuPanelManager* panel = nullptr;
};

TEST_F(WorldMapPanelTest, TheMenuOpensOnTheNewestMissionInItsRegion) {
  Open(10);
  EXPECT_EQ(data->levelSelect, 10);
  EXPECT_EQ(data->difficultySelect, 0);
  EXPECT_EQ(ShownRegions(), (std::vector<int>{2}));
  EXPECT_EQ(MarkedRegionTabs(), (std::vector<int>{2}));
  EXPECT_EQ(SelectedPoints(2), (std::vector<int>{10}));
  for (int mission = 7; mission <= 13; ++mission) {
    SCOPED_TRACE(mission);
    const bool open = mission <= 10;
    EXPECT_EQ(Point(2, mission).goBtn->activeSelf(), open);
    EXPECT_EQ(Point(2, mission).goLock->activeSelf(), !open);
  }
  Wait(0.6);
  EXPECT_FLOAT_EQ(PlayBtnY(), 580.0f);
  // The strip's position is the shown region over the six regions, here 2/6.
  EXPECT_NEAR(panel->scrollbar->value(), 2.0f / 6.0f, 1e-5f);
  // Region tabs are locked until the player reaches the region.
  EXPECT_FALSE(Shown(*panelRoot, "Strip/Viewport/Content/Tab_2/Lock"));
  // Region 3 begins at mission 14, which level 10 has not reached.
  EXPECT_TRUE(Shown(*panelRoot, "Strip/Viewport/Content/Tab_3/Lock"));
}

TEST_F(WorldMapPanelTest, PastTheLastMissionTheLastOneIsChosen) {
  // Level 41 is one past the last mission, so the choice has to stop at 40, which is in region 6.
  Open(41);
  EXPECT_EQ(data->levelSelect, 40);
  EXPECT_EQ(ShownRegions(), (std::vector<int>{6}));
  EXPECT_EQ(SelectedPoints(6), (std::vector<int>{40}));
}

TEST_F(WorldMapPanelTest, DifficultyTabsFollowTheUnlockTable) {
  struct Case {
    const char* name;
    int level;
    std::vector<std::pair<int, DifficultyData>> records;
    int difficulty;  // pressed after opening, -1 for none
    std::string tabs;
    std::string bonus;
  };
  // A record holds one number per difficulty: -1 locked, 0 open, 1 bonus received. With {1, 0, -1}
  // and difficulty 0 selected the tabs read "S-L" and the bonus reads as received; pressing
  // difficulty 1 gives "-SL" and its unclaimed bonus, "x6 Icon_Gold".
  const std::vector<Case> cases = {
      {"first mission, record made on demand", 1, {}, -1, "SLL", "x250 Icon_Cash"},
      {"difficulty 1 just opened",
       5,
       {{5, DifficultyData{{1, 0, -1}}}},
       -1,
       "S-L",
       "received Icon_Cash"},
      {"difficulty 1 chosen", 5, {{5, DifficultyData{{1, 0, -1}}}}, 1, "-SL", "x6 Icon_Gold"},
      {"last mission, all cleared",
       40,
       {{40, DifficultyData{{1, 1, 1}}}},
       2,
       "--S",
       "received Icon_Gold"},
      {"last mission, elite open",
       40,
       {{40, DifficultyData{{1, 1, 0}}}},
       2,
       "--S",
       "x35 Icon_Gold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records set or made on demand in the previous pass would otherwise carry over into this
    // case.
    data->GetGameData().unlockDifficultyData.clear();
    Open(c.level, c.records);
    if (c.difficulty >= 0) {
      Press(panel->difficultyTabs[static_cast<size_t>(c.difficulty)]->goBtn.Get());
      world.Frames(2);
      EXPECT_EQ(data->difficultySelect, c.difficulty);
    }
    EXPECT_EQ(Tabs(), c.tabs);
    EXPECT_EQ(Bonus(), c.bonus);
    world.Destroy(*locations);
    world.Destroy(*panelRoot);
    world.Frame();
  }
  // The first case's record was made on demand for mission 1 and nothing
  // else: locked above difficulty 0.
  data->GetGameData().unlockDifficultyData.clear();
  Open(1);
  // Comparing the whole vector also checks its length, so a record made for a second mission would
  // fail here.
  EXPECT_EQ(data->GetGameData().unlockDifficultyData,
            (std::vector<DifficultyData>{DifficultyData{{0, -1, -1}}}));
}

TEST_F(WorldMapPanelTest, ABonusOfCratesOnlyShowsItsFirstCrate) {
  Open(3);
  // Only the third list has an entry; its key becomes the icon's name and its value the number
  // after the "x".
  panel->levelData.difficultyBonus[0] = Pack{{}, {}, {KeyValue("LargeCrate", "2")}, {}};
  // The data was changed directly, so the button's part of the panel has to be set up again by
  // hand.
  panel->SetUpPlayBtn();
  world.Frames(2);
  EXPECT_EQ(Bonus(), "x2 Icon_LargeCrate");
  // An empty bonus changes nothing that is shown.
  panel->levelData.difficultyBonus[0] = Pack{};
  // This relies on the crate drawn just before: the old label and icon must still be standing
  // after the empty bonus.
  panel->SetUpPlayBtn();
  world.Frames(2);
  EXPECT_EQ(Bonus(), "x2 Icon_LargeCrate");
}

TEST_F(WorldMapPanelTest, PressingAnyPointChoosesItAtDifficultyZero) {
  Open(10, {{10, DifficultyData{{1, 0, -1}}}, {8, DifficultyData{{1, 1, 0}}}});
  Press(panel->difficultyTabs[1]->goBtn.Get());
  world.Frames(2);
  // Without difficulty 1 really chosen first, the check for 0 below would pass even if the press
  // did nothing.
  ASSERT_EQ(data->difficultySelect, 1);
  Press(Point(2, 10).goBtn.Get());  // the chosen one again
  world.Frames(2);
  EXPECT_EQ(data->levelSelect, 10);
  EXPECT_EQ(data->difficultySelect, 0);
  EXPECT_EQ(Tabs(), "S-L");
  Press(Point(2, 8).goBtn.Get());
  world.Frames(2);
  EXPECT_EQ(data->levelSelect, 8);
  EXPECT_EQ(data->difficultySelect, 0);
  EXPECT_EQ(SelectedPoints(2), (std::vector<int>{8}));
  // The tabs now follow mission 8's own record, {1, 1, 0}, in which the last difficulty is open
  // though not cleared.
  EXPECT_EQ(Tabs(), "S--");
  EXPECT_EQ(Bonus(), "received Icon_Cash");
}

TEST_F(WorldMapPanelTest, TheRegionStripShowsARegionWithoutChangingTheMission) {
  Open(10);
  Wait(0.6);
  // The button must have arrived at 580 first, or the midway reading below would not measure its
  // way down.
  ASSERT_FLOAT_EQ(PlayBtnY(), 580.0f);
  Press(&panel->locationTabs[0]->GetGameObject());
  // Checked with no frame in between: the press itself switches the region.
  EXPECT_EQ(ShownRegions(), (std::vector<int>{1}));
  EXPECT_EQ(MarkedRegionTabs(), (std::vector<int>{1}));
  EXPECT_EQ(data->levelSelect, 10);
  EXPECT_TRUE(SelectedPoints(1).empty());
  Wait(0.2);
  // A reading strictly between the two resting places shows that the button glides and does not
  // jump.
  const float midway = PlayBtnY();
  EXPECT_LT(midway, 580.0f);
  EXPECT_GT(midway, 250.0f);
  Wait(0.4);
  EXPECT_FLOAT_EQ(PlayBtnY(), 250.0f) << "no chosen mission in the region shown";
  EXPECT_NEAR(panel->scrollbar->value(), 1.0f / 6.0f, 1e-5f);
  // Choosing one there brings the button back.
  Press(Point(1, 3).goBtn.Get());
  world.Frames(2);
  EXPECT_EQ(data->levelSelect, 3);
  EXPECT_EQ(SelectedPoints(1), (std::vector<int>{3}));
  Wait(0.6);
  EXPECT_FLOAT_EQ(PlayBtnY(), 580.0f);
  // Back to region 2: mission 3 is not there.
  Press(&panel->locationTabs[1]->GetGameObject());
  Wait(0.6);
  EXPECT_EQ(ShownRegions(), (std::vector<int>{2}));
  EXPECT_TRUE(SelectedPoints(2).empty());
  EXPECT_FLOAT_EQ(PlayBtnY(), 250.0f);
}

TEST_F(WorldMapPanelTest, TheStripIsPaddedForTheScreensShape) {
  struct Case {
    int width, height, padding;
  };
  // The three paddings fit one sum: the screen's width scaled to a height of 1920, halved, less
  // 109. For 1080 x 2400 the width becomes 864, and 432 - 109 = 323.
  for (const Case& c : {Case{1080, 1920, 431}, Case{1440, 1920, 611}, Case{1080, 2400, 323}}) {
    SCOPED_TRACE(c.width);
    // The size is set before opening, since the padding is read from a freshly opened panel.
    world.Service<engine::UiService>().SetScreenSize(c.width, c.height);
    Open(3);
    EXPECT_EQ(panel->horizontalLocationGroup->padding.left, c.padding);
    world.Destroy(*locations);
    world.Destroy(*panelRoot);
    world.Frame();
  }
}

TEST_F(WorldMapPanelTest, ThePanelsButtonsReachTheMenu) {
  // The callbacks refer to these locals, so they must not be invoked once the test body has ended.
  int plays = 0, clicks = 0, armory = 0;
  WorldMapActions& actions = WorldMapActions::Of(world);
  actions.onPlayBtnClick = [&] { ++clicks; };
  actions.onPlay = [&] { ++plays; };
  actions.onSelectArmoryTab = [&] { ++armory; };
  Open(4);
  Press(panelRoot->FindChild("PlayBtn"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(plays, 0) << "the menu decides whether the mission starts";

  engine::GameObject& warning = Spawn("ChallengingMissionPanel");
  world.Frame();
  EXPECT_FALSE(warning.activeSelf()) << "hidden until the menu needs it";
  auto& controller = Part<ChallengingMissionPanelController>(warning, "");
  auto icon = world.Service<engine::SpriteAtlases>().FindSprite("Weapon_Icon/Icon_SMG_Kestrel");
  // A null icon would make the sprite comparison below meaningless, so the test stops here.
  ASSERT_NE(icon, nullptr);
  controller.SetUp(icon, 1250);
  world.Frame();
  EXPECT_TRUE(warning.activeSelf());
  EXPECT_EQ(TextOf(warning, "Card/Require"), "1250") << "a plain number";
  EXPECT_EQ(controller.weaponImg->sprite(), icon.get());
  Press(&controller.upgradeBtn->GetGameObject());
  EXPECT_EQ(armory, 1);
  EXPECT_EQ(plays, 0);
  EXPECT_FALSE(warning.activeSelf());
  // Either button hides the warning, so it is set up afresh before the other one is tried.
  controller.SetUp(icon, 1250);
  world.Frame();
  Press(&controller.startMissionBtn->GetGameObject());
  EXPECT_EQ(plays, 1);
  EXPECT_FALSE(warning.activeSelf());
}

TEST_F(WorldMapPanelTest, TheSettingButtonShowsTheSettingsPanel) {
  Open(4);
  engine::GameObject& settings = world.CreateObject("SettingPanel");
  settings.SetActive(false);
  // A bare, inactive object is enough here: the press only has to switch on whatever this field
  // points to.
  panel->goSettingPanel = &settings;
  Press(panelRoot->FindChild("SettingBtn"));
  EXPECT_TRUE(settings.activeSelf());
}

TEST_F(WorldMapPanelTest, TheTopBarShowsBalancesInThousands) {
  data->SetGold(1500);
  data->SetCash(1234567);
  data->SetMetal(12);
  engine::GameObject& bar = Spawn("TopBar");
  world.Frame();
  // Balances are grouped with dots even though the fixture's language is English.
  EXPECT_EQ(TextOf(bar, "Gold/Value"), "1.500");
  EXPECT_EQ(TextOf(bar, "Cash/Value"), "1.234.567");
  EXPECT_EQ(TextOf(bar, "Metal/Value"), "12");
  data->SetCash(900);
  EXPECT_EQ(TextOf(bar, "Cash/Value"), "1.234.567") << "refreshed only when asked";
  TopBarController::Instance()->UpdateText();
  EXPECT_EQ(TextOf(bar, "Cash/Value"), "900");
}

}  // namespace
}  // namespace game::level_test

// The menu's small components: level gates, the build and battle pass
// buttons, the info toggle and the tab look.

#include <gtest/gtest.h>

#include <string>

#include "MenuTestSupport.h"
#include "engine/ui/RectTransform.h"
#include "game/data/BattlePassHelper.h"
#include "game/ui/menu/LevelGates.h"
#include "game/ui/menu/MenuButtons.h"

namespace game::menu_test {
namespace {

class MainMenuComponentsTest : public MenuTest {
 protected:
  // The RectTransform goes on before the component, so a UI component finds it in place when it is
  // added. The world owns the object; the caller gets a plain reference.
  template <typename C>
  C& Make(const char* name) {
    engine::GameObject& o = world.CreateObject(name);
    o.AddComponent<engine::RectTransform>();
    return o.AddComponent<C>();
  }
  // On an object that is switched on once the test has set its fields, as
  // a scene would.
  template <typename C>
  C& MakeOff(const char* name) {
    C& c = Make<C>(name);
    c.GetGameObject().SetActive(false);
    return c;
  }
  engine::Text& Label(const char* name) { return Make<engine::Text>(name); }
};

TEST_F(MainMenuComponentsTest, LevelGatesOpenAtTheirLevelAndCountTheMissionsLeft) {
  struct Case {
    std::int32_t level;
    bool lockShown;
    bool featureShown;
  };
  // The gate requires level 8, so the cases sit below, exactly on and above it; 8 itself must
  // already count as open.
  for (const Case c : {Case{5, true, false}, Case{8, false, true}, Case{9, false, true}}) {
    // The level is written before the gates are made, and every pass makes new ones, so no gate
    // has to notice a level that changes under it.
    save->GetGameData().level = c.level;
    auto& lock = Make<AutoDeactiveWithLevel>("Lock");
    lock.levelRequire = 8;
    engine::Text& left = Label("Left");
    auto& leftText = left.GetGameObject().AddComponent<LocalizedArgumentText>();
    leftText.key = "missions_left";
    lock.localizeStringEvent = &leftText;
    auto& feature = Make<AutoUnlockWithLevel>("Feature");
    feature.levelRequire = 8;
    world.RunFor(0.3);
    EXPECT_EQ(lock.GetGameObject().activeSelf(), c.lockShown) << "level " << c.level;
    EXPECT_EQ(feature.GetGameObject().activeSelf(), c.featureShown) << "level " << c.level;
    // The count is checked just for the locked case: 8 required minus level 5 gives the 3 in the
    // text.
    if (c.lockShown) {
      EXPECT_EQ(left.text(), "Missions left to unlock: 3");
    }
  }
}

TEST_F(MainMenuComponentsTest, TheBuildButtonShowsTheStepAndABadgeOnceTheMetalCoversTheRest) {
  save->GetGameData().level = 7;
  BuildProcessInGameData& step = save->GetBuildProcessInGameData();
  // With 400 of 1000 paid, 600 is still due and the bar stands at 0.4. The save starts with 599
  // metal, so the single unit added later is what reaches the remainder and lights the badge.
  step.cost = 1000;
  step.process = 400;
  save->SetMetal(599);
  auto& build = MakeOff<BuildBtn>("BuildBtn");
  build.metalTxt = &Label("Metal");
  build.fillAmount = &Make<engine::Image>("Fill");
  build.goNotification = &Hidden("Badge");
  build.GetGameObject().SetActive(true);
  world.Frame();
  EXPECT_EQ(build.metalTxt->text(), "1000");
  EXPECT_FLOAT_EQ(build.fillAmount->fillAmount(), 0.4f);
  EXPECT_FALSE(build.goNotification->activeSelf());
  save->AddMetal(1);
  EXPECT_TRUE(build.goNotification->activeSelf());

  save->GetGameData().level = 6;
  // This second button is made active, with its pointers left unset, because it is expected to
  // switch itself off by the end of its first frame.
  auto& early = Make<BuildBtn>("EarlyBuildBtn");
  world.Frame();
  EXPECT_FALSE(early.GetGameObject().activeSelf()) << "no building before level 7";
}

TEST_F(MainMenuComponentsTest, TheBattlePassButtonShowsTheNextLevelAndItsExperience) {
  save->GetGameData().level = 8;
  BattlePassDataSave& pass = save->GetGameData().battlePassDataSave;
  pass.level = 0;
  const std::int32_t needed = BattlePassHelper::GetXPLevel(0).value_or(0);
  // The experience needed is a divisor further down, so a missing table entry, turned into 0
  // above, has to stop the test here.
  ASSERT_GT(needed, 0);
  pass.xp = needed / 2;
  pass.rewardFreeCanCollect = {0};
  auto& button = MakeOff<BattlePassBtn>("BattlePassBtn");
  button.levelTxt = &Label("Level");
  button.fillImg = &Make<engine::Image>("Fill");
  button.goNotification = &Hidden("Badge");
  button.GetGameObject().SetActive(true);
  world.Frame();
  // Below the top the label shows the level being worked towards, so a stored level of 0 reads 1.
  EXPECT_EQ(button.levelTxt->text(), "1");
  // Both the stored xp and the expected share use the same integer half, so an odd requirement
  // does not matter: 101 would give 50 / 101 on both sides.
  EXPECT_NEAR(button.fillImg->fillAmount(), static_cast<float>(needed / 2) / needed, 1e-5f);
  EXPECT_TRUE(button.goNotification->activeSelf());

  pass.level = BattlePassHelper::MaxLevel();
  pass.rewardFreeCanCollect.clear();
  // Switching the button off and on makes it read the save again. No frame runs before the checks,
  // so the refresh has to happen within SetActive(true).
  button.GetGameObject().SetActive(false);
  button.GetGameObject().SetActive(true);
  // At the top there is no next level: the label shows the maximum itself rather than one more,
  // and the bar is full.
  EXPECT_EQ(button.levelTxt->text(), std::to_string(BattlePassHelper::MaxLevel()));
  EXPECT_FLOAT_EQ(button.fillImg->fillAmount(), 1.0f);
  EXPECT_FALSE(button.goNotification->activeSelf());
}

TEST_F(MainMenuComponentsTest, TheInfoButtonTogglesItsContentAndGrowsItOnOpening) {
  auto& info = Make<InfoButton>("Info");
  info.goContent = &Hidden("Content");
  info.OnClickBtn();
  EXPECT_TRUE(info.goContent->activeSelf());
  // No frame has run since the click, so this catches the growth at its starting scale of 0; 0.3 s
  // later it must have reached full size. Closing is checked without any wait, as it has no
  // animation to finish.
  EXPECT_FLOAT_EQ(info.goContent->GetTransform().localScale().x, 0.0f);
  world.RunFor(0.3);
  EXPECT_FLOAT_EQ(info.goContent->GetTransform().localScale().x, 1.0f);
  info.OnClickBtn();
  EXPECT_FALSE(info.goContent->activeSelf());
}

TEST_F(MainMenuComponentsTest, ATabShowsItsSelectedLookUntilDeselected) {
  auto& tab = Make<TabUIItem>("Tab");
  tab.goSelect = &Hidden("Select");
  tab.OnClickBtn();
  EXPECT_TRUE(tab.isSelect);
  EXPECT_TRUE(tab.goSelect->activeSelf());
  tab.DeSelect();
  EXPECT_FALSE(tab.isSelect);
  EXPECT_FALSE(tab.goSelect->activeSelf());
}

}  // namespace
}  // namespace game::menu_test

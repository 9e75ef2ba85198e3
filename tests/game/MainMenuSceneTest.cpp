// The authored main menu scene: its tab bar switches panels, the soldier tab
// waits for level 11, and every label has a text in every language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/locale/Localization.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/Button.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/MainMenuUIManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/map/WorldMapActions.h"
#include "game/ui/results/LocalizedCaption.h"

namespace game::menu_test {
namespace {

class MainMenuSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldSettings settings;
    settings.dataFolder = data.path();
    PrepareWorld(world, std::move(settings));
    world.Service<engine::Localization>().Configure(GameLocalizationSettings());
    ISceneLoader::SetCurrent(world, &loader);
    world.CreateObject("Bus").AddComponent<MessageManager>();
    save = &world.CreateObject("DataController").AddComponent<DataController>();
    world.Frame();
    // The level is set before the scene loads, so the menu comes up at level 5 from the start. The
    // frame before it lets the new DataController run once before its data is touched.
    save->GetGameData().level = 5;
    // This goes through the engine's own loader, because the ISceneLoader set above is the fake
    // and would just note the request.
    ASSERT_TRUE(world.Service<engine::SceneLoader>().LoadScene("MainMenu"));
    world.RunFor(0.5);
    loader.requests.clear();  // the start-up's own
    menu = MainMenuUIManager::Instance();
    ASSERT_NE(menu, nullptr);
    // Tab() turns the enum value straight into an index without a range check, so the size is
    // settled here.
    ASSERT_EQ(menu->tabUIItem.size(), 4u);
  }
  TabUIItem& Tab(TabUIType tab) { return *menu->tabUIItem[static_cast<std::size_t>(tab)]; }
  void Press(TabUIType tab) {
    // Invoking the button's onClick rather than calling the tab directly also tests the wiring
    // authored in the scene.
    Tab(tab).GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    world.RunFor(0.5);
  }
  std::vector<LocalizedCaption*> Labels() {
    std::vector<LocalizedCaption*> out;
    engine::Scene& scene = world.GetActiveScene();
    for (int i = 0; i < scene.RootCount(); ++i)
      scene.GetRoot(i)->GetComponentsInChildren(out, true);
    return out;
  }

  // Members are destroyed in reverse order, so the temporary data folder outlives the world that
  // uses it.
  testing_support::TempFolder data{"mf-menu-scene"};
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  level_test::FakeSceneLoader loader;
  DataController* save = nullptr;
  MainMenuUIManager* menu = nullptr;
};

TEST_F(MainMenuSceneTest, TheTabBarSwitchesBetweenTheMissionPanelAndTheOtherTabs) {
  engine::GameObject& missionPanel = *menu->menuPanelManager.Get();
  EXPECT_TRUE(Tab(TabUIType::Mission).isSelect);
  EXPECT_TRUE(missionPanel.activeSelf());
  Press(TabUIType::Armory);
  EXPECT_TRUE(Tab(TabUIType::Armory).isSelect);
  EXPECT_TRUE(Tab(TabUIType::Armory).goSelect->activeSelf());
  EXPECT_FALSE(Tab(TabUIType::Mission).isSelect);
  EXPECT_FALSE(missionPanel.activeSelf());
  Press(TabUIType::Mission);
  EXPECT_TRUE(Tab(TabUIType::Mission).isSelect);
  EXPECT_FALSE(Tab(TabUIType::Armory).goSelect->activeSelf());
  EXPECT_TRUE(missionPanel.activeSelf());
}

TEST_F(MainMenuSceneTest, TheSoldierTabStaysLockedBeforeLevelElevenAndSaysWhy) {
  Press(TabUIType::Soldier);
  EXPECT_FALSE(Tab(TabUIType::Soldier).isSelect);
  // A refused press must leave the previous selection as it was. The message counts 11 - 5 = 6
  // missions, from the level set in SetUp.
  EXPECT_TRUE(Tab(TabUIType::Mission).isSelect);
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->notiControl);
  EXPECT_EQ(ui->notiControl->notiTxt->text(), "Missions left to unlock: 6");
}

TEST_F(MainMenuSceneTest, ATooWeakWeaponWarnsFirstAndTheMissionStartsFromTheWarning) {
  DataController& saved = *save;
  const LevelData* level = saved.GetLevelData(saved.levelSelect);
  ASSERT_NE(level, nullptr);
  WeaponInGameData* weapon = saved.GetCurrentWeaponInGameData(level->mainWeaponType);
  ASSERT_NE(weapon, nullptr);
  // One point below the requirement is the smallest shortfall that must trigger the warning.
  weapon->specification.damage = level->damageRequire - 1;
  WorldMapActions::Run(WorldMapActions::Of(world).onPlayBtnClick);
  world.RunFor(0.3);
  ChallengingMissionPanelController* warning = menu->challengingMissionPanelController.Get();
  ASSERT_NE(warning, nullptr);
  EXPECT_TRUE(warning->GetGameObject().activeSelf());
  EXPECT_EQ(warning->dameRequireTxt->text(), std::to_string(level->damageRequire));
  // The play button must not load anything while the warning is open; the request may appear only
  // once the warning's own start button is clicked.
  EXPECT_TRUE(loader.requests.empty());
  warning->OnClickStartMissionBtn();
  EXPECT_EQ(loader.requests, std::vector<std::string>{"GamePlay/Mission_loading/wait/scene"});
}

TEST_F(MainMenuSceneTest, EveryLabelHasATextInEveryLanguage) {
  LocalizationManager* texts = LocalizationManager::Instance();
  ASSERT_NE(texts, nullptr);
  const std::vector<LocalizedCaption*> labels = Labels();
  ASSERT_FALSE(labels.empty());
  for (int language = 0; language < 3; ++language) {
    texts->SetLanguege(language);
    // The switch of language gets time to finish before any text is asked for, so the answers do
    // not come from the previous language.
    world.RunFor(0.3);
    // The lookups are asynchronous, so they are all started first and a single wait serves the
    // whole batch, instead of a wait for each label.
    std::vector<std::pair<std::string, engine::LocalizedString>> answers;
    for (LocalizedCaption* l : labels)
      answers.emplace_back(l->key, texts->GetLocalizedText(l->key));
    world.RunFor(0.3);
    for (const auto& [key, answer] : answers) {
      // The assertion stops the test at an unfinished answer, before Result() is read; the key
      // names the label at fault.
      ASSERT_TRUE(answer.IsDone()) << key;
      EXPECT_TRUE(answer.Result() && !answer.Result()->empty())
          << key << " in language " << language;
    }
  }
}

}  // namespace
}  // namespace game::menu_test

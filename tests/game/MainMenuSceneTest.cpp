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
#include "game/ui/menu/MenuLocalizedText.h"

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
    save->GetGameData().level = 5;
    ASSERT_TRUE(world.Service<engine::SceneLoader>().LoadScene("MainMenu"));
    world.RunFor(0.5);
    menu = MainMenuUIManager::Instance();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->tabUIItem.size(), 4u);
  }
  TabUIItem& Tab(TabUIType tab) { return *menu->tabUIItem[static_cast<std::size_t>(tab)]; }
  void Press(TabUIType tab) {
    Tab(tab).GetGameObject().GetComponent<engine::Button>()->onClick.Invoke();
    world.RunFor(0.5);
  }
  std::vector<MenuLocalizedText*> Labels() {
    std::vector<MenuLocalizedText*> out;
    engine::Scene& scene = world.GetActiveScene();
    for (int i = 0; i < scene.RootCount(); ++i)
      scene.GetRoot(i)->GetComponentsInChildren(out, true);
    return out;
  }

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
  EXPECT_TRUE(Tab(TabUIType::Mission).isSelect);
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->notiControl);
  EXPECT_EQ(ui->notiControl->notiTxt->text(), "Missions left to unlock: 6");
}

TEST_F(MainMenuSceneTest, EveryLabelHasATextInEveryLanguage) {
  LocalizationManager* texts = LocalizationManager::Instance();
  ASSERT_NE(texts, nullptr);
  const std::vector<MenuLocalizedText*> labels = Labels();
  ASSERT_FALSE(labels.empty());
  for (int language = 0; language < 3; ++language) {
    texts->SetLanguege(language);
    world.RunFor(0.3);
    for (MenuLocalizedText* l : labels) {
      l->GetGameObject().GetComponent<engine::Text>()->SetText("");
      l->RefreshString();
    }
    world.RunFor(0.3);
    for (MenuLocalizedText* l : labels)
      EXPECT_FALSE(l->GetGameObject().GetComponent<engine::Text>()->text().empty())
          << l->key << " in language " << language;
  }
}

}  // namespace
}  // namespace game::menu_test

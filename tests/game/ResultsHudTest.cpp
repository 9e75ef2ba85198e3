// The mission HUD as authored: the win popup opens 3 s after the win and
// the revive offer 3.5 s after a death, both laid out and wired with the
// fail popup behind the revive offer, every caption a key that every
// language has.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/locale/Localization.h"
#include "game/ui/GamePlayUIManager.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/results/LocalizedCaption.h"
#include "game/ui/results/RevivePopUp.h"
#include "game/ui/results/WinPopUp.h"

namespace game::level_test {
namespace {

// Walks the whole tree below an object, hidden children included, since it never looks at the
// active state. The set folds captions that share a key into one.
void CollectCaptionKeys(const engine::GameObject& object, std::set<std::string>& keys) {
  if (const auto* caption = object.GetComponent<LocalizedCaption>()) keys.insert(caption->key);
  for (int i = 0; i < object.ChildCount(); ++i)
    if (const engine::GameObject* child = object.GetChild(i)) CollectCaptionKeys(*child, keys);
}

class ResultsHudTest : public MissionTest {
 protected:
  // Loads the authored HUD rather than building one, so the tests also cover its wiring. A fatal
  // failure here makes gtest skip the test body, which is why the bodies use hud and manager
  // without checking them.
  void SetUp() override {
    MissionTest::SetUp();
    hud = world.Service<engine::Templates>().Instantiate("UI/MissionHud");
    ASSERT_NE(hud, nullptr);
    manager = hud->GetComponent<GamePlayUIManager>();
    ASSERT_NE(manager, nullptr);
    world.Frame();
  }
  engine::GameObject* Popup(std::string_view name) const { return hud->FindChild(name); }

  engine::GameObject* hud = nullptr;
  GamePlayUIManager* manager = nullptr;
};

TEST_F(ResultsHudTest, TheWinPopupOpensThreeSecondsAfterTheWinAndPaysAsItOpens) {
  data->SetLevel(4);
  data->levelSelect = 4;
  // Remembered before the win to show that nothing is paid during the delay and that the payout
  // comes with the opening.
  const std::int32_t cash = data->Cash();
  WinPopUp* popup = Popup("WinPopUp")->GetComponent<WinPopUp>();
  ASSERT_NE(popup, nullptr);
  manager->OnWin();
  // 2.9 s and then 0.2 s more put the checks at 2.9 and 3.1 s, one on each side of the 3 s delay.
  Wait(2.9);
  EXPECT_FALSE(popup->GetGameObject().activeSelf());
  EXPECT_EQ(data->Cash(), cash);
  Wait(0.2);
  ASSERT_TRUE(popup->GetGameObject().activeSelf());
  EXPECT_TRUE(popup->IsPaid());
  EXPECT_GT(data->Cash(), cash);
  EXPECT_EQ(data->Level(), 5);

  // One slot for each step of the ten-level chest track, indexed 0 to 9.
  ASSERT_EQ(popup->processes.size(), 10u);
  for (const auto& slot : popup->processes) {
    ASSERT_NE(slot.Get(), nullptr);
    EXPECT_NE(slot->currentProcess.Get(), nullptr);
    EXPECT_NE(slot->doneProcess.Get(), nullptr);
  }
  // Goes over the addresses of the label references, so one loop can check that each was wired to
  // an object.
  for (const auto* label :
       {&popup->cashTxt, &popup->goldTxt, &popup->metalTxt, &popup->killProcessTxt,
        &popup->killRewardTxt, &popup->headShotsProcessTxt, &popup->headShotsRewardTxt,
        &popup->healthProcessTxt, &popup->healthRewardTxt, &popup->totalCashRewardTxt,
        &popup->totalMetalRewardTxt, &popup->rewardAdsTxt})
    EXPECT_NE(label->Get(), nullptr);
  ASSERT_NE(popup->arrownTrans.Get(), nullptr);
  EXPECT_EQ(popup->muti, 2) << "the arrow starts at an end";
  EXPECT_EQ(popup->goMissionHud.size(), 2u);

  // The player presses Continue on the screen.
  ASSERT_NE(popup->continueBtn.Get(), nullptr);
  // Invoked through the button and not by calling the method, which proves that the authored
  // button is connected to the popup.
  popup->continueBtn->onClick.Invoke();
  EXPECT_FALSE(popup->GetGameObject().activeSelf());
}

TEST_F(ResultsHudTest, TheReviveOfferOpensAfterADeathAndDecliningItLeadsBackToTheMenu) {
  RevivePopUp* popup = Popup("RevivePopUp")->GetComponent<RevivePopUp>();
  ASSERT_NE(popup, nullptr);
  manager->OnFail();
  // The checks fall at 3.4 and 3.6 s, around the 3.5 s delay.
  Wait(3.4);
  EXPECT_FALSE(popup->GetGameObject().activeSelf());
  Wait(0.2);
  ASSERT_TRUE(popup->GetGameObject().activeSelf());
  ASSERT_NE(popup->closeBtn.Get(), nullptr);
  EXPECT_NE(popup->freeAdsBtn.Get(), nullptr);
  popup->closeBtn->onClick.Invoke();
  EXPECT_FALSE(popup->GetGameObject().activeSelf());
  engine::GameObject* fail = Popup("FailPopUp");
  ASSERT_TRUE(fail->activeSelf());
  // The fail popup has only just been activated; this frame lets it start before its button is
  // pressed.
  world.Frame();
  data->SetKey(0);
  engine::GameObject* menuButton = fail->FindChild("MainMenuBtn");
  ASSERT_NE(menuButton, nullptr);
  menuButton->GetComponent<engine::Button>()->onClick.Invoke();
  // The same menu scene that the win chain requests at its end.
  EXPECT_EQ(loader.requests, (std::vector<std::string>{"MainMenu/Main_menu_loading/allow/scene"}));
}

TEST_F(ResultsHudTest, EveryCaptionOfTheResultScreensIsInEveryLanguage) {
  std::set<std::string> keys;
  CollectCaptionKeys(*Popup("WinPopUp"), keys);
  CollectCaptionKeys(*Popup("RevivePopUp"), keys);
  CollectCaptionKeys(*Popup("FailPopUp"), keys);
  // These panels are templates of their own and not children of the HUD, so they have to be
  // instantiated for their captions to be collected.
  for (const char* panel : {"UI/Results/RewardPanel", "UI/Results/CollectWeaponPanel"}) {
    engine::GameObject* object = world.Service<engine::Templates>().Instantiate(panel);
    ASSERT_NE(object, nullptr) << panel;
    CollectCaptionKeys(*object, keys);
  }
  // Guards against an empty walk: without any keys the loops below would pass without checking a
  // thing.
  EXPECT_GE(keys.size(), 10u);
  engine::Localization& texts = world.Service<engine::Localization>();
  texts.Configure(engine::LocalizationSettings{});
  // The tables are looked up only after a frame has passed since Configure.
  world.Frame();
  ASSERT_GE(texts.AvailableLocales().size(), 3u);
  for (const auto& locale : texts.AvailableLocales()) {
    const engine::StringTable* table = texts.GetTable(LocalizationManager::kTable, locale.code);
    ASSERT_NE(table, nullptr) << locale.code;
    for (const std::string& key : keys) {
      const std::string* text = table->Find(key);
      // Fatal, because the next line dereferences the text. The message names the language and the
      // key that lacks it.
      ASSERT_NE(text, nullptr) << locale.code << ": " << key;
      EXPECT_FALSE(text->empty()) << locale.code << ": " << key;
    }
  }
}

}  // namespace
}  // namespace game::level_test

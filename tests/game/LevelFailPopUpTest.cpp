// The fail popup's two ways out: the main menu (through the airdrop when
// three keys wait) and the same mission again.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "game/mission/FailPopUp.h"

namespace game::level_test {
namespace {

// The fake counts how often the airdrop panel is opened and keeps the close callback instead of
// running it, so a test decides when the panel closes. onClose is empty until OpenAirdropPanel
// runs, and calling an empty std::function throws.
class FakePopups : public engine::Component, public IPopupPresenter {
  ENGINE_COMPONENT(FakePopups)
  int airdrops = 0;
  std::function<void()> onClose;
  void OpenAirdropPanel(std::function<void()> close) override {
    ++airdrops;
    onClose = std::move(close);
  }

 protected:
  void OnCreate() override { MissionLinks::Of(GetWorld()).popups.Set(*this, *this); }
};

class FailPopUpTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    engine::GameObject& panel = world.CreateObject("FailPopUp");
    popup = &panel.AddComponent<FailPopUp>();
    popups = &panel.AddComponent<FakePopups>();
  }
  FailPopUp* popup = nullptr;
  FakePopups* popups = nullptr;
};

TEST_F(FailPopUpTest, MainMenuWithFewerThanThreeKeysGoesStraightBack) {
  data->SetKey(2);
  popup->OnClickMainMenuBtn();
  EXPECT_EQ(popups->airdrops, 0);
  // FakeSceneLoader joins each request as scene, key, "allow" or "wait" for allowDeactivation, and
  // "scene" or "startup" for currentAddressable. Comparing the whole vector also fails on a second
  // request.
  EXPECT_EQ(loader.requests, (std::vector<std::string>{"MainMenu/Main_menu_loading/allow/scene"}));
}

TEST_F(FailPopUpTest, MainMenuWithThreeKeysOpensTheAirdropFirst) {
  // Three is the lowest count that brings the airdrop; the test above covers two, the highest that
  // does not.
  data->SetKey(3);
  popup->OnClickMainMenuBtn();
  EXPECT_EQ(popups->airdrops, 1);
  EXPECT_TRUE(loader.requests.empty()) << "the menu waits until the airdrop panel closes";
  popups->onClose();
  EXPECT_EQ(loader.requests, (std::vector<std::string>{"MainMenu/Main_menu_loading/allow/scene"}));
}

TEST_F(FailPopUpTest, TryAgainReloadsTheMissionAndKeepsTheLoadingScreenForThePlayer) {
  popup->OnClickTryAgainBtn();
  // "wait" means allowDeactivation was false, where the main menu requests pass true.
  EXPECT_EQ(loader.requests, (std::vector<std::string>{"GamePlay/Mission_loading/wait/scene"}));
}

}  // namespace
}  // namespace game::level_test

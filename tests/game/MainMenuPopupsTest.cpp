// The popups that open by themselves on entering the main menu: which ones,
// in which order, each after the one before closes, and what a tutorial or a
// change of scene does to the rest.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"

namespace game::menu_test {
namespace {

using Screens = std::vector<std::string>;

// A test sets flags and save values first, then makes the menu, enters it and settles. Hiding the
// open screen with Close and settling again lets the queue move on, and Shown must then match the
// expected list exactly, which also proves that two popups never overlap at a checked point.
class MainMenuPopupsTest : public MenuTest {};

TEST_F(MainMenuPopupsTest, FirstMenuAtLevelFiveShowsTheDailyRewardThenTheOfferAndNoRating) {
  PlayerPrefs::SetInt(GameConstain::CLAIM_DAILY_REWARD, 0);
  PlayerPrefs::SetInt(GameConstain::ENDLESS_OFFER_PROCESS, 3);
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP, 0);
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_RATE_POPUP, 0);
  save->completedLevelsThisSession = 2;  // would ask for a rating on a return
  MakeMenu(5);
  Enter(true);
  Settle();
  EXPECT_EQ(Shown(), Screens{"DailyReward"});
  Close("DailyReward");
  Settle();
  EXPECT_EQ(Shown(), Screens{"oakhollow.endlessoffer"});
  Close("oakhollow.endlessoffer");
  Settle();
  EXPECT_EQ(Shown(), Screens{});
  // The flag still at 0 shows that the rating was not merely hidden: it was not marked as shown
  // either.
  EXPECT_EQ(PlayerPrefs::GetInt(GameConstain::AUTO_SHOW_RATE_POPUP), 0);
}

TEST_F(MainMenuPopupsTest, ReturningAtLevelFourOpensTheRatePopupAfterTheOthers) {
  PlayerPrefs::SetInt(GameConstain::CLAIM_DAILY_REWARD, 0);
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_RATE_POPUP, 0);
  // Unlike the level 12 test, this one leaves completedLevelsThisSession alone, and level 4 still
  // brings up the rating on a return.
  MakeMenu(4);
  Enter(false);
  Settle();
  EXPECT_EQ(Shown(), Screens{"DailyReward"});
  Close("DailyReward");
  Settle();
  EXPECT_EQ(Shown(), Screens{"RatePopUp"});
  EXPECT_EQ(PlayerPrefs::GetInt(GameConstain::AUTO_SHOW_RATE_POPUP), 1);
  Close("RatePopUp");
  Settle();
  EXPECT_EQ(Shown(), Screens{});
}

TEST_F(MainMenuPopupsTest, SeveralPopupsOnOneReturnOpenOneAfterAnother) {
  // The new-level mark is what puts the build panel at the head of the queue, before the daily
  // reward.
  save->SetIsNewLevel(true);
  save->completedLevelsThisSession = 2;
  PlayerPrefs::SetInt(GameConstain::CLAIM_DAILY_REWARD, 0);
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP, 0);
  MakeMenu(12);
  Enter(false);
  Settle();
  EXPECT_EQ(Shown(), Screens{"BuildPanel"});
  EXPECT_FALSE(menu->goMenu->activeSelf()) << "the build panel covers the menu";
  for (const char* next : {"DailyReward", "oakhollow.endlessoffer", "RatePopUp"}) {
    // Calling front() on an empty list is undefined, so an empty name stands in when nothing is
    // open; Close then reports the failure.
    const std::string open = Shown().empty() ? "" : Shown().front();
    Close(open);
    Settle();
    EXPECT_EQ(Shown(), Screens{next}) << "after closing " << open;
  }
  EXPECT_TRUE(menu->goMenu->activeSelf());
  Close("RatePopUp");
  Settle();
  EXPECT_EQ(Shown(), Screens{});
  // An empty screen could also mean a popup still waiting, so the queue itself is checked as well.
  EXPECT_EQ(menu->PendingPopups(), 0);
}

TEST_F(MainMenuPopupsTest, PopupsNotShownBeforeTheSceneChangesComeBackOnTheNextVisit) {
  save->SetIsNewLevel(true);
  PlayerPrefs::SetInt(GameConstain::CLAIM_DAILY_REWARD, 0);
  MakeMenu(12);
  Enter(false);
  Settle();
  ASSERT_EQ(Shown(), Screens{"BuildPanel"});
  // Off to a mission with the build panel still open.
  world.Destroy(menu->GetGameObject());
  // MakeMenu creates the build panel as a root object of its own, so destroying the menu does not
  // remove it. Left open, it would still be listed by Shown on the second visit.
  world.Destroy(*menu->buildPanelController.Get());
  world.Frame();
  // Without this the build panel would head the queue again and hide what the test looks for: the
  // daily reward carried over from the first visit.
  save->SetIsNewLevel(false);
  MakeMenu(12);
  Enter(false);
  Settle();
  EXPECT_EQ(Shown(), Screens{"DailyReward"});
}

TEST_F(MainMenuPopupsTest, TheStoreTutorialAtLevelNineEndsTheQueueForThisVisit) {
  PlayerPrefs::SetInt(GameConstain::STORE_TUT, 0);
  PlayerPrefs::SetInt(GameConstain::CLAIM_DAILY_REWARD, 0);
  MakeMenu(9);
  Enter(false);
  Settle();
  EXPECT_EQ(Shown(), Screens{"StoreTutorialCanvas"});
  EXPECT_EQ(PlayerPrefs::GetInt(GameConstain::STORE_TUT), 1);
  Close("StoreTutorialCanvas");
  Settle();
  EXPECT_EQ(Shown(), Screens{}) << "the daily reward waits for the next visit";
}

TEST_F(MainMenuPopupsTest, TheEndlessOfferCountsAsMadeOnceQueuedEvenIfATutorialStopsTheQueue) {
  PlayerPrefs::SetInt(GameConstain::STORE_TUT, 0);
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP, 0);
  MakeMenu(9);
  Enter(false);
  Settle();
  ASSERT_EQ(Shown(), Screens{"StoreTutorialCanvas"});
  // The offer has not been on show at this point, yet its flag is already 1: it is set on
  // queueing, not on opening.
  EXPECT_EQ(PlayerPrefs::GetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP), 1);
  // The canvas is closed before the menu goes, so it cannot be mistaken for a popup of the second
  // visit.
  Close("StoreTutorialCanvas");
  world.Destroy(menu->GetGameObject());
  world.Frame();
  MakeMenu(9);
  Enter(false);
  Settle();
  EXPECT_EQ(Shown(), Screens{}) << "no second offer the same day";
}

TEST_F(MainMenuPopupsTest, AMissingScreenIsSkippedAndTheQueueGoesOn) {
  PlayerPrefs::SetInt(GameConstain::CLAIM_DAILY_REWARD, 0);
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP, 0);
  MakeMenu(6);
  // This has to come after MakeMenu, which fills in the working path, and before Enter, which
  // starts the queue.
  menu->goDailyRewardPopUp = "Menu/NoSuchPopup";
  Enter(false);
  Settle();
  EXPECT_EQ(Shown(), Screens{"oakhollow.endlessoffer"});
}

TEST_F(MainMenuPopupsTest, TheSoldierTabBeforeLevelElevenTellsHowManyMissionsAreLeft) {
  MakeMenu(7);
  menu->OnSelectSoldierTab();
  Settle();
  ASSERT_TRUE(ui->notiControl);
  // The soldier tab opens at level 11, so level 7 leaves 11 - 7 = 4 missions.
  EXPECT_EQ(ui->notiControl->notiTxt->text(), "Missions left to unlock: 4");
}

TEST_F(MainMenuPopupsTest, PlayLoadsTheMissionSceneWithItsCaption) {
  MakeMenu(3);
  menu->Play();
  // SetUp emptied the request list, so comparing the whole vector also proves that Play asked for
  // just one load.
  EXPECT_EQ(loader.requests, std::vector<std::string>{"GamePlay/Mission_loading/wait/scene"});
}

}  // namespace
}  // namespace game::menu_test

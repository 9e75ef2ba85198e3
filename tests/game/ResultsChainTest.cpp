// The win popup's reward chain, its advert multiplier, a chain cut short by
// the process ending, and the revive offer.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "game/mission/FightLinks.h"
#include "game/ui/GamePlayUIManager.h"
#include "game/ui/results/CollectWeaponPanel.h"
#include "game/ui/results/OwedCrates.h"
#include "game/ui/results/RevivePopUp.h"
#include "game/ui/results/RewardPanelController.h"
#include "game/ui/results/UnlockWeaponSeam.h"
#include "game/ui/results/WinPopUp.h"

namespace game::level_test {
namespace {

// The screen manager: records what it is asked to show. Crates close at once
// unless `holdCrates`, when the last one waits in `pendingClose`.
class FakeRewardScreens : public engine::Component,
                          public IRewardPresenter,
                          public IPopupPresenter {
  ENGINE_COMPONENT(FakeRewardScreens)

  std::vector<std::string> shown;
  bool holdCrates = false;
  std::function<void()> pendingClose;
  // The airdrop's close callback is parked here whatever holdCrates says, so a test has to invoke
  // it before the chain can go on.
  std::function<void()> pendingAirdrop;

  // Finishes inside the call, so a pack never holds up the chain.
  void GetPackReward(const Pack&, std::int32_t, std::function<void()> done) override {
    shown.push_back("Pack");
    if (done) done();
  }
  void OpenLootBox(std::string_view key, bool isTutorial, std::function<void()> onClose) override {
    // Recorded before onClose runs, because closing a crate can open the next one within the same
    // call. Recording afterwards would list the crates backwards. A tutorial crate reads
    // "Crate:SmallCrate:tutorial".
    shown.push_back("Crate:" + std::string(key) + (isTutorial ? ":tutorial" : ""));
    if (holdCrates) {
      // There is room for one waiting crate. A second one opened before CloseCrate would replace
      // this callback and the first could no longer be closed.
      pendingClose = std::move(onClose);
      return;
    }
    if (onClose) onClose();
  }
  void SpawmCashsEffect(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec2&,
                        std::int32_t amount) override {
    // The "Coins:" prefix is what ChainShown filters on, so the two must stay the same.
    shown.push_back("Coins:" + std::to_string(amount));
  }
  void SpawmMetalsEffect(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec2&,
                         std::int32_t) override {}
  void SendNoti(std::string_view, std::optional<std::int32_t>) override {}
  void OpenAirdropPanel(std::function<void()> onClose) override {
    shown.push_back("Airdrop");
    pendingAirdrop = std::move(onClose);
  }
  // Takes the callback out of pendingClose and empties the field before running it. Closing one
  // crate may open the next, which parks its own callback in the same field; clearing the field
  // after the call would lose that one. With nothing waiting, the call does nothing.
  void CloseCrate() {
    auto close = std::move(pendingClose);
    pendingClose = nullptr;
    if (close) close();
  }

 protected:
  // Registers this one object under both links of the world, so reward screens and popups end up
  // in the same `shown` list and their relative order can be checked.
  void OnCreate() override {
    MissionLinks::Of(GetWorld()).rewards.Set(*this, *this);
    MissionLinks::Of(GetWorld()).popups.Set(*this, *this);
  }
};

// Rewarded adverts that pay, or fail, as the test says.
class FakeAdverts : public engine::Component, public IRewardedAdverts {
  ENGINE_COMPONENT(FakeAdverts)
  bool pays = true;
  std::vector<std::string> placements;
  // Answers within the call and runs at most one of the two callbacks, so a test can check the
  // outcome on the line after the click without waiting for a frame.
  void ShowRewarded(std::string_view placement, std::function<void()> onReward,
                    std::function<void()> onFail) override {
    // Copied into a string, since the view may not outlive the call.
    placements.emplace_back(placement);
    if (pays && onReward) onReward();
    if (!pays && onFail) onFail();
  }

 protected:
  void OnCreate() override { FightLinks::Of(GetWorld()).adverts.Set(*this, *this); }
};

// Fixture for the win chain. The fakes write what they are shown into rewards->shown,
// CloseRewardPanels adds the real panels to the same list, and ChainShown reads it back as one
// sequence.
class ResultsChainTest : public MissionTest {
 protected:
  // The base SetUp runs first because the fakes are placed in its world. They are registered
  // before any popup exists, so a popup finds them from its first frame.
  void SetUp() override {
    MissionTest::SetUp();
    engine::GameObject& screens = world.CreateObject("Screens");
    rewards = &screens.AddComponent<FakeRewardScreens>();
    adverts = &screens.AddComponent<FakeAdverts>();
    panels = &world.CreateObject("Panels");
    // Stands in for the unlock screen: it records the weapon with its progress, for example
    // "Unlock:SG_Ironside:25-50", and completes at once so the chain moves on in the same call.
    SetUnlockWeaponOpener(
        world, [this](const UnlockWeaponRequest& request, std::function<void()> onComplete) {
          rewards->shown.push_back("Unlock:" + request.data.ID + ":" +
                                   std::to_string(request.currentProcess) + "-" +
                                   std::to_string(request.targetProcess));
          onComplete();
        });
  }

  // The results of a win at `level` (the player's Level) on `levelSelect`.
  WinPopUp& ShowResults(std::int32_t playerLevel, std::int32_t played,
                        std::int32_t difficulty = 0) {
    // The save's level and selection are set before the popup is made, because the payout is
    // worked out from them when the popup opens.
    data->SetLevel(playerLevel);
    data->levelSelect = played;
    data->difficultySelect = difficulty;
    engine::GameObject& object = world.CreateObject("WinPopUp");
    // Kept inactive while the component is added and wired, so that it does not start with
    // arrownTrans and panelParent still unset.
    object.SetActive(false);
    WinPopUp& popup = object.AddComponent<WinPopUp>();
    engine::GameObject& arrow = object.CreateChild("Arrow");
    auto& arrowRect = arrow.AddComponent<engine::RectTransform>();
    // An x of -330 lies in the outermost band, where AdvertMultiplier gives 2.
    arrowRect.SetAnchoredPosition({-330.0f, 0.0f});
    popup.arrownTrans = &arrowRect;
    popup.panelParent = panels;
    object.SetActive(true);
    // The first frame opens the popup in earnest: the payout, the chest-track slot and the arrow's
    // multiplier are ready for the caller after it.
    world.Frame();
    return popup;
  }
  // Everything shown after the results, the coins of the tally left out.
  std::vector<std::string> ChainShown() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the very start, so this is a plain
    // prefix test.
    for (const auto& s : rewards->shown)
      if (s.rfind("Coins:", 0) != 0) out.push_back(s);
    return out;
  }
  // Closes the reward panels on show, as the player would, one at a time;
  // how many were closed.
  int CloseRewardPanels() {
    int closed = 0;
    // The scan starts again from the first child after each close, because closing a panel
    // continues the chain and may add another panel to this parent. The loop ends once a whole
    // pass meets no active child, so it relies on closing to deactivate a panel.
    for (bool found = true; found;) {
      found = false;
      for (int i = 0; i < panels->ChildCount() && !found; ++i) {
        engine::GameObject* child = panels->GetChild(i);
        // Closed panels may remain as inactive children; skipping them keeps each from being
        // counted twice.
        if (!child || !child->activeSelf()) continue;
        if (auto* weapon = child->GetComponent<CollectWeaponPanel>()) {
          // Noted before the close, which may run the next step at once and add that step's entry.
          rewards->shown.push_back("Panel:Weapon");
          weapon->OnClickClose();
        }
        if (auto* list = child->GetComponent<RewardPanelController>()) {
          rewards->shown.push_back("Panel:Items:" + std::to_string(list->elements.size()));
          list->OnClickClose();
        }
        found = true;
        ++closed;
      }
    }
    return closed;
  }
  // Continues and lets the chain run: panels are closed as they come and
  // the pictures they wait for arrive.
  void ContinueAndWatch(WinPopUp& popup) {
    popup.OnClickContinueBtn();
    // Each pass closes what is open and then gives the next step a frame to appear. Six passes
    // bound the wait, so a chain that is held up, by a crate or the airdrop, simply stays where it
    // is.
    for (int frame = 0; frame < 6; ++frame) {
      CloseRewardPanels();
      world.Frame();
    }
  }
  GameDataSave OnDisk() const {
    // Goes through the file rather than the record in memory, so it proves that a change was
    // written. A failed read is reported and replaced by a default record, which lets the test
    // finish without touching an empty optional.
    auto read = GameDataJson::Read(SaveFileStore::ReadText(data->DataPath()).value_or(""));
    EXPECT_TRUE(read.data.has_value()) << read.error;
    return read.data.value_or(GameDataSave{});
  }
  // The process ended and started again: the record is what the disk holds.
  void Restart() { data->LoadLocalData(); }

  FakeRewardScreens* rewards = nullptr;
  FakeAdverts* adverts = nullptr;
  engine::GameObject* panels = nullptr;
};

TEST_F(ResultsChainTest, TheTenthLevelsFirstWinOpensTheChestTrackCrateBeforeTheLevelsCrates) {
  // No keys are held, which keeps the airdrop out of this sequence.
  data->SetKey(0);
  WinPopUp& popup = ShowResults(10, 10);
  // Slots count from zero, so level 10 is the tenth and last, slot 9.
  EXPECT_EQ(popup.currentRewardProcess, 9);
  ContinueAndWatch(popup);
  EXPECT_FALSE(popup.GetGameObject().activeSelf());
  EXPECT_EQ(ChainShown(), (std::vector<std::string>{"Panel:Items:2", "Unlock:SG_Ironside:25-50",
                                                    "Crate:MediumCrate", "Crate:SmallCrate"}))
      << "the bonus, the unlock progress, the chest track, the level's crate";
  // The menu is requested once, after the whole chain has run.
  EXPECT_EQ(loader.requests, (std::vector<std::string>{"MainMenu/Main_menu_loading/allow/scene"}));
}

TEST_F(ResultsChainTest, ThreeKeysOpenTheAirdropAndTheChainWaitsForIt) {
  data->SetKey(3);
  WinPopUp& popup = ShowResults(10, 10);
  ContinueAndWatch(popup);
  EXPECT_EQ(ChainShown().back(), "Airdrop");
  // The scene must not change while the airdrop is still open.
  EXPECT_TRUE(loader.requests.empty());
  // Plays the player closing the airdrop. The rest of the chain runs inside this call, so no frame
  // is needed before the checks.
  rewards->pendingAirdrop();
  EXPECT_EQ(ChainShown().back(), "Crate:SmallCrate");
  EXPECT_EQ(loader.requests.size(), 1u);
}

// Winning level 2 raises the player to level 3, which is the 25 to 50 step of the first unlock
// entry.
TEST_F(ResultsChainTest, TheSecondLevelsFirstWinGivesTheTutorialCrateInsteadOfTheLevels) {
  data->SetKey(0);
  WinPopUp& popup = ShowResults(2, 2);
  ContinueAndWatch(popup);
  EXPECT_EQ(ChainShown(),
            (std::vector<std::string>{"Panel:Weapon", "Panel:Items:2", "Unlock:SMG_Brenner:25-50",
                                      "Crate:SmallCrate:tutorial"}))
      << "the bonus's new weapon and items, and the tutorial crate instead of the level's";
  EXPECT_EQ(loader.requests.size(), 1u);
  EXPECT_EQ(data->Level(), 3);
}

TEST_F(ResultsChainTest, AReplayedLevelShowsNoBonusAndTheSameUnlockStepAsTheLastWin) {
  data->SetKey(0);
  // Mission 5 is marked as already won on its lowest difficulty: 1 is won, 0 is open and -1 is not
  // yet open. That is what removes the first-clear bonus.
  data->SetUnlockDifficultyData(5, DifficultyData{{1, 0, -1}});
  // The player is at level 8 and plays mission 5, so the level stays 8 and the unlock step is the
  // one for level 8, 50 to 75.
  WinPopUp& popup = ShowResults(8, 5);
  ContinueAndWatch(popup);
  EXPECT_EQ(ChainShown(), (std::vector<std::string>{"Unlock:MG_Hammer:50-75", "Crate:SmallCrate"}));
  EXPECT_EQ(data->Level(), 8);
}

TEST_F(ResultsChainTest, ContinueRunsTheChainOnce) {
  data->SetKey(0);
  WinPopUp& popup = ShowResults(10, 10);
  ContinueAndWatch(popup);
  // A second call after the chain has finished must add no entry and request no second scene.
  popup.Continue();
  world.Frame();
  EXPECT_EQ(ChainShown().size(), 4u);
  EXPECT_EQ(loader.requests.size(), 1u);
}

TEST_F(ResultsChainTest, AChainCutShortNeitherRepeatsNorLosesTheMissionsRewards) {
  data->SetKey(0);
  data->SetCash(500);
  // Writes the starting cash to disk, so the sum after the restart has a known base.
  data->SaveData();
  rewards->holdCrates = true;
  WinPopUp& popup = ShowResults(10, 10);
  const std::int32_t mission = popup.Payout().totalCash;
  // The first-clear bonus of mission 10 at difficulty 0. It is not part of totalCash, so it is
  // added separately.
  const std::int32_t bonus = 400;
  ContinueAndWatch(popup);
  ASSERT_EQ(ChainShown().back(), "Crate:MediumCrate");
  // The process is killed while the chest-track crate is on screen.
  Restart();
  // The cash was granted and saved when the popup opened, before any reward was shown, so stopping
  // the chain cannot take it back.
  EXPECT_EQ(data->Cash(), 500 + mission + bonus);
  EXPECT_EQ(data->Level(), 11);
  EXPECT_EQ(data->GetUnlockDifficultyData(10).difficultys[0], 1);
  // The medium crate was on screen but not closed, and a crate leaves the list when it is closed,
  // not when it is opened. Both are therefore still owed, in the order they were to open.
  EXPECT_EQ(
      data->GetGameData().unopenedRewardCrates,
      (std::vector<KeyValue>{OwedCrate("MediumCrate", false), OwedCrate("SmallCrate", false)}))
      << "neither crate was opened for good";

  // The next win pays only itself and opens what the last one still owed.
  rewards->holdCrates = false;
  rewards->shown.clear();
  loader.requests.clear();
  // Marks mission 11 as won, which drops its first-clear bonus from the sums. The level still
  // rises to 12, because the played level is the player's own.
  data->SetUnlockDifficultyData(11, DifficultyData{{1, 0, -1}});
  WinPopUp& next = ShowResults(11, 11);
  const std::int32_t second = next.Payout().totalCash;
  ContinueAndWatch(next);
  // Level 11 sits in slot 0 of the chest track and earns no track crate. One small crate belongs
  // to this win; the medium one and the other small one are the two still owed.
  EXPECT_EQ(ChainShown(), (std::vector<std::string>{"Unlock:SG_Ironside:50-75", "Crate:SmallCrate",
                                                    "Crate:MediumCrate", "Crate:SmallCrate"}));
  Restart();
  // The first mission's cash and bonus appear once each: opening the owed crates does not pay them
  // again.
  EXPECT_EQ(data->Cash(), 500 + mission + bonus + second);
  EXPECT_TRUE(data->GetGameData().unopenedRewardCrates.empty());
  EXPECT_EQ(data->Level(), 12);
}

TEST_F(ResultsChainTest, ACrateClosedIsSavedAsOpened) {
  data->SetKey(0);
  rewards->holdCrates = true;
  WinPopUp& popup = ShowResults(10, 10);
  ContinueAndWatch(popup);
  rewards->CloseCrate();  // the chest-track crate
  ASSERT_EQ(ChainShown().back(), "Crate:SmallCrate");
  // Read from disk while the second crate is still open, which shows that each close is saved by
  // itself and not at the end of the chain.
  EXPECT_EQ(OnDisk().unopenedRewardCrates, (std::vector<KeyValue>{OwedCrate("SmallCrate", false)}));
  rewards->CloseCrate();
  EXPECT_TRUE(OnDisk().unopenedRewardCrates.empty());
}

TEST_F(ResultsChainTest, TheAdvertPaysTheMultipliedCashOnceInItsOwnSave) {
  data->SetKey(0);
  data->SetCash(0);
  WinPopUp& popup = ShowResults(10, 10);
  const std::int32_t cash = popup.Payout().totalCash;
  // The mission's cash is already in here, and the advert adds its product on top. A tally of 200
  // with a multiplier of 2 adds 400, making 600 from the win.
  const std::int32_t afterGrant = data->Cash();
  // With a multiplier of 0 the sums below would agree even if nothing had been paid.
  ASSERT_GT(popup.muti, 0) << "the arrow's first frame sets the multiplier";
  const std::int32_t multiplier = popup.muti;
  const int writes = world.Service<SaveOutcome>().written;
  popup.OnClickRewardAdsBtn();
  EXPECT_EQ(data->Cash(), afterGrant + cash * multiplier);
  EXPECT_EQ(OnDisk().cash, afterGrant + cash * multiplier);
  // At least one more write, not exactly one, because the chain that follows closes crates and
  // saves as well.
  EXPECT_GE(world.Service<SaveOutcome>().written, writes + 1);
  EXPECT_FALSE(popup.GetGameObject().activeSelf()) << "the advert's reward continues";
  // A repeated reward callback must neither pay nor log again.
  popup.GetRewardAds();
  EXPECT_EQ(data->Cash(), afterGrant + cash * multiplier);
  EXPECT_EQ(std::count(analytics->events.begin(), analytics->events.end(), "REWARD_WIN_MULTIPLY"),
            1);
}

TEST_F(ResultsChainTest, AnAdvertThatDoesNotPayLeavesThePopupAsItWas) {
  adverts->pays = false;
  WinPopUp& popup = ShowResults(10, 10);
  // Taken after the popup has opened, so the mission's own payout is already included and any
  // change would come from the advert.
  const std::int32_t cash = data->Cash();
  popup.OnClickRewardAdsBtn();
  EXPECT_EQ(data->Cash(), cash);
  // The popup stays open and no scene is requested, so the player can still continue from it.
  EXPECT_TRUE(popup.GetGameObject().activeSelf());
  EXPECT_TRUE(loader.requests.empty());
}

TEST_F(ResultsChainTest, TheTallyCountsUpToWhatWasGranted) {
  WinPopUp& popup = ShowResults(10, 10);
  // One frame in, the shown number is still below the granted one; the count is a display and the
  // money is already in the save.
  EXPECT_LT(popup.totalCash, popup.Payout().totalCash) << "still counting";
  Wait(3.0);
  EXPECT_EQ(popup.totalCash, popup.Payout().totalCash);
  EXPECT_EQ(popup.totalMetal, popup.Payout().totalMetal);
  // The coin effect is given a tenth of the total, so a total of 200 is recorded as "Coins:20".
  EXPECT_NE(std::find(rewards->shown.begin(), rewards->shown.end(),
                      "Coins:" + std::to_string(popup.totalCash / 10)),
            rewards->shown.end());
}

// A player that records being revived.
class RevivablePlayer : public engine::Component, public IFightPlayer {
  ENGINE_COMPONENT(RevivablePlayer)
  int revives = 0;
  // Stays Dead even after Revive; the tests go by the `revives` count, not by the state.
  PlayerState CurrentState() const override { return PlayerState::Dead; }
  WeaponType CurrentWeaponType() const override { return WeaponType::SMG; }
  CoverType GetCoverType() const override { return CoverType{}; }
  CoverDirection GetCoverDirection() const override { return CoverDirection{}; }
  engine::Transform* GetHeadTargetTrans() override { return nullptr; }
  void OnSwap() override {}
  void OnGrenade() override {}
  void OnEndSwap() override {}
  void OnEndGrenade() override {}
  void GetHit() override {}
  void OnDead() override {}
  void Revive() override { ++revives; }
  void Recoil(WeaponType) override {}

 protected:
  void OnCreate() override { FightLinks::Of(GetWorld()).player.Set(*this, *this); }
};

// Adds a player and a small HUD to the chain fixture, whose FakeAdverts decides whether the offer
// is paid. The manager holds both popups, so declining one can lead to the other.
class ResultsReviveTest : public ResultsChainTest {
 protected:
  void SetUp() override {
    ResultsChainTest::SetUp();
    revivable = &world.CreateObject("Soldier").AddComponent<RevivablePlayer>();
    engine::GameObject& hudRoot = world.CreateObject("Hud");
    engine::GameObject& revive = hudRoot.CreateChild("RevivePopUp");
    engine::GameObject& fail = hudRoot.CreateChild("FailPopUp");
    manager = &hudRoot.AddComponent<GamePlayUIManager>();
    manager->goRevivePopUp = &revive;
    manager->goFailPopUp = &fail;
    popup = &revive.AddComponent<RevivePopUp>();
    popup->uiManager = manager;
    // Gives the wired components their first frame before a test clicks anything.
    world.Frame();
  }
  RevivablePlayer* revivable = nullptr;
  GamePlayUIManager* manager = nullptr;
  RevivePopUp* popup = nullptr;
};

TEST_F(ResultsReviveTest, APaidAdvertRevivesThePlayerAndClosesTheOffer) {
  popup->OnClickFreeAdsBtn();
  EXPECT_EQ(revivable->revives, 1);
  EXPECT_FALSE(popup->GetGameObject().activeSelf());
  EXPECT_FALSE(manager->goFailPopUp.Get()->activeSelf());
  // Comparing the whole list also shows that nothing else was logged and that the event came once.
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"REWARD_REVIVE"}));
}

TEST_F(ResultsReviveTest, AnAdvertThatDoesNotPayKeepsTheOffer) {
  adverts->pays = false;
  popup->OnClickFreeAdsBtn();
  // Without payment there is no revive, and the offer remains so that the player can try again or
  // decline.
  EXPECT_EQ(revivable->revives, 0);
  EXPECT_TRUE(popup->GetGameObject().activeSelf());
}

TEST_F(ResultsReviveTest, DecliningLeadsToTheFailPopup) {
  // Declining goes straight to the fail popup and involves no advert.
  popup->OnClickCloseBtn();
  EXPECT_FALSE(popup->GetGameObject().activeSelf());
  EXPECT_TRUE(manager->goFailPopUp.Get()->activeSelf());
  EXPECT_EQ(revivable->revives, 0);
}

}  // namespace
}  // namespace game::level_test

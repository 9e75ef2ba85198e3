#pragma once
// The results of a won mission. When it is first shown it works out what
// the mission pays and grants all of it with one save (MissionPayout.h);
// then it counts the cash up, flies the coins, fills the chest track and
// swings the advert multiplier arrow. Continue (or the advert's reward) hides
// it and walks the reward chain, one panel at a time, that presents what was
// granted: the difficulty bonus, the weapon unlock progress, the airdrop
// when three keys are held, the chest-track crate, the level's crates; then
// the main menu loads.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/results/MissionPayout.h"
#include "game/ui/results/RewardProcess.h"

namespace game {

class WinPopUp : public engine::Component {
  ENGINE_COMPONENT(WinPopUp)

  static constexpr std::string_view kCountSound = "MainReward";
  static constexpr std::string_view kMultiplierSound = "rank_pickup";
  static constexpr std::string_view kChestSound = "ChestProgress";
  static constexpr std::string_view kAdvertPlacement = "WinMultiply";
  static constexpr float kCountTime = 0.5f;
  static constexpr float kArrowTime = 1.5f;

  std::int32_t totalCash = 0;
  std::int32_t totalMetal = 0;
  std::int32_t muti = 0;
  std::int32_t currentRewardProcess = 0;
  std::vector<engine::Handle<RewardProcess>> processes;
  engine::Tween tween;
  engine::Handle<engine::Text> cashTxt;
  engine::Handle<engine::Text> goldTxt;
  engine::Handle<engine::Text> metalTxt;
  engine::Handle<engine::Text> killProcessTxt;
  engine::Handle<engine::Text> killRewardTxt;
  engine::Handle<engine::Text> headShotsProcessTxt;
  engine::Handle<engine::Text> headShotsRewardTxt;
  engine::Handle<engine::Text> healthProcessTxt;
  engine::Handle<engine::Text> healthRewardTxt;
  engine::Handle<engine::Text> totalCashRewardTxt;
  engine::Handle<engine::Text> totalMetalRewardTxt;
  engine::Handle<engine::Text> rewardAdsTxt;
  engine::Handle<engine::RectTransform> arrownTrans;
  engine::Handle<engine::RectTransform> cashSpawmTrans;
  engine::Handle<engine::RectTransform> cashAdsSpawmTrans;
  engine::Handle<engine::RectTransform> metalSpawmTrans;
  engine::Handle<engine::RectTransform> cashTargetTrans;
  engine::Handle<engine::RectTransform> metalTargetTrans;
  engine::Handle<engine::Button> rewardAdsBtn;
  engine::Handle<engine::Button> continueBtn;
  // Where the chain's reward panels are made, and the HUD parts hidden while
  // a crate opens.
  engine::Handle<engine::GameObject> panelParent;
  std::vector<engine::Handle<engine::GameObject>> goMissionHud;
  std::string rewardPanel = "UI/Results/RewardPanel";
  std::string collectWeaponPanel = "UI/Results/CollectWeaponPanel";

  template <typename F>
  static void Describe(F& f) {
    f.Add("processes", &WinPopUp::processes);
    f.Add("cashTxt", &WinPopUp::cashTxt);
    f.Add("goldTxt", &WinPopUp::goldTxt);
    f.Add("metalTxt", &WinPopUp::metalTxt);
    f.Add("killProcessTxt", &WinPopUp::killProcessTxt);
    f.Add("killRewardTxt", &WinPopUp::killRewardTxt);
    f.Add("headShotsProcessTxt", &WinPopUp::headShotsProcessTxt);
    f.Add("headShotsRewardTxt", &WinPopUp::headShotsRewardTxt);
    f.Add("healthProcessTxt", &WinPopUp::healthProcessTxt);
    f.Add("healthRewardTxt", &WinPopUp::healthRewardTxt);
    f.Add("totalCashRewardTxt", &WinPopUp::totalCashRewardTxt);
    f.Add("totalMetalRewardTxt", &WinPopUp::totalMetalRewardTxt);
    f.Add("rewardAdsTxt", &WinPopUp::rewardAdsTxt);
    f.Add("arrownTrans", &WinPopUp::arrownTrans);
    f.Add("cashSpawmTrans", &WinPopUp::cashSpawmTrans);
    f.Add("cashAdsSpawmTrans", &WinPopUp::cashAdsSpawmTrans);
    f.Add("metalSpawmTrans", &WinPopUp::metalSpawmTrans);
    f.Add("cashTargetTrans", &WinPopUp::cashTargetTrans);
    f.Add("metalTargetTrans", &WinPopUp::metalTargetTrans);
    f.Add("rewardAdsBtn", &WinPopUp::rewardAdsBtn);
    f.Add("continueBtn", &WinPopUp::continueBtn);
    f.Add("panelParent", &WinPopUp::panelParent);
    f.Add("goMissionHud", &WinPopUp::goMissionHud);
    f.Add("rewardPanel", &WinPopUp::rewardPanel);
    f.Add("collectWeaponPanel", &WinPopUp::collectWeaponPanel);
  }

  // What this screen granted (valid once it has been shown).
  const MissionPayout& Payout() const { return payout_; }
  bool IsPaid() const { return paid_; }

  void UpdateText();
  void UpdateRewardProcess();
  void OnClickContinueBtn() { Continue(); }
  void OnClickRewardAdsBtn();
  void GetRewardAds();
  // Runs once per screen: hides it and starts the chain.
  void Continue();

  void CheckDifficultyBonus();
  void CheckUnlockWeapon();
  void CheckKeyCrate();
  void CheckClaimProcessReward();
  void ClaimReward();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Open();
  engine::Routine CountCashTally();
  engine::Routine ChestTrack();
  // Counts from `from` to `to` over `duration` with the count's ease and
  // sound, handing each value to `onValue`.
  void CountUp(float from, float to, float duration, std::function<void(float)> onValue);
  void ShowBalances(std::int32_t cash, std::int32_t gold, std::int32_t metal);
  void CountBalancesToSaved(float delay);
  void StartArrow();
  void PlaySfx(std::string_view name);
  void SetHudShown(bool shown);
  void LoadMainMenu();
  // Shows the bonus pack: its weapons, then its crates, then its items.
  void PresentBonus(std::function<void()> onDone);
  void OpenCratesInTurn(std::vector<KeyValue> crates, std::function<void()> onDone);
  void OpenRemainingCrates(std::function<void()> onDone);

  MissionFacts facts_;
  MissionPayout payout_;
  bool paid_ = false;
  bool continued_ = false;
  bool advertPaid_ = false;
  bool listening_ = false;
  // The balances the screen shows, before they count up to the save's.
  std::int32_t shownCash_ = 0;
  std::int32_t shownMetal_ = 0;
  float arrowStartX_ = 0.0f;
};

}  // namespace game

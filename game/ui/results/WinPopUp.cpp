/*
 * Pays out a won mission when the screen first opens, counts the granted amounts up on the labels,
 * then leads through the reward panels to the main menu. Open plans and grants payout_, and the
 * later steps read it without planning again. Continue starts a chain from CheckDifficultyBonus to
 * LoadMainMenu in which each link passes straight on when it has nothing to show, or else from its
 * panel's callback. The flags paid_, advertPaid_ and continued_ keep the payout, the advert cash
 * and the chain to one run each. Callbacks hold handles, since the popup may be gone when they
 * run.
 */
#include "game/ui/results/WinPopUp.h"

#include <fmt/format.h>

#include <memory>
#include <utility>

#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConstain.h"
#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/results/CollectWeaponPanel.h"
#include "game/ui/results/OwedCrates.h"
#include "game/ui/results/PanelQueue.h"
#include "game/ui/results/RewardPanelController.h"
#include "game/ui/results/UnlockWeaponSeam.h"
#include "game/ui/results/WeaponIcon.h"

namespace game {
namespace {

// Keys the save must hold before the chain offers the airdrop panel: 3 opens it, 2 passes on.
constexpr std::int32_t kWinAirdropKeys = 3;
constexpr std::string_view kWinMultiplyEvent = "REWARD_WIN_MULTIPLY";

void SetWinLabel(const engine::Handle<engine::Text>& label, std::string_view text) {
  if (engine::Text* t = label.Get()) t->SetText(text);
}

std::string WinThousands(std::int32_t value) {
  return ToolHelper::FormatInt2(value);
}

// Gives the transform's position as the start or end point of a flying effect; an unset rect gives
// (0, 0).
glm::vec2 WinScreenPoint(const engine::Handle<engine::RectTransform>& rect) {
  const engine::RectTransform* r = rect.Get();
  return r ? glm::vec2(r->GetTransform().position()) : glm::vec2(0.0f);
}

glm::vec2 WinRectSize(const engine::Handle<engine::RectTransform>& rect) {
  const engine::RectTransform* r = rect.Get();
  return r ? r->sizeDelta() : glm::vec2(0.0f);
}

// A fact whose source is missing keeps the default from MissionFacts, so the payout can be planned
// without a game manager or a player.
MissionFacts GatherMissionFacts(engine::World& world, const DataController& data) {
  MissionFacts facts;
  facts.level = data.Level();
  facts.levelSelect = data.levelSelect;
  facts.difficulty = data.difficultySelect;
  if (const GameManager* game = GameManager::Instance()) {
    facts.headshots = game->headshot;
    if (const LevelControl* level = game->levelControl.Get())
      facts.enemies = level->GetNumberEnermy();
  }
  if (IFightPlayer* player = FightLinks::Of(world).player.Get())
    if (const PlayerHealth* health = player->GetPlayerHealth())
      facts.healthFraction = health->GetRateHealth();
  return facts;
}

}  // namespace

void WinPopUp::OnEnable() {
  // Enabling the popup again must not pay the mission twice. If Open found no data, paid_ is still
  // false and the next enabling tries again.
  if (!paid_) Open();
}

void WinPopUp::Open() {
  DataController* data = DataController::Instance();
  if (!data) return;
  paid_ = true;
  // The balances are read before the grant so that the labels can count up from the old ones: with
  // 500 in the save and 200 granted, the screen starts at 500 and ends at 700.
  shownCash_ = data->Cash();
  shownMetal_ = data->Metal();
  // The facts must also be gathered before the grant, which raises the level; the payout is
  // planned for the level just played.
  facts_ = GatherMissionFacts(GetWorld(), *data);
  payout_ = PlanMissionPayout(*data, facts_, GetWorld().GetRandom());
  GrantMissionPayout(*data, payout_, MissionLinks::Of(GetWorld()).analytics.Get());
  currentRewardProcess = payout_.chestSlot;

  if (!listening_) {
    listening_ = true;
    const engine::Handle<WinPopUp> self(this);
    if (engine::Button* button = continueBtn.Get())
      button->onClick.AddListener([self] {
        if (WinPopUp* popup = self.Get()) popup->OnClickContinueBtn();
      });
    if (engine::Button* button = rewardAdsBtn.Get())
      button->onClick.AddListener([self] {
        if (WinPopUp* popup = self.Get()) popup->OnClickRewardAdsBtn();
      });
  }
  UpdateText();
  UpdateRewardProcess();
  StartArrow();
}

void WinPopUp::PlaySfx(std::string_view name) {
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get()) audio->PlaySfx(name, 1.0f);
}

void WinPopUp::CountUp(float from, float to, float duration, std::function<void(float)> onValue) {
  PlaySfx(kCountSound);
  // The current value lives on the heap because the tween's getter and setter share it long after
  // this call has returned.
  auto value = std::make_shared<float>(from);
  // Shows the starting value at once, and has to come before onValue is moved into the setter
  // below.
  onValue(from);
  engine::To(
      GetWorld(), [value] { return *value; },
      [value, onValue = std::move(onValue)](float v) {
        *value = v;
        onValue(v);
      },
      to, duration)
      .SetEase(engine::Ease::OutSine)
      .SetTarget(static_cast<engine::Component&>(*this));
}

void WinPopUp::ShowBalances(std::int32_t cash, std::int32_t gold, std::int32_t metal) {
  SetWinLabel(cashTxt, WinThousands(cash));
  SetWinLabel(goldTxt, WinThousands(gold));
  SetWinLabel(metalTxt, WinThousands(metal));
}

void WinPopUp::UpdateText() {
  const DataController* data = DataController::Instance();
  // Cash and metal show their balances from before the grant and are counted up later; gold is not
  // animated and is read from the save directly.
  ShowBalances(shownCash_, data ? data->Gold() : 0, shownMetal_);
  StartRoutine(CountCashTally());
}

// Plays kills, headshots, health, total and metal in turn. The first three keep totalCash at the
// sum reached so far, which Update multiplies for the advert label. Nothing is granted here, so
// leaving the screen during the count costs the player nothing.
engine::Routine WinPopUp::CountCashTally() {
  // Each count runs while the pause after it is waited out.
  const CashTally tally = payout_.tally;
  const float enemies = tally.numberEnermy;
  const auto enemyCount = static_cast<std::int32_t>(enemies);
  co_await engine::WaitForSeconds(0.5f);

  CountUp(0.0f, enemies, kCountTime, [this, tally, enemies, enemyCount](float k) {
    const std::int32_t cash = ShareCash(tally.cashReward, k, enemies);
    // The cast drops the fraction, so a count standing at 7.9 of 12 reads 7/12.
    SetWinLabel(killProcessTxt, fmt::format("{0}/{1}", static_cast<std::int32_t>(k), enemyCount));
    SetWinLabel(killRewardTxt, WinThousands(cash));
    totalCash = cash;
  });
  co_await engine::WaitForSeconds(0.6f);

  std::int32_t headshotCash = 0;
  // Without headshots both the count and its pause are skipped, and headshotCash stays 0 for the
  // health sum below.
  if (facts_.headshots > 0) {
    const auto h = static_cast<float>(facts_.headshots);
    CountUp(0.0f, h, kCountTime, [this, tally, enemies, enemyCount](float value) {
      const std::int32_t cash = ShareCash(tally.cashReward, value, enemies);
      SetWinLabel(headShotsProcessTxt,
                  fmt::format("{0}/{1}", static_cast<std::int32_t>(value), enemyCount));
      SetWinLabel(headShotsRewardTxt, WinThousands(cash));
      // The kill cash is already counted, so the sum goes on from it: 100 for kills and 20 so far
      // for headshots make 120.
      totalCash = tally.cashReward + cash;
    });
    // Takes the final amount from the tally and not from the running count, whose last value is
    // not kept.
    headshotCash = tally.cashHeadshots;
    co_await engine::WaitForSeconds(0.6f);
  }

  const std::int32_t percent = HealthPercent(facts_.healthFraction);
  CountUp(0.0f, static_cast<float>(percent), kCountTime, [this, tally, headshotCash](float value) {
    // The per cent is cut to a whole number before the cash is worked out, so the two labels
    // change together.
    const auto p = static_cast<std::int32_t>(value);
    const std::int32_t cash = HealthCash(tally.cashReward, p);
    SetWinLabel(healthProcessTxt, fmt::format("{0}%", p));
    SetWinLabel(healthRewardTxt, WinThousands(cash));
    // Adds the finished parts to the running one: 20 for headshots, 30 so far for health and 100
    // for kills make 150.
    totalCash = headshotCash + cash + tally.cashReward;
  });
  co_await engine::WaitForSeconds(0.6f);

  // The planned total replaces the counted sum, so the label ends on the amount the payout holds.
  totalCash = payout_.totalCash;
  SetWinLabel(totalCashRewardTxt, WinThousands(totalCash));

  // Metal is counted only when the mission was played at level 6 or higher. The level from before
  // the grant decides, because the saved one has been raised by now.
  if (payout_.levelBefore >= 6) {
    totalMetal = payout_.totalMetal;
    CountUp(0.0f, static_cast<float>(totalMetal), kCountTime, [this](float value) {
      SetWinLabel(totalMetalRewardTxt, WinThousands(static_cast<std::int32_t>(value)));
    });
    co_await engine::WaitForSeconds(0.5f);
  }

  if (IRewardPresenter* rewards = MissionLinks::Of(GetWorld()).rewards.Get()) {
    // The effect is given a tenth of the amount, rounded down: 250 cash passes 25, and 9 passes 0.
    rewards->SpawmCashsEffect(WinScreenPoint(cashSpawmTrans), WinScreenPoint(cashTargetTrans),
                              WinRectSize(cashSpawmTrans), WinRectSize(cashTargetTrans),
                              totalCash / 10);
    if (totalMetal > 0)
      rewards->SpawmMetalsEffect(WinScreenPoint(metalSpawmTrans), WinScreenPoint(metalTargetTrans),
                                 WinRectSize(metalSpawmTrans), WinRectSize(metalTargetTrans),
                                 totalMetal / 10);
  }
  CountBalancesToSaved(1.0f);
}

// Moves the cash and metal labels from the balance last shown to the one in the save. It is called
// after the tally and again after the advert grant, in whichever order these happen.
void WinPopUp::CountBalancesToSaved(float delay) {
  const DataController* data = DataController::Instance();
  if (!data) return;
  const auto count = [this, delay](std::int32_t& shown, std::int32_t saved,
                                   engine::Handle<engine::Text> label) {
    const auto from = static_cast<float>(shown);
    // The new balance is noted at once, not when the tween ends, so that the next call starts from
    // this one's target. After 500 to 700, an advert worth 400 counts from 700 to 1100.
    shown = saved;
    auto value = std::make_shared<float>(from);
    engine::To(
        GetWorld(), [value] { return *value; },
        [value, label](float v) {
          *value = v;
          SetWinLabel(label, WinThousands(static_cast<std::int32_t>(v)));
        },
        static_cast<float>(saved), kCountTime)
        .SetDelay(delay)
        .SetEase(engine::Ease::OutSine)
        .SetTarget(static_cast<engine::Component&>(*this));
  };
  count(shownCash_, data->Cash(), cashTxt);
  count(shownMetal_, data->Metal(), metalTxt);
}

// Swings the arrow without end between its starting x and the mirrored one: from -300 to 300 and
// back. The layout must therefore place it off centre, or it would stand still.
void WinPopUp::StartArrow() {
  engine::RectTransform* arrow = arrownTrans.Get();
  if (!arrow) return;
  arrowStartX_ = arrow->anchoredPosition().x;
  tween = engine::TweenAnchorPosX(*arrow, -arrowStartX_, kArrowTime)
              .SetEase(engine::Ease::InOutCubic)
              .SetLoops(-1, engine::LoopType::Yoyo);
}

void WinPopUp::Update() {
  const engine::RectTransform* arrow = arrownTrans.Get();
  if (!arrow || !arrow->GetGameObject().activeInHierarchy()) return;
  const std::int32_t multiplier = AdvertMultiplier(arrow->anchoredPosition().x);
  // Sound and label follow only a change of multiplier; without this test the sound would start
  // again on each frame.
  if (multiplier == muti) return;
  muti = multiplier;
  PlaySfx(kMultiplierSound);
  // Uses the cash counted so far, so the label can show less than the advert will pay while the
  // tally is running.
  SetWinLabel(rewardAdsTxt, WinThousands(totalCash * muti));
}

void WinPopUp::UpdateRewardProcess() {
  const std::int32_t s = currentRewardProcess;
  // Marks the track as it stood before this win. With s = 4, slots 0 to 2 are done and slot 3 is
  // current; ChestTrack then marks slot 3 done and moves on to slot 4. With s = 0 nothing is
  // marked at first.
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(processes.size()); ++i)
    if (RewardProcess* slot = processes[static_cast<size_t>(i)].Get())
      slot->Show(i == s - 1, i < s - 1);
  StartRoutine(ChestTrack());
}

engine::Routine WinPopUp::ChestTrack() {
  co_await engine::WaitForSeconds(1.0f);
  const std::int32_t s = currentRewardProcess;
  const auto slotAt = [this](std::int32_t i) -> RewardProcess* {
    // Both ends occur: s = 0 has no previous slot, and s equal to the number of slots has no next
    // one, which ends the routine after the last slot is marked done.
    if (i < 0 || i >= static_cast<std::int32_t>(processes.size())) return nullptr;
    return processes[static_cast<size_t>(i)].Get();
  };
  if (RewardProcess* previous = slotAt(s - 1)) previous->Show(false, true);
  RewardProcess* slot = slotAt(s);
  if (!slot) co_return;
  engine::GameObject* marker = slot->currentProcess.Get();
  if (!marker) co_return;
  engine::RectTransform* rect = engine::RectTransform::Of(*marker);
  const engine::GameObject* done = slot->doneProcess.Get();
  const engine::RectTransform* doneRect = done ? engine::RectTransform::Of(*done) : nullptr;
  const glm::vec2 ownSize = rect ? rect->sizeDelta() : glm::vec2(0.0f);
  // The marker starts at the done marker's size and is tweened back to its own, which had to be
  // read before this line overwrites it.
  if (rect && doneRect) rect->SetSizeDelta(doneRect->sizeDelta());
  marker->SetActive(true);
  co_await engine::WaitForSeconds(0.01f);
  PlaySfx(kChestSound);
  if (rect) {
    engine::TweenSizeDelta(*rect, ownSize, 0.25f).SetEase(engine::Ease::OutBack);
    engine::PunchScale(rect->GetTransform(), glm::vec3(0.2f), 0.25f, 10, 1.0f);
  }
}

void WinPopUp::OnClickRewardAdsBtn() {
  if (advertPaid_ || continued_) return;
  IRewardedAdverts* adverts = FightLinks::Of(GetWorld()).adverts.Get();
  if (!adverts) return;
  adverts->ShowRewarded(kAdvertPlacement,
                        [self = engine::Handle<WinPopUp>(this)] {
                          if (WinPopUp* popup = self.Get()) popup->GetRewardAds();
                        },
                        {});
}

void WinPopUp::GetRewardAds() {
  DataController* data = DataController::Instance();
  // The click already tested the first two flags, but the advert ends later: the player may have
  // continued or been paid meanwhile, so they are tested again.
  if (advertPaid_ || continued_ || !paid_ || !data) return;
  advertPaid_ = true;
  tween.Pause();
  // Zero means that Update has not chosen a multiplier yet, so it is read from where the arrow
  // stopped.
  if (muti == 0)
    if (const engine::RectTransform* arrow = arrownTrans.Get())
      muti = AdvertMultiplier(arrow->anchoredPosition().x);
  // The multiplier applies to the mission's whole cash, even when the
  // advert paid before the count had finished.
  const std::int32_t cash = payout_.totalCash * muti;
  if (IRewardPresenter* rewards = MissionLinks::Of(GetWorld()).rewards.Get())
    rewards->SpawmCashsEffect(WinScreenPoint(cashAdsSpawmTrans), WinScreenPoint(cashTargetTrans),
                              WinRectSize(cashAdsSpawmTrans), WinRectSize(cashTargetTrans),
                              cash / 10);
  // Has to come before the balance count, which takes its target from the save. A total of 200 at
  // multiplier 3 grants 600.
  GrantAdvertCash(*data, cash);
  CountBalancesToSaved(1.0f);
  if (engine::Button* button = rewardAdsBtn.Get()) {
    button->interactable = false;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->SetAlpha(0.5f);
  }
  Continue();
  if (IAnalyticsSink* analytics = MissionLinks::Of(GetWorld()).analytics.Get())
    analytics->LogEvent(kWinMultiplyEvent);
}

void WinPopUp::Continue() {
  // GetRewardAds ends here as well, so the flag keeps the chain from starting twice; it also shuts
  // out an advert that pays after the player has continued.
  if (continued_ || !paid_) return;
  continued_ = true;
  // The level was raised, and everything else granted, when the screen
  // opened; from here on the chain only presents.
  GetGameObject().SetActive(false);
  CheckDifficultyBonus();
}

void WinPopUp::CheckDifficultyBonus() {
  if (!payout_.bonusDifficulty) {
    CheckUnlockWeapon();
    return;
  }
  PresentBonus([self = engine::Handle<WinPopUp>(this)] {
    if (WinPopUp* popup = self.Get()) popup->CheckUnlockWeapon();
  });
}

// Queues a panel for each bonus weapon, then the crates as one step, then the items as one list. A
// step that cannot show its panel calls next itself; otherwise the chain would stop there.
void WinPopUp::PresentBonus(std::function<void()> onDone) {
  std::vector<PanelStep> steps;
  const engine::Handle<WinPopUp> self(this);
  // Each step copies its entry, because it may run after the popup and its payout_ are gone.
  for (const KeyValue& entry : payout_.bonus.Weapons)
    steps.push_back([self, entry](std::function<void()> next) {
      WinPopUp* popup = self.Get();
      DataController* data = DataController::Instance();
      const auto ref = ParseWeaponRef(entry.Key);
      const WeaponInGameData* weapon =
          popup && data && ref ? data->GetWeaponIngameData(ref->weaponType, ref->index) : nullptr;
      CollectWeaponPanel* panel =
          weapon ? CollectWeaponPanel::Spawm(popup->GetWorld(), popup->collectWeaponPanel,
                                             popup->panelParent.Get(), *weapon)
                 : nullptr;
      if (!panel) {
        next();
        return;
      }
      panel->onClose = std::move(next);
    });
  if (!payout_.bonus.Crates.empty()) {
    std::vector<KeyValue> crates;
    for (const KeyValue& crate : payout_.bonus.Crates)
      crates.push_back(OwedCrate(crate.Key, false));
    // The crates run in a queue of their own inside this one, whose end calls the outer next.
    steps.push_back([self, crates](std::function<void()> next) {
      if (WinPopUp* popup = self.Get())
        popup->OpenCratesInTurn(crates, std::move(next));
      else
        next();
    });
  }
  if (!payout_.bonus.Items.empty())
    steps.push_back([self, items = payout_.bonus.Items](std::function<void()> next) {
      WinPopUp* popup = self.Get();
      RewardPanelController* panel =
          popup ? RewardPanelController::Spawm(popup->GetWorld(), popup->rewardPanel,
                                               popup->panelParent.Get(), items)
                : nullptr;
      if (!panel) {
        next();
        return;
      }
      panel->onClose = std::move(next);
    });
  RunInTurn(std::move(steps), std::move(onDone));
}

void WinPopUp::CheckUnlockWeapon() {
  if (!payout_.unlock) {
    CheckKeyCrate();
    return;
  }
  // Copied because the icon arrives later. A picture that failed to load comes as null and the
  // panel is opened all the same.
  const UnlockWeaponStep step = *payout_.unlock;
  LoadWeaponIcon(
      GetWorld(), step.weapon.ID,
      [self = engine::Handle<WinPopUp>(this), step](std::shared_ptr<const engine::Sprite> icon) {
        WinPopUp* popup = self.Get();
        if (!popup) return;
        UnlockWeaponRequest request;
        request.icon = std::move(icon);
        request.currentProcess = step.start;
        request.targetProcess = step.target;
        request.isFree = step.isFree;
        request.data = step.weapon;
        OpenUnlockWeaponPanel(popup->GetWorld(), request, [self] {
          if (WinPopUp* p = self.Get()) p->CheckKeyCrate();
        });
      });
}

void WinPopUp::CheckKeyCrate() {
  const DataController* data = DataController::Instance();
  IPopupPresenter* popups = MissionLinks::Of(GetWorld()).popups.Get();
  // The keys are read from the save at this moment and not from payout_, so keys kept from earlier
  // missions count too.
  if (!data || data->Key() < kWinAirdropKeys || !popups) {
    CheckClaimProcessReward();
    return;
  }
  popups->OpenAirdropPanel([self = engine::Handle<WinPopUp>(this)] {
    if (WinPopUp* popup = self.Get()) popup->CheckClaimProcessReward();
  });
}

void WinPopUp::CheckClaimProcessReward() {
  if (!payout_.chestTrackCrate) {
    ClaimReward();
    return;
  }
  OpenCratesInTurn({OwedCrate(kChestTrackCrate, false)}, [self = engine::Handle<WinPopUp>(this)] {
    if (WinPopUp* popup = self.Get()) popup->ClaimReward();
  });
}

void WinPopUp::ClaimReward() {
  const engine::Handle<WinPopUp> self(this);
  // After the tutorial crate the chain goes straight to the menu; other owed crates stay in the
  // save for a later results screen.
  if (payout_.tutorialCrate) {
    OpenCratesInTurn({OwedCrate(kTutorialCrate, true)}, [self] {
      if (WinPopUp* popup = self.Get()) popup->LoadMainMenu();
    });
    return;
  }
  std::vector<KeyValue> crates;
  for (const KeyValue& crate : payout_.levelCrates) crates.push_back(OwedCrate(crate.Key, false));
  OpenCratesInTurn(std::move(crates), [self] {
    WinPopUp* popup = self.Get();
    if (!popup) return;
    // The leftovers are looked up only after the level crates are done, so crates just opened are
    // no longer on the list.
    popup->OpenRemainingCrates([self] {
      if (WinPopUp* p = self.Get()) p->LoadMainMenu();
    });
  });
}

// Opens the crates one by one and takes each off the save as its turn comes. Two equal entries
// need two owed crates: if only one is owed, the second step finds none and moves on.
void WinPopUp::OpenCratesInTurn(std::vector<KeyValue> crates, std::function<void()> onDone) {
  std::vector<PanelStep> steps;
  const engine::Handle<WinPopUp> self(this);
  for (KeyValue& crate : crates)
    steps.push_back([self, crate = std::move(crate)](std::function<void()> next) {
      WinPopUp* popup = self.Get();
      // With the popup gone the crate is not opened and stays owed; next still runs, so the queue
      // reaches onDone.
      if (!popup) {
        next();
        return;
      }
      // The HUD stays out of the way while the crate opens.
      popup->SetHudShown(false);
      OpenOwedCrate(popup->GetWorld(), crate, [self, next = std::move(next)] {
        if (WinPopUp* p = self.Get()) p->SetHudShown(true);
        next();
      });
    });
  RunInTurn(std::move(steps), std::move(onDone));
}

void WinPopUp::OpenRemainingCrates(std::function<void()> onDone) {
  // Crates an earlier results screen paid but could not open (the process
  // ended first) are opened now, oldest first.
  const DataController* data = DataController::Instance();
  std::vector<KeyValue> owed;
  // Works on a copy, because opening a crate erases its entry from the saved list while the queue
  // is still running.
  if (data) owed = data->GetGameData().unopenedRewardCrates;
  OpenCratesInTurn(std::move(owed), std::move(onDone));
}

void WinPopUp::SetHudShown(bool shown) {
  for (const auto& part : goMissionHud)
    if (engine::GameObject* object = part.Get()) object->SetActive(shown);
}

// The last link of the chain; without a scene loader it does nothing.
void WinPopUp::LoadMainMenu() {
  if (ISceneLoader* loader = ISceneLoader::Of(&GetWorld()))
    loader->LoadScene(GameConstain::MainMenu, "Main_menu_loading", true, true);
}

}  // namespace game

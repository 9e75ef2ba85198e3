/*
 * Drives the fight's on-screen display: wave segments, the alarm bar, health, stock counts and
 * badges. While it exists, the menu is reachable through the mission and fight links, by which
 * other code calls it without knowing the class. Badges appear one at a time: ShowBadge shows or
 * queues one, and the HideBadge routine clears it and starts the next. The badge group's alpha is
 * the busy flag between the two, so it must be exactly 0 when no badge is up.
 */
#include "game/ui/GamePlayMenu.h"

#include <string>

#include "engine/resources/Templates.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/DataController.h"
#include "game/ui/GamePlayUIManager.h"

namespace game {
namespace {

constexpr std::string_view kBadgeSound = "badge_show";

// A count and the advert mark exclude each other: stock 3 shows "3" and hides the mark, while 0
// hides the label and shows the mark.
void ShowStock(engine::Text* label, engine::GameObject* advertMark, std::int32_t stock) {
  const bool inStock = stock > 0;
  if (label) {
    label->GetGameObject().SetActive(inStock);
    if (inStock) label->SetText(std::to_string(stock));
  }
  if (advertMark) advertMark->SetActive(!inStock);
}

}  // namespace

void GamePlayMenu::OnCreate() {
  MissionLinks::Of(GetWorld()).waveProgress.Set(*this, *this);
  FightLinks::Of(GetWorld()).hud.Set(*this, *this);
}

// Undoes both registrations of OnCreate; a link added there needs its clearing here, or it would
// outlive the menu.
void GamePlayMenu::OnDestroy() {
  MissionLinks::Of(GetWorld()).waveProgress.ClearIf(this);
  FightLinks::Of(GetWorld()).hud.ClearIf(this);
}

void GamePlayMenu::Init(std::int32_t totalWave) {
  // This must come before the first segment is lit, because it switches off the light of each
  // segment in use.
  ActiveSegment(totalWave);
  ShowProcessingInWave(0);
  UpdateGrenadeText();
  UpdateMedKitText();
}

void GamePlayMenu::ActiveSegment(std::int32_t wave) {
  for (size_t i = 0; i < segmentProcesses.size(); ++i) {
    SegmentProcess* slot = segmentProcesses[i].Get();
    if (!slot) continue;
    // With five slots and wave 3, slots 0 to 2 are shown unlit and slots 3 and 4 are hidden.
    const bool used = static_cast<std::int32_t>(i) < wave;
    if (engine::GameObject* root = slot->root.Get()) root->SetActive(used);
    if (engine::GameObject* lit = slot->processing.Get(); lit && used) lit->SetActive(false);
  }
}

void GamePlayMenu::ShowProcessingInWave(std::int32_t waveIndex) {
  // An index outside the slots is ignored, so a mission with more waves than segments does no harm
  // here.
  if (waveIndex < 0 || waveIndex >= static_cast<std::int32_t>(segmentProcesses.size())) return;
  if (SegmentProcess* slot = segmentProcesses[static_cast<size_t>(waveIndex)].Get())
    if (engine::GameObject* lit = slot->processing.Get()) lit->SetActive(true);
}

void GamePlayMenu::SetAlarm(bool isActive, float time, std::function<void()> onComplete) {
  engine::CanvasGroup* group = alarmCanvasGroup.Get();
  if (!group || !group->GetGameObject().activeInHierarchy()) return;
  if (!isActive) {
    alarmFade_.Kill();
    alarmFade_ = engine::TweenFade(*group, 0.0f, kAlarmFade);
    return;
  }
  // Both tweens are stopped so that a repeated alarm starts again at full alpha and an empty bar,
  // with no old fade pulling the alpha down.
  alarmFade_.Kill();
  alarmFill_.Kill();
  group->alpha = 1.0f;
  if (engine::GameObject* danger = goDanger.Get()) danger->SetActive(false);
  engine::Image* fill = alarmFillImg.Get();
  if (!fill) return;
  fill->SetFillAmount(0.0f);
  alarmFill_ = engine::TweenFillAmount(*fill, 1.0f, time)
                   .SetEase(engine::Ease::Linear)
                   .OnComplete([danger = goDanger, onComplete = std::move(onComplete)] {
                     // The caller's callback may be empty. It runs before the danger sign appears,
                     // and the sign is held by handle because it may be gone by then.
                     if (onComplete) onComplete();
                     if (engine::GameObject* d = danger.Get()) d->SetActive(true);
                   });
}

void GamePlayMenu::UpdateHealthText(std::int32_t health) {
  if (engine::Text* label = healthTxt.Get()) label->SetText(std::to_string(health));
  // The tutorial opens at the first health value at or below the threshold, and the stored flag
  // keeps it from opening again in later updates or sessions.
  if (health > kHealTutorialHealth || PlayerPrefs::GetInt(GameConstain::HEAL_TUT) != 0) return;
  if (IPlayerControls* controls = FightLinks::Of(GetWorld()).controls.Get())
    controls->SetAim(false);
  PlayerPrefs::SetInt(GameConstain::HEAL_TUT, 1);
  GetWorld().Service<engine::Templates>().Instantiate(kHealTutorial);
}

void GamePlayMenu::UpdateGrenadeText() {
  const DataController* data = DataController::Instance();
  ShowStock(grenadeTxt.Get(), goGrenadeAds.Get(), data ? data->Grenade() : 0);
}

void GamePlayMenu::UpdateMedKitText() {
  const DataController* data = DataController::Instance();
  ShowStock(medKitTxt.Get(), goMedKitAds.Get(), data ? data->MedKit() : 0);
}

engine::GameObject* GamePlayMenu::Badge(BadgeType type) const {
  engine::CanvasGroup* group = badgeCanvasGroup.Get();
  // The enum's number is used as the child index, so the children under the badge group must stand
  // in the order of BadgeType.
  return group ? group->GetGameObject().GetChild(static_cast<int>(type)) : nullptr;
}

void GamePlayMenu::ShowBadge(BadgeType type) {
  engine::CanvasGroup* group = badgeCanvasGroup.Get();
  if (!group) return;
  // Any alpha other than 0 counts as busy, including a fade in progress, so a badge asked for then
  // waits its turn.
  if (group->alpha != 0.0f) {
    queues.push_back(type);
    return;
  }
  group->alpha = 1.0f;
  if (engine::GameObject* badge = Badge(type)) badge->SetActive(true);
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get())
    audio->PlaySfx(kBadgeSound, 1.0f);
  StartRoutine(HideBadge(type));
}

engine::Routine GamePlayMenu::HideBadge(BadgeType type) {
  co_await engine::WaitForSeconds(kBadgeTime);
  // Fetched only after the wait, since the group may have been destroyed in the meantime.
  engine::CanvasGroup* group = badgeCanvasGroup.Get();
  if (!group) co_return;
  const engine::Tween fade = engine::TweenFade(*group, 0.0f, kBadgeFade);
  co_await engine::WaitForSeconds(kBadgeFade);
  // Routines run before tweens in a frame: finish the fade here, so that the
  // next badge finds the group clear instead of queueing behind nothing.
  fade.Kill(true);
  group->alpha = 0.0f;
  if (engine::GameObject* badge = Badge(type)) badge->SetActive(false);
  if (!queues.empty()) {
    const BadgeType next = queues.front();
    // The alpha is 0 by now, so this shows the badge at once and does not push it back onto the
    // queue. With two waiting, the first is shown and then erased, and the second stays for the
    // routine started here.
    ShowBadge(next);
    queues.erase(queues.begin());
  }
}

void GamePlayMenu::OnFail() {
  if (GamePlayUIManager* manager = uiManager.Get()) manager->OnFail();
}

}  // namespace game

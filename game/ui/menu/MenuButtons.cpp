/*
 * Drives the menu's side buttons: presses are wired in OnStart, and what the buttons show is
 * worked out from DataController. The battle pass button repaints on enable, while the build
 * button also repaints when a metal message arrives. Panels are opened through MainMenuUIManager,
 * except the info panel, which its button toggles itself.
 */
#include "game/ui/menu/MenuButtons.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/Button.h"
#include "game/data/BattlePassHelper.h"
#include "game/data/DataController.h"
#include "game/ui/MainMenuUIManager.h"
#include "game/ui/menu/LevelGates.h"

namespace game {
namespace {

template <typename C, typename F>
void ListenToOwnButton(C& component, F onPress) {
  // The listener keeps a handle instead of a raw pointer, so a press after the component is gone
  // does nothing. An object without a Button gets no listener.
  if (auto* button = component.GetGameObject().template GetComponent<engine::Button>())
    button->onClick.AddListener([self = engine::Handle<C>(&component), onPress] {
      if (C* c = self.Get()) onPress(*c);
    });
}

void ShowObject(const engine::Handle<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

// A reward waits to be claimed, or a mission of the day reached its count.
bool BattlePassHasSomethingToCollect(const BattlePassDataSave& pass) {
  if (!pass.rewardFreeCanCollect.empty() || !pass.rewardVipCanCollect.empty()) return true;
  for (const KeyValue& entry : pass.ListMission) {
    const BattlePassMissionsData* mission = BattlePassHelper::GetMissionById(entry.GetKeyToInt());
    // A mission id that is not found is passed over and cannot light the badge.
    if (mission && entry.GetValueToInt() >= mission->amount) return true;
  }
  return false;
}

}  // namespace

void BattlePassBtn::OnStart() {
  ListenToOwnButton(*this, [](BattlePassBtn& b) { b.OnClickBtn(); });
}

void BattlePassBtn::OnClickBtn() {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->OnShowBattlePassPanel();
}

void BattlePassBtn::OnEnable() {
  DataController* data = DataController::Instance();
  if (!data || data->Level() < kLevelRequire) {
    GetGameObject().SetActive(false);
    return;
  }
  const BattlePassDataSave& pass = data->GetGameData().battlePassDataSave;
  const std::int32_t top = BattlePassHelper::MaxLevel();
  float fill = 1.0f;
  std::int32_t shown = top;
  // The label names the level being worked towards: at level 3 with 50 of 200 experience it shows
  // 4 and the bar 0.25. At the top level it shows that level with a full bar.
  if (pass.level < top) {
    shown = pass.level + 1;
    const std::int32_t needed = BattlePassHelper::GetXPLevel(pass.level).value_or(0);
    // A missing or zero requirement counts as met, which also avoids dividing by zero.
    fill = needed > 0 ? static_cast<float>(pass.xp) / static_cast<float>(needed) : 1.0f;
  }
  if (engine::Image* bar = fillImg.Get()) bar->SetFillAmount(fill);
  if (engine::Text* label = levelTxt.Get()) label->SetText(std::to_string(shown));
  ShowObject(goNotification, BattlePassHasSomethingToCollect(pass));
}

void BuildBtn::OnStart() {
  ListenToOwnButton(*this, [](BuildBtn& b) { b.OnClickBtn(); });
  constexpr VellMessageType kMetal[] = {VellMessageType::OnMetalChange};
  // The local array is enough here, because Subscribe copies the kinds into its own list.
  subscription_.Subscribe(*this, kMetal);
}

void BuildBtn::OnDestroy() {
  subscription_.Unsubscribe();
}

void BuildBtn::Handle(const Message& message) {
  if (message.type == VellMessageType::OnMetalChange) Refresh();
}

void BuildBtn::OnClickBtn() {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->OnShowBuildPanel();
}

void BuildBtn::Refresh() {
  DataController* data = DataController::Instance();
  // Reached from both OnEnable and a metal message, so either one can hide the button below the
  // required level.
  if (!data || data->Level() < kLevelRequire) {
    GetGameObject().SetActive(false);
    return;
  }
  const BuildProcessInGameData& step = data->GetBuildProcessInGameData();
  if (engine::Text* label = metalTxt.Get()) label->SetText(std::to_string(step.cost));
  if (engine::Image* bar = fillAmount.Get())
    bar->SetFillAmount(
        step.cost > 0 ? static_cast<float>(step.process) / static_cast<float>(step.cost) : 0.0f);
  // The badge compares metal with what is still owed: at cost 100 with 40 paid, 60 metal lights
  // it, while the label still reads 100 and the bar 0.4.
  ShowObject(goNotification, data->Metal() >= step.cost - step.process);
}

void InfoButton::OnStart() {
  ListenToOwnButton(*this, [](InfoButton& b) { b.OnClickBtn(); });
}

void InfoButton::OnClickBtn() {
  engine::GameObject* content = goContent.Get();
  if (!content) return;
  const bool open = !content->activeSelf();
  content->SetActive(open);
  if (!open) return;
  engine::Transform& trans = content->GetTransform();
  // Scale goes back to zero on each opening, or a reopened panel would start at full size. OutBack
  // overshoots 1 slightly before settling; closing is immediate.
  trans.SetLocalScale(glm::vec3(0.0f));
  engine::TweenScale(trans, 1.0f, kOpenTime).SetEase(engine::Ease::OutBack);
}

}  // namespace game

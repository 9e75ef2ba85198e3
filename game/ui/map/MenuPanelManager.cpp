/*
 * Fills the mission tab from the player's progress and the chosen mission. OnStart wires the
 * buttons and picks a mission in DataController, then SetUp copies that mission's data into
 * levelData, marks its region and starts a routine that paints the bonus and the difficulty tabs.
 * The choice itself lives in levelSelect and difficultySelect, so both have to be written before
 * the setup steps read them. The play button's slide runs apart from this, on its own tween.
 */
#include "game/ui/map/MenuPanelManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConstain.h"
#include "game/data/DataController.h"
#include "game/ui/map/LocationUIManager.h"
#include "game/ui/map/MapWidgets.h"
#include "game/ui/map/WorldMapActions.h"

namespace game {
namespace {

// The list of states need not be as long as the row of tabs, so an index is checked here before it
// is read.
bool IsDifficultyIndex(std::span<const std::int32_t> difficultys, std::int32_t index) {
  return index >= 0 && index < static_cast<std::int32_t>(difficultys.size());
}

}  // namespace

void MenuPanelManager::OnStart() {
  const glm::vec2 screen = GetWorld().Service<engine::UiService>().screenSize();
  if (screen.y > 0.0f) {
    // On a 1080 by 1920 screen the aspect is 0.5625, so the padding is 0.5625 * 1920 * 0.5 - 109 =
    // 431.
    const float aspect = screen.x / screen.y;
    if (engine::HorizontalLayoutGroup* strip = horizontalLocationGroup.Get(); strip && aspect > 0)
      strip->padding.left = static_cast<int>(aspect * kStripReferenceHeight * 0.5f - kStripHalfTab);
  }
  if (playBtnRectTrans)
    worldmap::ConnectButton(&playBtnRectTrans->GetGameObject(), *this,
                            &MenuPanelManager::OnClickPlayBtn);
  if (engine::Button* button = settingBtn.Get())
    worldmap::ConnectButton(&button->GetGameObject(), *this, &MenuPanelManager::OnClickSettingBtn);
  // A level beyond the last mission is capped to it. This comes before SetUp, which looks the
  // mission up by levelSelect.
  if (DataController* data = DataController::Instance())
    data->levelSelect = std::min(data->Level(), GameConstain::MAXLEVEL);
  SetUp();
}

void MenuPanelManager::SetUp() {
  DataController* data = DataController::Instance();
  if (!data) return;
  const LevelData* chosen = data->GetLevelData(data->levelSelect);
  // Held as a copy because the play area routine reads it later; a level without data gives a
  // default LevelData.
  levelData = chosen ? *chosen : LevelData{};
  SetUpLocationTab(levelData.region);
  if (LocationUIManager* locations = LocationUIManager::Instance())
    locations->SelectLocation(levelData.region);
  // Reset before SetUpPlayBtn, whose routine takes the bonus and the marked tab from this
  // selection.
  data->difficultySelect = 0;
  SetUpPlayBtn();
}

void MenuPanelManager::SetUpLocationTab(std::int32_t currentLocation) {
  if (engine::Scrollbar* bar = scrollbar.Get(); bar && !locationTabs.empty()) {
    // The earlier scroll is stopped first, or two tweens would drive the same bar. With five tabs,
    // region 1 ends at 0.2 and region 5 at 1.0.
    stripTween_.Kill();
    const float end = static_cast<float>(currentLocation) / static_cast<float>(locationTabs.size());
    stripTween_ = engine::TweenValue(*bar, end, kStripTime).SetEase(engine::Ease::InOutSine);
  }
  // Tabs count from 0 and regions from 1, so region 3 marks the tab at index 2 and unmarks the
  // others.
  for (size_t i = 0; i < locationTabs.size(); ++i)
    if (LocationTab* tab = locationTabs[i].Get())
      tab->Select(currentLocation == static_cast<std::int32_t>(i) + 1);
}

void MenuPanelManager::SetUpPlayBtn() {
  // A run still waiting for the atlas is stopped, so that a single run paints the tabs.
  StopRoutine(playAreaRoutine_);
  playAreaRoutine_ = StartRoutine(SetUpPlayBtnRoutine());
}

engine::Routine MenuPanelManager::SetUpPlayBtnRoutine() {
  if (!spriteAtlas) {
    // Polled, not awaited through a capturing lambda.
    const auto load = GetWorld().Service<engine::SpriteAtlases>().LoadAsync(kRewardAtlas);
    while (!load.operation.IsDone()) co_await engine::NextFrame{};
    // After a failed load the atlas stays null: the bonus value is still shown, and the next run
    // tries the load again.
    if (load.operation.Succeeded()) spriteAtlas = load.atlas();
  }
  DataController* data = DataController::Instance();
  if (!data) co_return;
  // Read after the wait, so a choice made while the icons loaded is the one that gets painted.
  const DifficultyData difficulty = data->GetUnlockDifficultyData(data->levelSelect);
  const std::int32_t selected = data->difficultySelect;
  if (selected >= 0 && selected < static_cast<std::int32_t>(levelData.difficultyBonus.size())) {
    const Pack& bonus = levelData.difficultyBonus[static_cast<size_t>(selected)];
    // One entry stands for the whole bonus: the first item, or the first crate when there are no
    // items.
    const KeyValue* shown = !bonus.Items.empty()    ? &bonus.Items.front()
                            : !bonus.Crates.empty() ? &bonus.Crates.front()
                                                    : nullptr;
    if (shown) {
      bonusValue_ = shown->GetValueToInt();
      bonusIcon_ = spriteAtlas ? spriteAtlas->Get("Icon_" + shown->Key) : nullptr;
    }
  }
  SetUpDefficultyTab(difficulty.difficultys, selected, bonusValue_, bonusIcon_);
}

void MenuPanelManager::SetUpDefficultyTab(std::span<const std::int32_t> difficultys,
                                          std::int32_t difficultyTabSelect, std::int32_t value,
                                          std::shared_ptr<const engine::Sprite> icon) {
  // In this list 1 means the bonus was received and -1 means the difficulty is locked.
  const bool received = IsDifficultyIndex(difficultys, difficultyTabSelect) &&
                        difficultys[static_cast<size_t>(difficultyTabSelect)] == 1;
  worldmap::SetShown(goRewardReceived, received);
  if (LocalizedArgumentText* label = rewardLocalizeStringEvent.Get()) {
    label->GetGameObject().SetActive(!received);
    if (!received) {
      label->SetArgument(value);
      label->RefreshString();
    }
  }
  for (size_t i = 0; i < difficultyTabs.size(); ++i) {
    DifficultyTab* tab = difficultyTabs[i].Get();
    if (!tab) continue;
    const auto index = static_cast<std::int32_t>(i);
    tab->Lock(IsDifficultyIndex(difficultys, index) && difficultys[i] == -1);
    tab->Select(false);
  }
  // The loop above cleared every mark, so an index outside the tabs leaves none marked.
  if (difficultyTabSelect >= 0 &&
      difficultyTabSelect < static_cast<std::int32_t>(difficultyTabs.size()))
    if (DifficultyTab* tab = difficultyTabs[static_cast<size_t>(difficultyTabSelect)].Get())
      tab->Select(true);
  if (engine::Image* image = rewardIcon.Get()) image->SetSprite(std::move(icon));
}

void MenuPanelManager::MovePlayBtn(float y) {
  engine::RectTransform* button = playBtnRectTrans.Get();
  if (!button) return;
  // Hide and display share this tween; killing the old one keeps a quick reversal from pulling the
  // button both ways.
  playBtnTween_.Kill();
  playBtnTween_ = engine::TweenAnchorPosY(*button, y, kPlayBtnTime).SetEase(engine::Ease::OutSine);
}

void MenuPanelManager::HidePlayBtn() {
  MovePlayBtn(kPlayBtnHiddenY);
}

void MenuPanelManager::DisplayPlayBtn() {
  MovePlayBtn(kPlayBtnShownY);
}

void MenuPanelManager::OnClickSettingBtn() {
  worldmap::SetShown(goSettingPanel, true);
}

void MenuPanelManager::OnClickPlayBtn() {
  WorldMapActions::Run(WorldMapActions::Of(GetWorld()).onPlayBtnClick);
}

}  // namespace game

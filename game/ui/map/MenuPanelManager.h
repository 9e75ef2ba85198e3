#pragma once
// The mission tab's panel: the strip of region tabs, the three difficulty
// tabs with the first-clear bonus of the chosen difficulty, and the play
// button, which rises while the shown region holds the chosen mission.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/Singleton.h"
#include "game/data/DataDefine.h"
#include "game/ui/map/DifficultyTab.h"
#include "game/ui/map/LocalizedArgumentText.h"
#include "game/ui/map/LocationTab.h"

namespace game {

class MenuPanelManager : public Singleton<MenuPanelManager> {
  ENGINE_COMPONENT(MenuPanelManager)

  static constexpr std::string_view kRewardAtlas = "Reward_Icon";
  static constexpr float kStripTime = 0.35f;
  static constexpr float kPlayBtnTime = 0.5f;
  static constexpr float kPlayBtnHiddenY = 250.0f;
  static constexpr float kPlayBtnShownY = 580.0f;
  // The strip's first tab sits at the middle of a 1920-unit-high screen of
  // the device's shape, less half a tab.
  static constexpr float kStripReferenceHeight = 1920.0f;
  static constexpr float kStripHalfTab = 109.0f;

  engine::Handle<engine::GameObject> goSettingPanel;
  engine::Handle<engine::GameObject> goRewardReceived;
  engine::Handle<LocalizedArgumentText> rewardLocalizeStringEvent;
  engine::Handle<engine::HorizontalLayoutGroup> horizontalLocationGroup;
  std::vector<engine::Handle<DifficultyTab>> difficultyTabs;
  std::vector<engine::Handle<LocationTab>> locationTabs;
  engine::Handle<engine::RectTransform> playBtnRectTrans;
  engine::Handle<engine::Scrollbar> scrollbar;
  engine::Handle<engine::Image> rewardIcon;
  engine::Handle<engine::Button> settingBtn;
  std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
  LevelData levelData;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goSettingPanel", &MenuPanelManager::goSettingPanel);
    f.Add("goRewardReceived", &MenuPanelManager::goRewardReceived);
    f.Add("rewardLocalizeStringEvent", &MenuPanelManager::rewardLocalizeStringEvent);
    f.Add("horizontalLocationGroup", &MenuPanelManager::horizontalLocationGroup);
    f.Add("difficultyTabs", &MenuPanelManager::difficultyTabs);
    f.Add("locationTabs", &MenuPanelManager::locationTabs);
    f.Add("playBtnRectTrans", &MenuPanelManager::playBtnRectTrans);
    f.Add("scrollbar", &MenuPanelManager::scrollbar);
    f.Add("rewardIcon", &MenuPanelManager::rewardIcon);
    f.Add("settingBtn", &MenuPanelManager::settingBtn);
  }

  // Shows the chosen mission: its region in the strip and the region view,
  // difficulty 0, and its play area.
  void SetUp();
  // The chosen difficulty's bonus and the tabs' locks and marks; finishes
  // once the reward icons have loaded.
  void SetUpPlayBtn();
  void SetUpDefficultyTab(std::span<const std::int32_t> difficultys,
                          std::int32_t difficultyTabSelect, std::int32_t value,
                          std::shared_ptr<const engine::Sprite> icon);
  // Scrolls the strip to region `currentLocation` (from 1) and marks its tab.
  void SetUpLocationTab(std::int32_t currentLocation);
  void HidePlayBtn();
  void DisplayPlayBtn();
  void OnClickSettingBtn();
  // The play button: the menu decides whether the mission starts.
  void OnClickPlayBtn();

 protected:
  void OnStart() override;

 private:
  engine::Routine SetUpPlayBtnRoutine();
  void MovePlayBtn(float y);

  engine::RoutineHandle playAreaRoutine_;
  engine::Tween playBtnTween_;
  engine::Tween stripTween_;
  std::int32_t bonusValue_ = 0;
  std::shared_ptr<const engine::Sprite> bonusIcon_;
};

}  // namespace game

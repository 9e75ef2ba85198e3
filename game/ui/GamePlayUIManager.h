#pragma once
// The mission HUD's screens: the win, revive and fail popups, the settings,
// the weapon-trial and weapon-unlock panels, and the region's intro.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/GameDataSave.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

class GamePlayUIManager : public engine::Component, public IMissionHud {
  ENGINE_COMPONENT(GamePlayUIManager)

  static constexpr float kWinDelay = 3.0f;
  static constexpr float kReviveDelay = 3.5f;

  engine::Handle<engine::GameObject> goWinPopUp;
  engine::Handle<engine::GameObject> goRevivePopUp;
  engine::Handle<engine::GameObject> goFailPopUp;
  engine::Handle<engine::GameObject> goSettingPanel;
  std::string tryWeaponPanel = "UI/TryWeaponPanel";
  std::string unlockWeaponPanel = "UI/UnlockWeaponPanel";
  std::string introPanel = "UI/IntroPanel";
  // The trial offer on show, once one has been made.
  engine::Handle<engine::GameObject> goTryWeaponPanel;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goWinPopUp", &GamePlayUIManager::goWinPopUp);
    f.Add("goRevivePopUp", &GamePlayUIManager::goRevivePopUp);
    f.Add("goFailPopUp", &GamePlayUIManager::goFailPopUp);
    f.Add("goSettingPanel", &GamePlayUIManager::goSettingPanel);
    f.Add("tryWeaponPanel", &GamePlayUIManager::tryWeaponPanel);
    f.Add("unlockWeaponPanel", &GamePlayUIManager::unlockWeaponPanel);
    f.Add("introPanel", &GamePlayUIManager::introPanel);
  }

  // IMissionHud
  void SpawnIntro(std::string_view key, std::function<void()> onComplete) override;
  void ShowTryWeapon(const WeaponInGameData& weapon, std::int32_t tagId) override;
  void OnWin() override;

  // The player died: after 3.5 s the revive offer (RevivePopUp).
  void OnFail();
  // The revive was declined: its popup goes and the fail popup shows.
  void OpenFailPopUp();
  void OnClickSettingBtn();
  // A copy of the trial panel under the HUD, its icon set.
  engine::GameObject* GetTryWeaponPanel(std::shared_ptr<const engine::Sprite> icon,
                                        const WeaponInGameData& data, std::int32_t tagId);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowAfter(float seconds, engine::Handle<engine::GameObject> popup,
                            bool stopMusic);
  engine::Routine LoadTrialIcon(WeaponInGameData weapon, std::int32_t tagId);
  void StartIntro(const std::optional<std::string>& text, std::function<void()> onComplete);
};

}  // namespace game

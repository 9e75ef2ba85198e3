#pragma once
// The mission HUD's read-outs: the health figure, the wave strip, the
// med-kit and grenade counters (an advert mark when the stock is out), the
// safe-time alarm bar and the kill badges, shown one at a time.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/FightLinks.h"
#include "game/mission/MissionInterfaces.h"
#include "game/ui/HudParts.h"

namespace game {

class GamePlayUIManager;

class GamePlayMenu : public engine::Component, public IWaveProgress, public IFightHud {
  ENGINE_COMPONENT(GamePlayMenu)

  // At this much health or less the heal is taught, once.
  static constexpr std::int32_t kHealTutorialHealth = 50;
  static constexpr std::string_view kHealTutorial = "Tutorial/HealTutorialCanvas";
  static constexpr float kBadgeTime = 1.5f;
  static constexpr float kBadgeFade = 0.35f;
  static constexpr float kAlarmFade = 0.5f;

  std::vector<engine::Handle<SegmentProcess>> segmentProcesses;
  engine::Handle<engine::Text> healthTxt;
  engine::Handle<engine::Text> medKitTxt;
  engine::Handle<engine::GameObject> goMedKitAds;
  engine::Handle<engine::Text> grenadeTxt;
  engine::Handle<engine::GameObject> goGrenadeAds;
  engine::Handle<engine::CanvasGroup> alarmCanvasGroup;
  engine::Handle<engine::Image> alarmFillImg;
  engine::Handle<engine::GameObject> goDanger;
  // Its children are the badges, in the order of BadgeType's values.
  engine::Handle<engine::CanvasGroup> badgeCanvasGroup;
  engine::Handle<GamePlayUIManager> uiManager;
  std::vector<BadgeType> queues;

  template <typename F>
  static void Describe(F& f) {
    f.Add("segmentProcesses", &GamePlayMenu::segmentProcesses);
    f.Add("healthTxt", &GamePlayMenu::healthTxt);
    f.Add("medKitTxt", &GamePlayMenu::medKitTxt);
    f.Add("goMedKitAds", &GamePlayMenu::goMedKitAds);
    f.Add("grenadeTxt", &GamePlayMenu::grenadeTxt);
    f.Add("goGrenadeAds", &GamePlayMenu::goGrenadeAds);
    f.Add("alarmCanvasGroup", &GamePlayMenu::alarmCanvasGroup);
    f.Add("alarmFillImg", &GamePlayMenu::alarmFillImg);
    f.Add("goDanger", &GamePlayMenu::goDanger);
    f.Add("badgeCanvasGroup", &GamePlayMenu::badgeCanvasGroup);
    f.Add("uiManager", &GamePlayMenu::uiManager);
  }

  // IWaveProgress
  void Init(std::int32_t totalWave) override;
  void ShowProcessingInWave(std::int32_t waveIndex) override;
  void ActiveSegment(std::int32_t wave);

  // IFightHud
  void SetAlarm(bool isActive, float time, std::function<void()> onComplete) override;
  void UpdateHealthText(std::int32_t health) override;
  void UpdateGrenadeText() override;
  void UpdateMedKitText() override;
  void ShowBadge(BadgeType type) override;
  // Passed on to the screens' manager: the revive offer follows.
  void OnFail() override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::GameObject* Badge(BadgeType type) const;
  engine::Routine HideBadge(BadgeType type);

  engine::Tween alarmFade_;
  engine::Tween alarmFill_;
};

}  // namespace game

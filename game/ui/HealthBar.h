#pragma once
// The bar above an enemy or a tank: red for the health left, yellow trailing
// behind it, and a floating number of the damage taken. Hits that come while
// the number is still on show add up on it.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/mission/FightLinks.h"
#include "game/ui/BillBoard.h"

namespace game {

class HealthBar : public engine::Component, public IHealthBarView {
  ENGINE_COMPONENT(HealthBar)

  // How long a number stays before it floats off, and how long that takes.
  static constexpr float kShowTime = 1.5f;
  static constexpr float kFadeTime = 0.35f;
  static constexpr float kFloatHeight = 20.0f;
  // The number grows with the hit: a tenth of the damage, within these sizes.
  static constexpr float kMinFontSize = 15.0f;
  static constexpr float kMaxFontSize = 40.0f;

  bool isBillboarded = true;
  engine::Handle<engine::Image> redFillImg;
  engine::Handle<engine::Image> yellowFillImg;
  engine::Handle<BillBoard> billBoard;
  engine::Handle<engine::GameObject> goHeadBar;
  engine::Handle<engine::Text> dameTxt;
  engine::Handle<engine::Text> headshotTxt;
  bool isResetDame = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("isBillboarded", &HealthBar::isBillboarded);
    f.Add("redFillImg", &HealthBar::redFillImg);
    f.Add("yellowFillImg", &HealthBar::yellowFillImg);
    f.Add("billBoard", &HealthBar::billBoard);
    f.Add("goHeadBar", &HealthBar::goHeadBar);
    f.Add("dameTxt", &HealthBar::dameTxt);
    f.Add("headshotTxt", &HealthBar::headshotTxt);
  }

  void UpdateHealth(std::int32_t damage, float fillAmount, bool isHeadShot) override;

 protected:
  void OnStart() override;

 private:
  engine::Routine FollowYellow(float fillAmount);
  engine::Routine FadeNumber();
};

}  // namespace game

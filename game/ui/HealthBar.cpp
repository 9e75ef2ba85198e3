/*
 * Shows each hit on the bar and its damage number. UpdateHealth sets the red fill and the number
 * at once, then restarts the routines that trail the yellow fill and fade the number, so the
 * timing counts from the latest hit. isResetDame joins the two: a hit sets it, FadeNumber clears
 * it, and while it is set new damage is added to the number shown.
 */
#include "game/ui/HealthBar.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

// Text that does not start with a number counts as 0, since from_chars then leaves value alone.
std::int32_t ShownNumber(const engine::Text& label) {
  const std::string& text = label.text();
  std::int32_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

void HealthBar::OnStart() {
  if (BillBoard* board = billBoard.Get()) board->SetEnabled(isBillboarded);
}

void HealthBar::UpdateHealth(std::int32_t damage, float fillAmount, bool isHeadShot) {
  if (engine::Image* red = redFillImg.Get()) red->SetFillAmount(fillAmount);
  if (engine::Text* label = dameTxt.Get()) {
    engine::GameObject& labelObject = label->GetGameObject();
    labelObject.SetActive(true);
    // Running tweens go before colour and position are reset, or they would go on changing both.
    GetWorld().Tweens().Kill(labelObject);
    label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    if (auto* rect = labelObject.GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition({0.0f, 0.0f});
    // Hits of 30 and 45 within 1.5 s show 30, then 75; after a longer gap the second shows 45.
    const std::int32_t shown = isResetDame ? ShownNumber(*label) + damage : damage;
    isResetDame = true;
    label->SetText(std::to_string(shown));
    // Sized by this hit, not the sum: 100 gives 10, raised to 15; 250 gives 25; 900 gives 90, cut
    // to 40.
    label->SetFontSize(std::clamp(0.1f * static_cast<float>(damage), kMinFontSize, kMaxFontSize));
  }
  // An older FadeNumber left running would end the new number's time early.
  StopAllRoutines();
  if (fillAmount <= 0.0f) {
    if (engine::GameObject* bar = goHeadBar.Get()) bar->SetActive(false);
    // The body goes soon; the number finishes its float where it is.
    GetTransform().SetParent(nullptr, true);
    if (engine::Text* mark = headshotTxt.Get()) mark->GetGameObject().SetActive(isHeadShot);
  } else {
    StartRoutine(FollowYellow(fillAmount));
  }
  StartRoutine(FadeNumber());
}

engine::Routine HealthBar::FollowYellow(float fillAmount) {
  co_await engine::NextFrame();
  if (engine::Image* yellow = yellowFillImg.Get())
    engine::TweenFillAmount(*yellow, fillAmount, kFadeTime);
}

engine::Routine HealthBar::FadeNumber() {
  co_await engine::WaitForSeconds(kShowTime);
  // Cleared before the float starts, so a hit during it begins a new number.
  isResetDame = false;
  engine::Text* label = dameTxt.Get();
  if (!label) co_return;
  if (auto* rect = label->GetGameObject().GetComponent<engine::RectTransform>())
    engine::TweenAnchorPosY(*rect, rect->anchoredPosition().y + kFloatHeight, kFadeTime);
  engine::TweenFade(*label, 0.0f, kFadeTime);
}

}  // namespace game

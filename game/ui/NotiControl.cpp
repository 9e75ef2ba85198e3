/*
 * Shows one notice at a time by numbering them. SendNoti takes the next number, restarts the
 * fade-in from alpha 0, asks for the text and restarts the hide routine. The text comes back
 * through a callback, and ShowText accepts it only while its number is current. Fade-in and
 * fade-out share one tween handle, so each kills the other before it starts.
 */
#include "game/ui/NotiControl.h"

#include <array>
#include <string>

#include "engine/ui/UiTweens.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void NotiControl::SendNoti(std::string_view key, std::optional<std::int32_t> argument) {
  engine::GameObject& self = GetGameObject();
  if (!self.activeSelf()) self.SetActive(true);
  const std::uint32_t notice = ++notice_;
  fade_.Kill();
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->alpha = 0.0f;
    fade_ = engine::TweenFade(*group, 1.0f, kFadeTime);
  }
  // An owned copy, since `key` is only a view and the callback may run after the caller's string
  // is gone.
  std::string fallback(key);
  if (LocalizationManager* texts = LocalizationManager::Instance()) {
    std::array<std::string, 1> arguments;
    const std::size_t count = argument ? 1 : 0;
    if (argument) arguments[0] = std::to_string(*argument);
    texts->GetLocalizedText(key, LocalizationManager::kTable,
                            std::span<const std::string>(arguments.data(), count),
                            [self = engine::Handle<NotiControl>(this), notice,
                             fallback](const std::optional<std::string>& text) {
                              if (NotiControl* noti = self.Get())
                                noti->ShowText(notice, text.value_or(fallback));
                            });
  } else {
    ShowText(notice, fallback);
  }
  if (hide_) StopRoutine(hide_);
  hide_ = StartRoutine(HideAfterStay());
}

void NotiControl::ShowText(std::uint32_t notice, const std::string& text) {
  if (notice != notice_) return;
  if (engine::Text* label = notiTxt.Get()) label->SetText(text);
}

engine::Routine NotiControl::HideAfterStay() {
  // Counted from SendNoti, so the 1.5 s include the 0.35 s fade-in and leave about 1.15 s at full
  // alpha.
  co_await engine::WaitForSeconds(kStayTime);
  fade_.Kill();
  if (engine::CanvasGroup* group = canvasGroup.Get())
    fade_ = engine::TweenFade(*group, 0.0f, kFadeTime);
}

}  // namespace game

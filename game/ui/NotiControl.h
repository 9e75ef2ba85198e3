#pragma once
// The short notice that fades in over the menus ("Not enough cash,
// soldier!"), stays 1.5 s and fades out. A new notice restarts the stay, so
// only the latest text is on screen.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game {

class NotiControl : public engine::Component {
  ENGINE_COMPONENT(NotiControl)

  static constexpr float kFadeTime = 0.35f;
  static constexpr float kStayTime = 1.5f;

  engine::Handle<engine::Text> notiTxt;
  engine::Handle<engine::CanvasGroup> canvasGroup;

  template <typename F>
  static void Describe(F& f) {
    f.Add("notiTxt", &NotiControl::notiTxt);
    f.Add("canvasGroup", &NotiControl::canvasGroup);
  }

  // Shows the localised text of `key`, its "{0}" replaced by `argument`
  // when given. A key the table lacks shows the key itself.
  void SendNoti(std::string_view key, std::optional<std::int32_t> argument = std::nullopt);

 private:
  engine::Routine HideAfterStay();
  void ShowText(std::uint32_t notice, const std::string& text);

  engine::RoutineHandle hide_;
  engine::Tween fade_;
  // The notice on show: a text answered for an earlier one is dropped.
  std::uint32_t notice_ = 0;
};

}  // namespace game

#pragma once
// The language list: one selection mark per language, in the localisation
// service's order, and a button per language that picks it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

class LanguegePanelController final : public engine::Component {
  ENGINE_COMPONENT(LanguegePanelController)
  LanguegePanelController() = default;
  LanguegePanelController(const LanguegePanelController& other);

  std::vector<engine::Handle<engine::GameObject>> goSelects;
  // The language buttons, in the same order; button i picks language i.
  std::vector<engine::Handle<engine::Button>> languageBtns;
  engine::Handle<engine::Button> closeBtn;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goSelects", &LanguegePanelController::goSelects);
    f.Add("languageBtns", &LanguegePanelController::languageBtns);
    f.Add("closeBtn", &LanguegePanelController::closeBtn);
  }

  void Show();
  void Hide();

  // Selects language `id` and shows only its mark.
  void ToggleLanguage(std::int32_t id);
  // The same, unless `id` is the language already chosen.
  void OnClickSelectLanguageBtn(std::int32_t id);
  // Hides the panel (its close hook, CallbackWhenClose, runs then).
  void OnClickCloseBtn();

 protected:
  void OnStart() override;

 private:
  static std::int32_t CurrentLanguage();
  bool wired_ = false;
};

}  // namespace game

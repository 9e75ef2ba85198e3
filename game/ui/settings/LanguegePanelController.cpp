/*
 * Keeps the selection marks in step with the language held by LocalizationManager, which is the
 * only place the choice is stored. Clicks arrive through listeners added once in OnStart, and a
 * change passes through ToggleLanguage, which sets the language first and then the marks.
 */
#include "game/ui/settings/LanguegePanelController.h"

#include "engine/core/GameObject.h"
#include "game/ui/LocalizationManager.h"

namespace game {

// wired_ is left out, so a copy of an already started panel still wires its buttons in its own
// OnStart.
LanguegePanelController::LanguegePanelController(const LanguegePanelController& other)
    : engine::Component(other),
      goSelects(other.goSelects),
      languageBtns(other.languageBtns),
      closeBtn(other.closeBtn) {}

std::int32_t LanguegePanelController::CurrentLanguage() {
  const LocalizationManager* texts = LocalizationManager::Instance();
  return texts ? texts->localizationId : -1;
}

void LanguegePanelController::OnStart() {
  if (!wired_) {
    wired_ = true;
    // The listeners hold a handle, so a click that outlives the panel does nothing.
    const engine::Handle<LanguegePanelController> self(this);
    for (std::size_t i = 0; i < languageBtns.size(); ++i)
      if (engine::Button* button = languageBtns[i].Get())
        button->onClick.AddListener([self, id = static_cast<std::int32_t>(i)] {
          if (LanguegePanelController* panel = self.Get()) panel->OnClickSelectLanguageBtn(id);
        });
    if (engine::Button* button = closeBtn.Get())
      button->onClick.AddListener([self] {
        if (LanguegePanelController* panel = self.Get()) panel->OnClickCloseBtn();
      });
  }
  // With no LocalizationManager the id is -1, which matches no index, so every mark is turned off.
  ToggleLanguage(CurrentLanguage());
}

void LanguegePanelController::ToggleLanguage(std::int32_t id) {
  if (LocalizationManager* texts = LocalizationManager::Instance()) texts->SetLanguege(id);
  for (std::size_t i = 0; i < goSelects.size(); ++i)
    if (engine::GameObject* mark = goSelects[i].Get())
      mark->SetActive(static_cast<std::int32_t>(i) == id);
}

void LanguegePanelController::OnClickSelectLanguageBtn(std::int32_t id) {
  if (id == CurrentLanguage()) return;
  ToggleLanguage(id);
}

void LanguegePanelController::Show() {
  GetGameObject().SetActive(true);
}

void LanguegePanelController::Hide() {
  GetGameObject().SetActive(false);
}

void LanguegePanelController::OnClickCloseBtn() {
  Hide();
}

}  // namespace game

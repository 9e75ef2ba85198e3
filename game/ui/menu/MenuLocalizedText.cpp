/*
 * Looks up a localized text by key and shows it when the answer arrives. RefreshString numbers
 * each request, and Show accepts an answer only if its number is still the latest.
 */
#include "game/ui/menu/MenuLocalizedText.h"

#include <array>
#include <span>

#include "engine/core/GameObject.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void MenuLocalizedText::RefreshString() {
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts || key.empty()) return;
  const std::uint32_t request = ++request_;
  std::array<std::string, 1> arguments;
  if (argument_) arguments[0] = std::to_string(*argument_);
  texts->GetLocalizedText(key, LocalizationManager::kTable,
                          std::span<const std::string>(arguments.data(), argument_ ? 1 : 0),
                          [self = engine::Handle<MenuLocalizedText>(this),
                           request](const std::optional<std::string>& text) {
                            if (MenuLocalizedText* owner = self.Get()) owner->Show(request, text);
                          });
}

void MenuLocalizedText::Show(std::uint32_t request, const std::optional<std::string>& text) {
  // If request 4 answers after request 5 was made, it is dropped; an answer without text keeps
  // what is shown.
  if (request != request_ || !text) return;
  engine::Text* target = label.Get();
  if (!target) target = GetGameObject().GetComponent<engine::Text>();
  if (target) target->SetText(*text);
}

}  // namespace game

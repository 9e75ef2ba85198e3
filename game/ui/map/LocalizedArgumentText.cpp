/*
 * Builds a label's text either at once from `format`, when there is no key, or through a request
 * to the localisation manager whose callback writes the label.
 */
#include "game/ui/map/LocalizedArgumentText.h"

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/LocalizationManager.h"

namespace game {

engine::Text* LocalizedArgumentText::Label() {
  if (engine::Text* label = textTxt.Get()) return label;
  return GetGameObject().GetComponent<engine::Text>();
}

void LocalizedArgumentText::RefreshString() {
  engine::Text* label = Label();
  if (!label) return;
  if (key.empty()) {
    std::string shown = format;
    // Just the first "{0}" is replaced: "x{0}" with argument "5" gives "x5".
    if (const size_t at = shown.find("{0}"); at != std::string::npos)
      shown.replace(at, 3, argument);
    label->SetText(shown);
    return;
  }
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts) return;
  const std::vector<std::string> arguments{argument};
  texts->GetLocalizedText(
      key, LocalizationManager::kTable, arguments,
      [target = engine::Handle<engine::Text>(label)](const std::optional<std::string>& text) {
        if (engine::Text* l = target.Get(); l && text) l->SetText(*text);
      });
}

}  // namespace game

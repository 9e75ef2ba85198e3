/*
 * On enabling, asks for the text of a key and writes it to the Text component on the same object.
 */
#include "game/ui/results/LocalizedCaption.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"

namespace game {

void LocalizedCaption::OnEnable() {
  engine::Text* label = GetGameObject().GetComponent<engine::Text>();
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!label || !texts || key.empty()) return;
  texts->GetLocalizedText(
      key, LocalizationManager::kTable,
      [target = engine::Handle<engine::Text>(label)](const std::optional<std::string>& text) {
        engine::Text* t = target.Get();
        // A missing or empty translation, or a label that is gone, changes nothing.
        if (t && text && !text->empty()) t->SetText(*text);
      });
}

}  // namespace game

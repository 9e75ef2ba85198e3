/*
 * Fills a text from a localisation table by asking LocalizationManager and waiting for a callback.
 * The label listens for language changes only while enabled, and a request counter decides which
 * answer may still write.
 */
#include "game/ui/settings/LocalizedLabel.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "game/ui/LocalizationManager.h"

namespace game {

// listener_ and request_ start at 0 in the copy, so it never removes the original's listener.
LocalizedLabel::LocalizedLabel(const LocalizedLabel& other)
    : engine::Component(other),
      key(other.key),
      tableName(other.tableName),
      labelTxt(other.labelTxt) {}

void LocalizedLabel::OnEnable() {
  const engine::Handle<LocalizedLabel> self(this);
  listener_ = GetWorld().Service<engine::Localization>().AddSelectionListener(
      [self](const engine::LocaleInfo&) {
        if (LocalizedLabel* label = self.Get()) label->Refresh();
      });
  Refresh();
}

void LocalizedLabel::OnDisable() {
  if (listener_) GetWorld().Service<engine::Localization>().RemoveSelectionListener(listener_);
  listener_ = 0;
  ++request_;  // an answer still on its way finds the label closed
}

void LocalizedLabel::Refresh() {
  if (!labelTxt) labelTxt = GetGameObject().GetComponent<engine::Text>();
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts || key.empty()) return;
  // If request 4 is pending when the language changes, this becomes 5, and the answer to 4 is
  // dropped even if it arrives last.
  const std::uint64_t request = ++request_;
  const engine::Handle<LocalizedLabel> self(this);
  texts->GetLocalizedText(key, tableName, [self, request](const std::optional<std::string>& text) {
    LocalizedLabel* label = self.Get();
    if (!label || !text || request != label->request_) return;
    if (engine::Text* target = label->labelTxt.Get()) target->SetText(*text);
  });
}

}  // namespace game

/*
 * Walks the UI's draw list once and sorts what is visible into buttons, with their captions, and
 * loose texts. Each drawn graphic is traced up its parents to a button; the first graphic of a
 * button creates its entry, and later labels only add to the caption. MenuView::Find then searches
 * those entries by whole words, so it depends on the caption, reachable and interactable values
 * set during the walk.
 */
#include "game/bot/MenuScreenReader.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace game::bot {
namespace {

bool MenuLetterOrDigit(char c) {
  // The cast matters: a negative char passed to isalnum or tolower is undefined behaviour.
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// Whether `words` stand in `text` as whole words ("OK" is not in "LOOK"),
// letters compared without case.
bool MenuWordIn(std::string_view text, std::string_view words) {
  if (words.empty()) return true;
  const auto lower = [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  };
  // Adding to start, rather than subtracting the sizes, keeps the unsigned arithmetic from
  // wrapping when the text is shorter than the words.
  for (std::size_t start = 0; start + words.size() <= text.size(); ++start) {
    if (start > 0 && MenuLetterOrDigit(text[start - 1])) continue;
    const std::size_t end = start + words.size();
    // Only letters and digits spoil a match, so "DEPLOY" is found in "Deploy!" but not in
    // "Deployed".
    if (end < text.size() && MenuLetterOrDigit(text[end])) continue;
    bool same = true;
    for (std::size_t i = 0; i < words.size() && same; ++i)
      same = lower(text[start + i]) == lower(words[i]);
    if (same) return true;
  }
  return false;
}

// The button a drawn graphic belongs to: on its object or an ancestor.
engine::Button* MenuButtonOf(engine::GameObject* object) {
  for (engine::GameObject* o = object; o; o = o->GetParent())
    if (auto* button = o->GetComponent<engine::Button>()) return button;
  return nullptr;
}

bool MenuWithin(const engine::GameObject* object, const engine::GameObject& root) {
  for (const engine::GameObject* o = object; o; o = o->GetParent())
    if (o == &root) return true;
  return false;
}

}  // namespace

bool MenuButton::Says(std::string_view word) const {
  return MenuWordIn(caption, word);
}

const MenuButton* MenuView::Find(std::string_view word) const {
  for (const MenuButton& button : buttons)
    if (button.reachable && button.interactable && button.Says(word)) return &button;
  return nullptr;
}

void MenuScreenReader::Read(engine::World& world, MenuView& view) {
  // The view's buttons and texts are written over in place, so that reading
  // the same screen again takes no memory.
  std::size_t buttons = 0;
  std::size_t texts = 0;
  seen_.clear();
  engine::UiService& ui = world.Service<engine::UiService>();
  for (const engine::UiDrawItem& item : ui.drawList()) {
    if (!item.graphic || item.alpha <= 0.0f) continue;
    engine::GameObject& object = item.graphic->GetGameObject();
    const auto* label = dynamic_cast<const engine::Text*>(item.graphic);
    engine::Button* button = MenuButtonOf(&object);
    if (!button) {
      if (!label || label->text().empty()) continue;
      if (texts == view.texts.size()) view.texts.emplace_back();
      view.texts[texts++].assign(label->text());
      continue;
    }
    auto found = std::find(seen_.begin(), seen_.end(), button);
    if (found == seen_.end()) {
      // seen_ and the view's entries grow together, so a button's index in one is its index in the
      // other.
      seen_.push_back(button);
      if (buttons == view.buttons.size()) view.buttons.emplace_back();
      MenuButton& entry = view.buttons[buttons++];
      entry.rect = {};
      if (const auto* rect = button->GetGameObject().GetComponent<engine::RectTransform>())
        entry.rect = engine::GetScreenRect(*rect);
      entry.interactable = button->IsInteractable();
      // The hit may be the button's own object or a child, such as its label; anything else on top
      // makes it unreachable.
      engine::GameObject* top = ui.Raycast(entry.Centre());
      entry.reachable = top && MenuWithin(top, button->GetGameObject());
      // A reused entry still holds the last read's strings, and both are built by appending.
      entry.caption.clear();
      entry.icon.clear();
      if (const auto* image = button->GetGameObject().GetComponent<engine::Image>())
        if (const engine::Sprite* sprite = image->sprite())
          entry.icon.append(sprite->atlas).append("/").append(sprite->name);
      // push_back may have moved the storage, so the iterator is taken afresh.
      found = seen_.end() - 1;
    }
    if (label && !label->text().empty()) {
      MenuButton& entry = view.buttons[static_cast<std::size_t>(found - seen_.begin())];
      // Labels "PLAY" and "5" give "PLAY 5", which keeps them separate words for Says.
      if (!entry.caption.empty()) entry.caption += ' ';
      entry.caption += label->text();
    }
  }
  // Drops entries left from a longer previous read.
  view.buttons.resize(buttons);
  view.texts.resize(texts);
}

}  // namespace game::bot

/*
 * A panel for setting cash, gold and level by hand. OnCreate wires its two buttons, one showing
 * the panel and the other passing the typed numbers through ReadNumber into the game data. OnStart
 * keeps the whole object tree alive across scene changes.
 */
#include "game/player/ToolControl.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "game/data/DataController.h"

namespace game {

namespace {

// The field's text as a whole number; nothing when it is empty or not one.
std::optional<std::int32_t> ReadNumber(const engine::InputField* field) {
  if (!field) return std::nullopt;
  const std::string& text = field->text();
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The entire text must be one number in range: "12a", " 12", "+5" and values too large for 32
  // bits give nothing, while "-5" is accepted.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void ToolControl::OnCreate() {
  // The buttons may outlive this component, so the listeners hold a handle and test it on each
  // click.
  const engine::Handle<ToolControl> self(this);
  if (engine::Button* open = openBtn.Get())
    open->onClick.AddListener([self] {
      if (ToolControl* tool = self.Get()) tool->OnClickOpenBtn();
    });
  if (engine::Button* ok = okBtn.Get())
    ok->onClick.AddListener([self] {
      if (ToolControl* tool = self.Get()) tool->OnClickOkBtn();
    });
}

void ToolControl::OnStart() {
  // Climbs to the topmost ancestor, so the parents that hold this object are kept with it.
  engine::GameObject* root = &GetGameObject();
  while (root->GetParent()) root = root->GetParent();
  GetWorld().KeepAcrossScenes(*root);
}

void ToolControl::OnClickOpenBtn() {
  if (engine::GameObject* panel = goPanel.Get()) panel->SetActive(true);
}

void ToolControl::OnClickOkBtn() {
  DataController* data = DataController::Instance();
  if (!data) return;
  // Each field stands alone: one that is empty or invalid leaves its value unchanged and does not
  // stop the others.
  if (const auto cash = ReadNumber(cashInput.Get())) data->gameData.cash = *cash;
  if (const auto gold = ReadNumber(goldInput.Get())) data->gameData.gold = *gold;
  if (const auto level = ReadNumber(levelInput.Get())) {
    data->gameData.level = *level;
    // Setting a level also counts as completing one in this session.
    ++data->completedLevelsThisSession;
  }
}

}  // namespace game

/*
 * Builds the reward list panel and reports when it is closed. Spawm makes the panel and calls
 * SetUp, which turns each usable key into an element placed by AddElement. The close button only
 * hides the panel; the hook runs from OnDisable, so hiding it another way continues the caller's
 * sequence too.
 */
#include "game/ui/results/RewardPanelController.h"

#include <fmt/format.h>

#include <utility>

#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"
#include "game/data/RewardKey.h"
#include "game/ui/results/ResultPanels.h"

namespace game {

RewardPanelController* RewardPanelController::Spawm(engine::World& world,
                                                    std::string_view panelTemplate,
                                                    engine::GameObject* parent,
                                                    std::span<const KeyValue> items) {
  auto* panel = SpawnResultPanel<RewardPanelController>(world, panelTemplate, parent);
  if (panel) panel->SetUp(items);
  return panel;
}

void RewardPanelController::OnStart() {
  if (listening_) return;
  listening_ = true;
  if (engine::Button* button = closeBtn.Get())
    button->onClick.AddListener([self = engine::Handle<RewardPanelController>(this)] {
      if (RewardPanelController* panel = self.Get()) panel->OnClickClose();
    });
}

RewardListElement* RewardPanelController::AddElement() {
  // Integer division picks the row from the elements placed so far: numbers 0 to 2 go to row 0,
  // and number 3 opens row 1. Rewards beyond the last row are not shown.
  const std::size_t row = elements.size() / kRowLength;
  if (row >= rewardParents.size()) return nullptr;
  engine::GameObject* parent = rewardParents[row].Get();
  if (!parent) return nullptr;
  parent->SetActive(true);
  engine::GameObject* object =
      GetWorld().Service<engine::Templates>().Instantiate(rewardElement, parent);
  RewardListElement* element = object ? object->GetComponent<RewardListElement>() : nullptr;
  if (!element) return nullptr;
  elements.emplace_back(element);
  return element;
}

// Meant for a fresh panel: elements is not cleared, so placing goes on from its current size.
// Items with an unreadable key or an unknown weapon are skipped and take up no place.
void RewardPanelController::SetUp(std::span<const KeyValue> items) {
  for (const auto& row : rewardParents)
    if (engine::GameObject* r = row.Get()) r->SetActive(false);
  DataController* data = DataController::Instance();
  for (const KeyValue& item : items) {
    const auto key = ParseRewardKey(item.Key);
    if (!key) continue;
    if (key->kind != RewardKind::Card) {
      if (RewardListElement* element = AddElement()) element->Init(item);
      continue;
    }
    const WeaponInGameData* weapon =
        data ? data->GetWeaponIngameData(key->card.weaponType, key->card.index) : nullptr;
    if (!weapon) continue;
    // The shown card carries the weapon's ID in place of its index: type value 2 and ID "abc" give
    // "Card_2_abc".
    const KeyValue card(
        fmt::format("Card_{}_{}", static_cast<int>(key->card.weaponType), weapon->ID), item.Value);
    if (RewardListElement* element = AddElement()) element->InitCard(card, *weapon);
  }
}

void RewardPanelController::OnClickClose() {
  GetGameObject().SetActive(false);
  // The balances on show read the save again.
  if (MessageManager* bus = MessageManager::Instance())
    bus->SendMessage(Message(VellMessageType::OnDataChange));
}

void RewardPanelController::OnDisable() {
  RunCloseHookOnce(onClose);
}

}  // namespace game

/*
 * Registers the component types of the win and revive popups, the reward panels and the loot views
 * with the engine's single component registry.
 */
#include "game/ui/results/RegisterResultsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/GamePlayUIManager.h"
#include "game/ui/results/CollectWeaponPanel.h"
#include "game/ui/results/GrenadeLootView.h"
#include "game/ui/results/KeyLootView.h"
#include "game/ui/results/LocalizedCaption.h"
#include "game/ui/results/RevivePopUp.h"
#include "game/ui/results/RewardListElement.h"
#include "game/ui/results/RewardPanelController.h"
#include "game/ui/results/RewardProcess.h"
#include "game/ui/results/WinPopUp.h"

namespace game {

// Keeps no state of its own, so a second call repeats all nine registrations. The types do not
// depend on one another's position in this list.
void RegisterResultsComponents() {
  engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
  r.Register<RewardProcess>();
  r.Register<WinPopUp>();
  r.Register<RevivePopUp>();
  r.Register<RewardListElement>();
  r.Register<RewardPanelController>();
  r.Register<CollectWeaponPanel>();
  r.Register<LocalizedCaption>();
  r.Register<KeyLootView>();
  r.Register<GrenadeLootView>();
}

}  // namespace game

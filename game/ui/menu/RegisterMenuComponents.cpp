/*
 * Adds the menu's component types to the shared component registry with one Register call per
 * type; each call names the type itself, so the header that declares it has to be included here as
 * well.
 */
#include "game/ui/menu/RegisterMenuComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/MainMenuUIManager.h"
#include "game/ui/NotiControl.h"
#include "game/ui/UIManager.h"
#include "game/ui/menu/LevelGates.h"
#include "game/ui/menu/MenuButtons.h"
#include "game/ui/menu/TabUIItem.h"

namespace game {

void RegisterMenuComponents() {
  engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
  r.Register<UIManager>();
  r.Register<NotiControl>();
  r.Register<MainMenuUIManager>();
  r.Register<TabUIItem>();
  r.Register<BattlePassBtn>();
  r.Register<BuildBtn>();
  r.Register<InfoButton>();
  r.Register<AutoDeactiveWithLevel>();
  r.Register<AutoUnlockWithLevel>();
}

}  // namespace game

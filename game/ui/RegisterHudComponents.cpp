/*
 * Enters the mission HUD's component classes in the engine's shared ComponentRegistry, one
 * Register call for each type.
 */
#include "game/ui/RegisterHudComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/BillBoard.h"
#include "game/ui/GamePlayMenu.h"
#include "game/ui/GamePlayUIManager.h"
#include "game/ui/HealthBar.h"
#include "game/ui/HudParts.h"
#include "game/ui/IntroPanelManager.h"
#include "game/ui/KeyEffectHud.h"
#include "game/ui/PlayerUIControl.h"
#include "game/ui/TryWeaponPanelControl.h"
#include "game/ui/WeaponUIEquipment.h"

namespace game {

void RegisterHudComponents() {
  // Held by reference so that the entries land in the shared registry; a copy would take them with
  // it when the function returns. Register is given the class itself, which is why each
  // component's header is included above.
  engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
  r.Register<SegmentProcess>();
  r.Register<FadeScreenEffect>();
  r.Register<HoldButton>();
  r.Register<DamageFloatingText>();
  r.Register<BillBoard>();
  r.Register<UIParticalBillBoard>();
  r.Register<WeaponUIEquipment>();
  r.Register<HealthBar>();
  r.Register<PlayerUIControl>();
  r.Register<GamePlayMenu>();
  r.Register<GamePlayUIManager>();
  r.Register<IntroPanelManager>();
  r.Register<KeyEffectHud>();
  r.Register<TryWeaponPanelControl>();
}

}  // namespace game

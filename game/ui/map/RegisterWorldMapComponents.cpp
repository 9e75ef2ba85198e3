/*
 * Makes the world map's component types known to the engine by handing each one to the shared
 * ComponentRegistry, in a single call with no other state.
 */
#include "game/ui/map/RegisterWorldMapComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/map/ChallengingMissionPanelController.h"
#include "game/ui/map/DifficultyTab.h"
#include "game/ui/map/LocalizedArgumentText.h"
#include "game/ui/map/LocationTab.h"
#include "game/ui/map/LocationUIManager.h"
#include "game/ui/map/MapControl.h"
#include "game/ui/map/MenuPanelManager.h"
#include "game/ui/map/RegionElement.h"
#include "game/ui/map/RegionMaterial.h"
#include "game/ui/map/TopBarController.h"

namespace game {

void RegisterWorldMapComponents() {
  // Bound by reference, so the registrations land in the shared registry and outlast this call.
  // Each line registers one concrete class, named as the template argument.
  engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
  r.Register<LocalizedArgumentText>();
  r.Register<RegionMaterial>();
  r.Register<RegionElement>();
  r.Register<MapControl>();
  r.Register<LevelPointUIElement>();
  r.Register<LocationUIElement>();
  r.Register<LocationUIManager>();
  r.Register<LocationTab>();
  r.Register<DifficultyTab>();
  r.Register<MenuPanelManager>();
  r.Register<ChallengingMissionPanelController>();
  r.Register<TopBarController>();
}

}  // namespace game

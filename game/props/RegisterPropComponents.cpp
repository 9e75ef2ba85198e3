/*
 * Enters the battlefield props in the engine's single component registry with one Register call
 * per type; a helper such as CarHealth or KeyCrateControl needs a line of its own beside the prop
 * it serves.
 */
#include "game/props/RegisterPropComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/props/Barrels.h"
#include "game/props/Car.h"
#include "game/props/ItemProp.h"
#include "game/props/Pickups.h"

namespace game {

void RegisterPropComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<Car>();
  r.Register<CarHealth>();
  r.Register<CarBodySensor>();
  r.Register<FuelBarrel>();
  r.Register<GasBarrel>();
  r.Register<PoisonBarrel>();
  r.Register<PoisonCloud>();
  r.Register<Hat>();
  r.Register<KeyCrateControl>();
  r.Register<KeyCrate>();
  r.Register<Balloon>();
  r.Register<ItemProp>();
}

}  // namespace game

/*
 * Makes the tank, flamethrower, training-dummy and lesson components known to the engine's single
 * component registry, so that templates can name them.
 */
#include "game/enemies/RegisterVehicleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/enemies/EnemyDummyController.h"
#include "game/enemies/EnemyTankController.h"
#include "game/enemies/FlameThrower.h"
#include "game/enemies/FlameThrowerEnemyController.h"
#include "game/enemies/MainGunControl.h"
#include "game/enemies/TankHealth.h"
#include "game/mission/ControlTutorials.h"
#include "game/mission/TutorialController.h"

namespace game {

void RegisterVehicleComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<EnemyDummyController>();
  r.Register<EnemyDummyBodyPart>();
  r.Register<EnemyDummySensor>();
  r.Register<EnemyTankController>();
  r.Register<MainGunControl>();
  r.Register<TankHealth>();
  // The tank's colliders and its sensor are components apart from TankHealth, each with its own
  // handle to it, so each type needs its own entry.
  r.Register<TankBodyPartControl>();
  r.Register<TankSensor>();
  r.Register<FlameThrowerEnemyController>();
  r.Register<FlameThrower>();
  r.Register<EnemyFlameThrowerShootController>();
  r.Register<EnemyFlameThrowerLK>();
  r.Register<TutorialController>();
  // The three lessons share no base but Component, so each is registered by itself.
  r.Register<SMGControlTutorial>();
  r.Register<MachineGunControlTutorial>();
  r.Register<SniperControlTutorial>();
}

}  // namespace game

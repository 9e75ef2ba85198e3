/*
 * Hands eight component types of the enemy soldiers to the shared registry, one Register call per
 * type; it creates no objects and keeps no state.
 */
#include "game/enemies/RegisterEnemyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/enemies/BaseEnemyController.h"
#include "game/enemies/EnemyBaseShootController.h"
#include "game/enemies/EnemyBaseWeaponControl.h"
#include "game/enemies/EnemyFootStepAudio.h"
#include "game/enemies/EnemyLK.h"
#include "game/enemies/EnemyReloadBar.h"

namespace game {

void RegisterEnemyComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<BaseEnemyController>();
  r.Register<EnemyBaseShootController>();
  r.Register<EnemyBaseWeaponControl>();
  // This type and WeaponEnemy have no include named after them; the enemy headers above bring them
  // in.
  r.Register<EnemyShotgunControl>();
  r.Register<WeaponEnemy>();
  r.Register<EnemyLK>();
  r.Register<EnemyReloadBar>();
  r.Register<EnemyFootStepAudio>();
}

}  // namespace game

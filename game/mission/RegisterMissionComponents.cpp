/*
 * Adds the mission's component types to the shared registry, from which templates are built by
 * type name. A derived type needs its own entry: registering Point does not cover PlayerPoint or
 * EnemyPoint. Register a type before building templates that use it.
 */
#include "game/mission/RegisterMissionComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/mission/FailPopUp.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/LevelDataRecords.h"
#include "game/mission/MapEnvironmentManager.h"
#include "game/mission/Points.h"

namespace game {

void RegisterMissionComponents() {
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<GameManager>();
  r.Register<LevelControl>();
  r.Register<EnemyWave>();
  r.Register<Point>();
  r.Register<PlayerPoint>();
  r.Register<EnemyPoint>();
  r.Register<SupCamPoint>();
  r.Register<RocketPoint>();
  r.Register<MachineGunSpawnPoint>();
  r.Register<FailPopUp>();
  r.Register<MapEnvironmentManager>();
}

}  // namespace game

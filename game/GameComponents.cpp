/*
 * Fills the process-wide component registry and sets up single worlds on top of it. The registry
 * is filled by the first call and shared by later ones, while layers, content root, seed,
 * preferences and service connections are applied to each world passed in. Preparing a world
 * registers the types first, so a caller need not do it separately.
 */
#include "game/GameComponents.h"

#include <mutex>

#include "engine/EngineComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/cameras/RegisterCameraComponents.h"
#include "game/core/GlobalTimer.h"
#include "game/core/IndicatorObjectPool.h"
#include "game/core/LayerConfig.h"
#include "game/core/MessageManager.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/SelfDespawning.h"
#include "game/core/SmartPool.h"
#include "game/core/TargetIndicator.h"
#include "game/data/ContentRoot.h"
#include "game/data/DataController.h"
#include "game/data/ResourceHelper.h"
#include "game/data/SceneMarkers.h"
#include "game/enemies/RegisterEnemyComponents.h"
#include "game/enemies/RegisterVehicleComponents.h"
#include "game/mission/MissionServices.h"
#include "game/mission/RegisterMissionComponents.h"
#include "game/mission/SceneController.h"
#include "game/mission/TimeController.h"
#include "game/player/RegisterBodyComponents.h"
#include "game/props/RegisterPropComponents.h"
#include "game/services/GameServiceComponents.h"
#include "game/services/RewardedAdvertsOutlet.h"
#include "game/ui/RegisterEffectComponents.h"
#include "game/ui/RegisterHudComponents.h"
#include "game/ui/map/RegisterWorldMapComponents.h"
#include "game/ui/menu/RegisterMenuComponents.h"
#include "game/ui/results/RegisterResultsComponents.h"
#include "game/ui/settings/RegisterSettingsComponents.h"
#include "game/weapons/RegisterWeaponComponents.h"

namespace game {

void RegisterGameComponents() {
  engine::RegisterEngineComponents();
  static std::once_flag once;
  // A thread that arrives while another is still registering waits here until the list is done, so
  // no caller returns to a half-filled registry. If the list throws, the flag stays unset and the
  // next call starts again from the first entry.
  std::call_once(once, [] {
    auto& r = engine::ComponentRegistry::Instance();
    r.Register<MessageManager>();
    r.Register<DataController>();
    r.Register<GlobalTimer>();
    r.Register<LayerConfig>();
    r.Register<LevelConfig>();
    r.Register<EditMap>();
    r.Register<TimeController>();
    r.Register<SceneController>();
    r.Register<MainMenuController>();
    r.Register<Korvane::Tools::SmartPool>();
    r.Register<Korvane::Tools::PoolIdentify>();
    r.Register<ResourceHelper>();
    r.Register<TargetIndicator>();
    r.Register<OnScreenObjectPool>();
    r.Register<OffScreenObjectPool>();
    r.Register<AutoDeactiveAfterDelay>();
    r.Register<AutoDespawnAfterFinishAnimation>();
    r.Register<AutoDespawnParticle>();
    r.Register<AutoDeactiveParticle>();
    r.Register<AutoDestroy>();
    r.Register<Rotate>();
    r.Register<InstantiteSpawTemplates>();
    r.Register<DropObject>();
    RegisterMissionComponents();
    RegisterGameServiceComponents();
    RegisterBodyComponents();
    RegisterEnemyComponents();
    RegisterCameraComponents();
    RegisterHudComponents();
    RegisterMenuComponents();
    RegisterResultsComponents();
    RegisterEffectComponents();
    RegisterWeaponComponents();
    RegisterPropComponents();
    RegisterVehicleComponents();
    RegisterWorldMapComponents();
    RegisterSettingsComponents();
  });
}

// Takes the settings by value and moves parts out of them. Because they hold a unique_ptr they
// cannot be copied, so a caller with a named WorldSettings must std::move it in.
void PrepareWorld(engine::World& world, WorldSettings settings) {
  RegisterGameComponents();
  RegisterGameLayers(world);
  UseContentRoot(world, settings.contentRoot);
  // An empty folder skips the call and leaves the world's path as it was; the content root above
  // is passed on even when empty.
  if (!settings.dataFolder.empty()) world.SetPersistentDataPath(std::move(settings.dataFolder));
  // Two worlds prepared with default settings both get seed 1; pass different seeds for runs that
  // should differ.
  world.GetRandom().Seed(settings.seed);
  // Ownership moves out of the settings here; null skips the call.
  if (settings.prefs) PlayerPrefs::Use(world, std::move(settings.prefs));
  ConnectMissionServices(world);
  ConnectRewardedAdverts(world);
}

}  // namespace game

/*
 * Builds the chosen mission and then walks it to its first wave. OnStart creates the level, its
 * map and the navigation mesh straight away, while the fight waits for the OnSceneLoaded message.
 * StartGame then shows the intro if it is still due, and AfterIntro either offers a trial weapon
 * or starts the wave. The steps share levelData and levelControl; when loading fails levelControl
 * stays empty and the later steps do nothing.
 */
#include "game/mission/GameManager.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/nav/Navigation.h"
#include "engine/resources/Templates.h"
#include "game/core/GameConstain.h"
#include "game/core/MessageManager.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/DataController.h"
#include "game/data/RewardKey.h"

namespace game {

std::string LevelTemplatePath(std::int32_t level, bool machineGunTrainingDone,
                              bool sniperTrainingDone) {
  if (level == 0) return "Level/Level_Tut_SMG";
  // Mission 3 gives "Level/Level_Tut_MachineGun" while the flag is false and "Level/Level_3" once
  // it is true.
  if (level == 3 && !machineGunTrainingDone) return "Level/Level_Tut_MachineGun";
  if (level == 5 && !sniperTrainingDone) return "Level/Level_Tut_Sniper";
  return fmt::format("Level/Level_{}", level);
}

std::string LevelTemplatePath(std::int32_t level) {
  return LevelTemplatePath(level, PlayerPrefs::GetInt(GameConstain::MACHINEGUN_CONTROL_TUT) != 0,
                           PlayerPrefs::GetInt(GameConstain::SNIPER_CONTROL_TUT) != 0);
}

namespace {

std::string IntroShownKey(std::int32_t region) {
  return fmt::format("SHOW_INTRO_{}", region);
}

// Template roots may be authored anywhere; missions and maps stand at the
// origin, unrotated.
void PlaceAtOrigin(engine::GameObject& object) {
  object.GetTransform().SetPosition(glm::vec3(0.0f));
  object.GetTransform().SetRotation(glm::identity<glm::quat>());
}

}  // namespace

void GameManager::OnStart() {
  LoadLevel();
  if (DataController* data = DataController::Instance()) data->isNewLevel = false;
  // The bus is given a pointer to this manager, so OnDestroy has to take it off again.
  if (MessageManager* bus = MessageManager::Instance())
    bus->AddSubcriber(VellMessageType::OnSceneLoaded, this);
}

void GameManager::OnDestroy() {
  if (MessageManager* bus = MessageManager::Instance())
    bus->RemoveSubcriber(VellMessageType::OnSceneLoaded, this);
}

void GameManager::Handle(const Message& message) {
  if (message.type == VellMessageType::OnSceneLoaded) StartGame();
}

void GameManager::LoadLevel() {
  DataController* data = DataController::Instance();
  if (!data) {
    engine::Log::Error("No save to take the mission from");
    return;
  }
  const std::int32_t n = data->levelSelect;
  const LevelData* chosen = data->GetLevelData(n);
  if (!chosen) {
    engine::Log::Error("No mission data for level {}", n);
    return;
  }
  // Kept as a copy, because the intro check and the weapon offer read it long after this call.
  levelData = *chosen;

  engine::World& world = GetWorld();
  engine::GameObject* level = world.Service<engine::Templates>().Instantiate(LevelTemplatePath(n));
  LevelControl* control = level ? level->GetComponent<LevelControl>() : nullptr;
  // A template without a LevelControl cannot run a mission, so whatever was created is destroyed
  // and levelControl is left unset.
  if (!control) {
    if (level) world.Destroy(*level);
    engine::Log::Error("Không load được Level {} từ Resource!", n);
    return;
  }
  PlaceAtOrigin(*level);
  levelControl = control;
  MissionLinks& links = MissionLinks::Of(world);
  // The HUD learns the number of waves before InitWave runs at the end of LoadMap.
  if (IWaveProgress* progress = links.waveProgress.Get())
    progress->Init(static_cast<std::int32_t>(control->waveDatas.size()));
  LoadMap();
  if (IAnalyticsSink* analytics = links.analytics.Get())
    analytics->LogEvent(fmt::format("ENTER_LEVEL_{}_Difficulty_{}", n, data->difficultySelect));
}

void GameManager::LoadMap() {
  LevelControl* control = levelControl.Get();
  if (!control) return;
  engine::World& world = GetWorld();
  if (engine::GameObject* map = world.Service<engine::Templates>().Instantiate(
          fmt::format("Map/Map_{}", control->mapID))) {
    // Must come before the sources are collected, so that the mesh is built from the map where it
    // finally stands.
    PlaceAtOrigin(*map);
    goMap = map;
    // The map's ground and cover carry the walkable surface; the player and
    // the enemies walk on the mesh built from them.
    engine::NavMeshBuildDescription navigation;
    engine::CollectNavMeshSources(*map, navigation);
    world.Service<engine::Navigation>().Build(navigation);
  }
  // Runs after the mesh is built, since the player it places walks on it; it runs even when the
  // map could not be created.
  control->InitWave();
}

void GameManager::StartGame() {
  LevelControl* control = levelControl.Get();
  // Empty when LoadLevel failed, in which case there is nothing to start.
  if (!control) return;
  MissionLinks& links = MissionLinks::Of(GetWorld());
  // Each region opens with its intro until the player has seen it once; the
  // HUD reports the showing through OnIntroShown.
  IMissionHud* hud = links.hud.Get();
  // The key is per region, so for region 2 it is "SHOW_INTRO_2"; a missing HUD skips the intro
  // rather than blocking the mission.
  if (hud && PlayerPrefs::GetInt(IntroShownKey(levelData.region)) == 0) {
    hud->SpawnIntro(fmt::format("Intro_{}", control->mapID),
                    [self = engine::Handle<GameManager>(this)] {
                      if (GameManager* manager = self.Get()) manager->AfterIntro();
                    });
  } else {
    AfterIntro();
  }
  // Asked for on both paths, without waiting for an intro to end.
  if (IAudioPlayer* audio = links.audio.Get()) audio->PlaySfx(GameConstain::MISSION_START, 1.0f);
}

void GameManager::OnIntroShown() {
  PlayerPrefs::SetInt(IntroShownKey(levelData.region), 1);
}

void GameManager::AfterIntro() {
  // While an offer is open the wave is not started from here.
  if (CheckShowTryWeapopPopUp()) return;
  if (LevelControl* control = levelControl.Get()) control->StartWave();
}

bool GameManager::CheckShowTryWeapopPopUp() {
  // Any reason not to offer returns false, so AfterIntro goes on to the wave: no key, an
  // unreadable key, no save, an unknown weapon or one already owned.
  if (levelData.TryWeapon.Key.empty()) return false;
  const std::optional<WeaponRef> ref = ParseWeaponRef(levelData.TryWeapon.Key);
  DataController* data = DataController::Instance();
  if (!ref || !data) return false;
  const WeaponInGameData* weapon = data->GetWeaponIngameData(ref->weaponType, ref->index);
  if (!weapon || weapon->isOwned) return false;
  // Without a HUD nobody could answer the offer, and the wave would never start.
  IMissionHud* hud = MissionLinks::Of(GetWorld()).hud.Get();
  if (!hud) return false;
  // Stored before the HUD is called, so IsTryWeapon already answers true while the offer is on
  // screen.
  tryWeaponData = *weapon;
  indexTryWeaponInData = ref->index;
  hud->ShowTryWeapon(*tryWeaponData, levelData.TryWeapon.GetValueToInt());
  return true;
}

void GameManager::DontTryWeapon() {
  tryWeaponData.reset();
  // Goes back to -1 together with the emptied weapon, so the two fields never describe different
  // offers.
  indexTryWeaponInData = -1;
}

bool GameManager::IsTryWeapon(WeaponInGameData& weaponInGameData, std::int32_t& index) const {
  // Without a trial weapon both output arguments keep the caller's values.
  if (!tryWeaponData) return false;
  weaponInGameData = *tryWeaponData;
  index = indexTryWeaponInData;
  return true;
}

}  // namespace game

/*
 * Runs the training fight on top of the level controller's waves. GenEnemies raises the current
 * group's dummies from a routine, and each is added to the level's enemies and reports its fall
 * back here. ActiveNextWave then moves on, starting the next wave and arming the player if its
 * cover asks for another weapon, or reloading the mission scene after the last one.
 */
#include "game/mission/TutorialController.h"

#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "game/core/GameConstain.h"
#include "game/data/DataController.h"
#include "game/data/GameDataSave.h"
#include "game/enemies/EnemyDummyController.h"
#include "game/mission/FightLinks.h"
#include "game/mission/ISceneLoader.h"

namespace game {

void TutorialController::OnStart() {
  if (DataController* data = DataController::Instance()) {
    data->SetGrenade(1);
    data->SetMedKit(1);
  }
  // The counts are set first, so the refreshed texts show the new values.
  if (IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get()) {
    hud->UpdateGrenadeText();
    hud->UpdateMedKitText();
  }
}

void TutorialController::GenEnemies() {
  TraceGroup();
  StartRoutine(RaiseGroup(CurrentEnemyGroup()));
}

engine::Routine TutorialController::RaiseGroup(engine::Handle<EnemyWave> group) {
  if (!group) co_return;
  co_await engine::WaitForSeconds(group->startDelay);
  // The group may vanish during a wait, so its handle is tested again before each access. With a
  // start delay of 1 s, three dummies rise at about 1.0, 1.2 and 1.4 s.
  for (size_t i = 0; group && i < group->enemyModelList.size(); ++i) {
    RaiseDummy(group->enemyModelList[i]);
    co_await engine::WaitForSeconds(kDummyInterval);
  }
}

void TutorialController::RaiseDummy(const EnemyModelData& record) {
  engine::GameObject* body = GetWorld().Service<engine::Templates>().Instantiate(goEnemyDummy);
  auto* dummy = body ? body->GetComponent<EnemyDummyController>() : nullptr;
  if (!dummy) {
    engine::Log::Warning("TutorialController: no training dummy in {}", goEnemyDummy);
    // A body without the dummy component is destroyed, so that it does not stay in the scene as an
    // enemy the level knows nothing of.
    if (body) GetWorld().Destroy(*body);
    return;
  }
  // Without a spawn point the dummy stays where its template puts it.
  if (const engine::GameObject* spawn = record.spawnPoint.Get()) {
    body->GetTransform().SetPosition(spawn->GetTransform().position());
    body->GetTransform().SetRotation(spawn->GetTransform().rotation());
  }
  // It reports its fall to this level, whichever the game manager holds.
  dummy->levelControl = this;
  // The dummy gets its level and its values before its wave starts, and joins the level's enemies
  // last.
  dummy->Init(record.id, record.moveHeight, record.canChangePatrolPoint, record.maxHP,
              record.weaponType, record.damage, record.fireRate);
  dummy->StartWave(nullptr);
  AddEnemy(*dummy);
}

void TutorialController::ActiveNextWave() {
  if (IsMissionOver()) return;
  AdvanceWave();
  // Asked again because AdvanceWave may just have passed the last wave.
  if (!IsMissionOver()) {
    StartWave();
    const TargetCover* cover = GetCurrentTargetCover();
    const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
    // A sniper cover arms a player who holds anything else and leaves one who already holds a
    // sniper weapon alone. With no player linked, the controls and camera are still set up.
    if (cover && cover->weaponType != WeaponType::Machinegun &&
        (!player || player->CurrentWeaponType() != cover->weaponType))
      ArmPlayerFor(cover->weaponType);
    ShowWaveProgress();
  } else {
    TraceMissionEnd("complete");
    StartRoutine(ReloadMissionLater());
  }
  LogWaveComplete();
}

void TutorialController::ArmPlayerFor(WeaponType type) {
  FightLinks& fight = FightLinks::Of(GetWorld());
  if (IMissionPlayer* player = Links().player.Get()) player->EquipWeapon(type);
  IAimCamera* camera = fight.camera.Get();
  if (camera && type == WeaponType::Sniper) camera->ChangeCamera(CameraType::Sniper);
  DataController* data = DataController::Instance();
  const WeaponInGameData* weapon = data ? data->GetCurrentWeaponInGameData(type) : nullptr;
  if (IPlayerControls* controls = fight.controls.Get()) {
    std::vector<WeaponInGameData> shown;
    // The controls get a list of one weapon, or an empty one when the data has none equipped of
    // this kind.
    if (weapon) shown.push_back(*weapon);
    controls->SetUpWeaponUIEquipments(shown);
  }
  // The framing the player's own set-up gives the camera.
  if (camera) camera->SetDamping(glm::vec3(0.1f, 0.5f, 1.5f), 0.1f);
}

engine::Routine TutorialController::ReloadMissionLater() {
  co_await engine::WaitForSeconds(kReloadDelay);
  // The false keeps the loading screen up until the reloaded mission reports ready; the true marks
  // this as a later load, not the start-up one.
  if (ISceneLoader* loader = ISceneLoader::Of(&GetWorld()))
    loader->LoadScene(GameConstain::GamePlay, "Mission_loading", false, true);
}

}  // namespace game

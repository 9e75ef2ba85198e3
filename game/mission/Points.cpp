/*
 * Lets the placed points act: an enemy cover picks the next one, and two trigger points hand the
 * player a heavy weapon. The trigger points turn their colliders into triggers on creation, and
 * the machine-gun point also sets up its gun on start. When the player's collider enters, the
 * weapon's handle and the mission's player are looked up, and nothing happens if either is absent.
 */
#include "game/mission/Points.h"

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Templates.h"
#include "game/core/LayerConfig.h"
#include "game/data/DataController.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

namespace {

bool IsPlayer(const engine::Collider& other) {
  return other.GetLayer() == GameLayers::Player;
}

// Templates cannot mark a collider as a trigger, so a trigger point turns
// the colliders on its own object into its volume.
void MakeTriggers(const engine::GameObject& object) {
  std::vector<engine::Collider*> colliders;
  object.GetComponents(colliders);
  // This takes in every collider on the object, so a solid one must sit on another object to go on
  // blocking.
  for (engine::Collider* collider : colliders) collider->SetIsTrigger(true);
}

}  // namespace

EnemyPoint* EnemyPoint::GetNextPoint() const {
  if (nextPoint.empty()) return nullptr;
  // Relies on Range leaving out its upper bound: three entries give 0, 1 or 2. The chosen handle
  // may itself be empty, so callers must expect null even from a filled list.
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(nextPoint.size()));
  return nextPoint[static_cast<size_t>(pick)].Get();
}

void RocketPoint::OnCreate() {
  MakeTriggers(GetGameObject());
}

void RocketPoint::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  engine::GameObject* launcher = rocketControl.Get();
  IMissionPlayer* player = MissionLinks::Of(GetWorld()).player.Get();
  if (launcher && player) player->ChangeToStateRocket(*launcher);
}

void MachineGunSpawnPoint::OnCreate() {
  MakeTriggers(GetGameObject());
}

void MachineGunSpawnPoint::OnStart() {
  DataController* data = DataController::Instance();
  // Each early return leaves machineGunControl empty, and walking into the point then does
  // nothing.
  if (!data) return;
  const WeaponInGameData* equipped = data->GetCurrentWeaponInGameData(WeaponType::Machinegun);
  if (!equipped) return;
  engine::GameObject* gun = GetWorld().Service<engine::Templates>().Instantiate(
      "Weapon/" + equipped->ID, &GetGameObject());
  if (!gun) return;
  // Stands exactly on the point, turned as the point is.
  gun->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  gun->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
  machineGunControl = gun;
}

void MachineGunSpawnPoint::OnTriggerEnter(engine::Collider& other) {
  if (!IsPlayer(other)) return;
  engine::GameObject* gun = machineGunControl.Get();
  IMissionPlayer* player = MissionLinks::Of(GetWorld()).player.Get();
  if (gun && player) player->ChangeToStateMachinegun(*gun);
}

}  // namespace game

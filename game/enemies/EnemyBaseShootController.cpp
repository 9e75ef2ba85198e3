/*
 * Equips a soldier with a weapon model from the resource helper, fires it at the player and lets
 * it fall at death. Init stores the model's control in weaponControl, and Shoot and DropWeapon
 * work through that handle, so both do nothing until Init has found a weapon. Call lets DropWeapon
 * be reached by name.
 */
#include "game/enemies/EnemyBaseShootController.h"

#include <glm/gtc/quaternion.hpp>

#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

void EnemyBaseShootController::Init(WeaponType weaponType, std::int32_t damage, float rate) {
  // Stored before the early return below, so ShotInterval follows the new rate even when no weapon
  // model is found.
  fireRate = rate;
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  engine::GameObject& container =
      weaponContainerTrans ? *weaponContainerTrans.Get() : GetGameObject();
  engine::GameObject* weapon = helper ? helper->GetEnemyWeapon(weaponType, container) : nullptr;
  if (!weapon) return;
  weapon->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  weapon->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
  weaponControl = weapon->GetComponent<EnemyBaseWeaponControl>();
  if (EnemyBaseWeaponControl* control = weaponControl.Get()) {
    control->damage = damage;
    control->owner = GetGameObject().GetComponentInParent<EnemyBase>();
  }
}

void EnemyBaseShootController::Shoot() {
  EnemyBaseWeaponControl* control = weaponControl.Get();
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  engine::Transform* chest = player ? player->GetHeadTargetTrans() : nullptr;
  if (control && chest) control->Shooting(chest->position());
}

void EnemyBaseShootController::DropWeapon() {
  EnemyBaseWeaponControl* control = weaponControl.Get();
  if (!control) return;
  engine::GameObject& weapon = control->GetGameObject();
  // A weapon without a parent skips this block, so dropping it a second time adds no second push.
  if (weapon.GetParent()) {
    weapon.SetParent(nullptr, true);
    if (auto* rb = weapon.GetComponent<engine::Rigidbody>()) {
      // Kinematic goes off before the push, because a kinematic body does not respond to forces.
      rb->SetIsKinematic(false);
      rb->AddForce(glm::vec3(0.0f, kDropForce, 0.0f));
    }
  }
  std::vector<engine::Collider*> colliders;
  weapon.GetComponentsInChildren(colliders, true);
  for (engine::Collider* collider : colliders) collider->SetEnabled(true);
}

bool EnemyBaseShootController::Call(std::string_view name) {
  if (name != "DropWeapon") return false;
  DropWeapon();
  return true;
}

}  // namespace game

/*
 * Bends the upper chest towards the player after the animation has posed the body. OnStart finds
 * the bones, and each base-layer pass then asks IsAiming, measures the pitch to the player, stores
 * the goal through SetTargetRotation and eases applied_ towards it. A missing rig, controller or
 * upper chest leaves the animation's pose alone.
 */
#include "game/enemies/EnemyLK.h"

#include <glm/geometric.hpp>

#include <algorithm>

#include "engine/anim/HumanBones.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/BaseEnemyController.h"
#include "game/mission/FightLinks.h"
#include "game/mission/Points.h"
#include "game/player/PlayerIK.h"

namespace game {

void EnemyLK::OnStart() {
  if (!animator) animator = GetGameObject().GetComponent<engine::Animator>();
  if (!enemyController)
    enemyController = GetGameObject().GetComponentInParent<BaseEnemyController>();
  const engine::Animator* rig = animator.Get();
  if (!rig) return;
  chestBone = RigBone(*rig, engine::HumanBone::Chest);
  upperChestBone = RigBone(*rig, engine::HumanBone::UpperChest);
}

bool EnemyLK::IsAiming() const {
  const BaseEnemyController* enemy = enemyController.Get();
  if (!enemy) return false;
  const EnemyState state = enemy->currentState;
  if (state == EnemyState::Move || state == EnemyState::Dead) return false;
  const EnemyPoint* point = enemy->patrolPoint.Get();
  // At a point without cover the aim also holds in states such as Reload, not just while shooting.
  return state == EnemyState::Shoot || (point && point->coverType == CoverType::None);
}

glm::quat EnemyLK::InChestFrame(float degrees) const {
  const BaseEnemyController* enemy = enemyController.Get();
  const engine::GameObject* chest = chestBone.Get();
  if (!enemy || !chest) return glm::identity<glm::quat>();
  const glm::quat world = glm::angleAxis(glm::radians(degrees), enemy->GetTransform().right());
  const glm::quat chestWorld = chest->GetTransform().rotation();
  // Re-expresses the world turn in the chest's axes. Set as the local rotation of a bone directly
  // under the chest, it gives the chest's world rotation turned by `degrees` about the soldier's
  // right axis.
  return glm::inverse(chestWorld) * world * chestWorld;
}

void EnemyLK::SetTargetRotation(float xRot) {
  targetRotation = InChestFrame(armsRotation + xRot);
}

void EnemyLK::OnAnimatorIK(int layerIndex) {
  engine::Animator* rig = animator.Get();
  const BaseEnemyController* enemy = enemyController.Get();
  const engine::GameObject* upperChest = upperChestBone.Get();
  if (layerIndex != 0 || !rig || !enemy || !upperChest) return;
  if (!IsAiming()) {
    aiming_ = false;
    return;
  }
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  const engine::Transform* chest = player ? player->GetHeadTargetTrans() : nullptr;
  if (!chest) return;
  const glm::vec3 toPlayer = chest->position() - enemy->GetTransform().position();
  if (glm::length(toPlayer) < 1e-4f) return;
  const float pitch = engine::Transform::ToEuler(engine::Transform::LookRotation(toPlayer)).x;
  SetTargetRotation(pitch);
  // The first aiming pass starts from the animated pose, so the chest doesn't jump from a rotation
  // left by an earlier aim.
  if (!aiming_) applied_ = upperChest->GetTransform().localRotation();
  aiming_ = true;
  // At 60 frames a second the step is about 0.67 of the remaining way; below 40 it is capped at 1,
  // so the slerp can't overshoot the goal.
  const float step = std::min(1.0f, GetWorld().GetTime().deltaTime * kFollowRate);
  applied_ = glm::slerp(applied_, targetRotation, step);
  rig->SetBoneLocalRotation(engine::HumanBone::UpperChest, applied_);
}

}  // namespace game

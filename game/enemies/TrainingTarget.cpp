/*
 * Stands a soldier's figure on its enemy point and passes its hits and death to the helpers shared
 * with the other troops. StartWave stores and claims the point, and Dead later hands that same
 * point to FallAndReport, which frees it.
 */
#include "game/enemies/TrainingTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/enemies/EnemyTrace.h"
#include "game/enemies/TrooperReactions.h"

namespace game {

void TrainingTarget::StartWave(EnemyPoint* targetPoint) {
  // Without a point the target stays where it is, in its present state.
  if (!targetPoint) return;
  patrolPoint = targetPoint;
  targetPoint->isTargeted = true;
  GetTransform().SetPosition(targetPoint->GetTransform().position());
  GetTransform().SetRotation(targetPoint->GetTransform().rotation());
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    anim->Cover(targetPoint->coverType, targetPoint->coverDirection);
    anim->Cover();
  }
  SetEnemyState(*this, EnemyState::Cover);
}

void TrainingTarget::GetHit(std::int32_t hitType) {
  PlayHitReaction(*this, animatorController.Get(), hitType);
}

LevelControl* TrainingTarget::Level() const {
  // A level set on the target itself wins over the mission's.
  return levelControl ? levelControl.Get() : MissionLevel(GetWorld());
}

void TrainingTarget::Dead(const glm::vec3& direction) {
  FallAndReport(*this, patrolPoint.Get(), animatorController.Get(), Level(), direction);
}

}  // namespace game

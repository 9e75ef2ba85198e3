/*
 * Holds the shared hit and death sequences as free functions that work on whatever enemy, body and
 * point the caller passes. They store nothing between calls; body and point may be null, and the
 * steps that need them are then skipped.
 */
#include "game/enemies/TrooperReactions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/enemies/EnemyTrace.h"
#include "game/enemies/KillCamera.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {

void PlayHitReaction(EnemyBase& enemy, CharactorAnimatorController* body, std::int32_t hitType) {
  // Leaving here skips the sound as well as the animation.
  if (body && body->IsPlayingState(kHitReactionState, kHitReactionLayer)) return;
  if (body) body->GetHit(hitType);
  if (enemy.sfxHitBodys.empty()) return;
  engine::World& world = enemy.GetWorld();
  // The pick is used directly as an index, so Range must leave out its upper bound: three sounds
  // give 0, 1 or 2.
  const int pick = world.GetRandom().Range(0, static_cast<int>(enemy.sfxHitBodys.size()));
  PlayEnemySfx(world, enemy.sfxHitBodys[static_cast<std::size_t>(pick)]);
}

void FallAndReport(EnemyBase& enemy, EnemyPoint* point, CharactorAnimatorController* body,
                   LevelControl* level, const glm::vec3& impulse) {
  engine::World& world = enemy.GetWorld();
  if (point) point->isTargeted = false;
  SetEnemyState(enemy, EnemyState::Dead);
  if (body) body->OnDead(impulse);
  // The callback borrows this function's locals by reference, so it is valid only until
  // FallAndReport returns.
  ReportEnemyDeath(enemy, level, LastKillSlowMotion{}, [&] {
    ShowKillCamera(world, enemy.GetTransform(), point, body, kKillCameraBlend);
  });
  SendEnemyMessage(world, VellMessageType::OnKillEnermy, enemy.currentType);
}

}  // namespace game

/*
 * Shared steps of enemies that travel between points. SetOffToPoint claims a point and starts the
 * agent, and IsAtPoint is then polled until the enemy is near enough.
 */
#include "game/enemies/PointTravel.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyTrace.h"
#include "game/mission/FightLinks.h"

namespace game {

bool IsFightOver(engine::World& world) {
  const IFightPlayer* player = FightLinks::Of(world).player.Get();
  // With no player linked the fight counts as still on, so enemies keep acting.
  if (!player) return false;
  const PlayerState state = player->CurrentState();
  return state == PlayerState::Win || state == PlayerState::Dead;
}

void SetOffToPoint(EnemyBase& enemy, engine::NavMeshAgent* nav, EnemyPoint* point,
                   engine::Handle<EnemyPoint>& keep) {
  if (!point) return;
  point->isTargeted = true;
  // Overwrites the previous point without releasing it, so the caller must clear that one's
  // isTargeted first.
  keep = point;
  SetEnemyState(enemy, EnemyState::Move);
  if (!nav) return;
  // The agent may have been switched off on an earlier arrival, so it is enabled before it gets a
  // destination.
  nav->SetEnabled(true);
  nav->speed = enemy.moveSpeed;
  nav->SetDestination(point->GetTransform().position());
}

bool IsAtPoint(const EnemyBase& enemy, const EnemyPoint& point) {
  const glm::vec3 a = enemy.GetTransform().position();
  const glm::vec3 b = point.GetTransform().position();
  // Offsets of 0.3 in x and 0.3 in z give about 0.42 and count as arrived, whatever the difference
  // in height.
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z)) <= kPointReachDistance;
}

}  // namespace game

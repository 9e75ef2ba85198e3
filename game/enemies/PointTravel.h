#pragma once
// What the tank and the flamethrower trooper share on the way to their
// points: setting off, noticing arrival, and standing still while the fight
// is over for the player.

#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"

namespace engine {
class World;
}

namespace game {

// How near the point counts as arrived, metres.
inline constexpr float kPointReachDistance = 0.5f;
// Seconds the last slide onto the point takes.
inline constexpr float kPointSettleTime = 0.5f;

// The player has won or is down: enemies hold still.
bool IsFightOver(engine::World& world);

// Marks the point taken, keeps it in `keep`, switches the agent on at full
// speed towards it and sets the enemy moving. Nothing without a point.
void SetOffToPoint(EnemyBase& enemy, engine::NavMeshAgent* nav, EnemyPoint* point,
                   engine::Handle<EnemyPoint>& keep);

// The enemy stands within kPointReachDistance of the point (on the ground
// plane: the agent's height over the mesh does not count).
bool IsAtPoint(const EnemyBase& enemy, const EnemyPoint& point);

}  // namespace game

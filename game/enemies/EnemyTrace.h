#pragma once
// The trace lines of the enemies (written only while the world's trace has a
// sink, so a mission without a trace builds no JSON):
//   {"kind": "enemy", "name": <object name>, "type": <EnemyType name>,
//    "state": <EnemyState name>}                 on every change of state
//   {"kind": "enemy_shot", "name": <object name>, "weapon": <WeaponType name>,
//    "result": "hit" | "miss" | "near" | "cover", "damage": <dealt to the player>}
//                                                 once per shot (a shotgun's
//                                                 pellets count as one shot)
// "near" is a shot that reached the player while he could not be hurt (the
// tracer passes beside him); "cover" one stopped by scenery.

#include <cstdint>
#include <string_view>

#include "game/core/GameEnums.h"

namespace game {

class EnemyBase;

// Sets the enemy's state and, when it changed, writes the line.
void SetEnemyState(EnemyBase& enemy, EnemyState state);

enum class EnemyShotResult { Hit, Miss, Near, Cover };
void TraceEnemyShot(const EnemyBase& enemy, WeaponType weapon, EnemyShotResult result,
                    std::int32_t damage);

}  // namespace game

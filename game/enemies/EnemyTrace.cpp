/*
 * Stores an enemy's new state and reports state changes and shots to the world's trace as JSON
 * objects, whose fields keep the order in which they are assigned here.
 */
#include "game/enemies/EnemyTrace.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/core/GameEnumNames.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

void SetEnemyState(EnemyBase& enemy, EnemyState state) {
  if (enemy.currentState == state) return;
  // Stored before the trace is asked, so the change takes effect with tracing off as well.
  enemy.currentState = state;
  engine::Trace& trace = enemy.GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  nlohmann::ordered_json fields;
  fields["name"] = enemy.GetGameObject().GetName();
  fields["type"] = ToString(enemy.currentType);
  fields["state"] = ToString(state);
  trace.Emit("enemy", fields);
}

void TraceEnemyShot(const EnemyBase& enemy, WeaponType weapon, EnemyShotResult result,
                    std::int32_t damage) {
  engine::Trace& trace = enemy.GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  // Indexed by the enumerator's value, so the names must stay in the order of EnemyShotResult:
  // Near has the value 2 and picks "near".
  static constexpr std::array<std::string_view, 4> kResults = {"hit", "miss", "near", "cover"};
  nlohmann::ordered_json fields;
  fields["name"] = enemy.GetGameObject().GetName();
  fields["weapon"] = ToString(weapon);
  fields["result"] = kResults[static_cast<std::size_t>(result)];
  fields["damage"] = damage;
  trace.Emit("enemy_shot", fields);
}

}  // namespace game

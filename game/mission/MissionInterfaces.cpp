/*
 * Holds the set-up enemy kinds share: it stores the id and relocation flag, then fills the health
 * from maxHP if a health component is linked.
 */
#include "game/mission/MissionInterfaces.h"

#include "game/enemies/EnemyHealth.h"

namespace game {

void EnemyBase::Init(std::int32_t enemyId, [[maybe_unused]] MoveType height, bool canChange,
                     std::int32_t maxHP, [[maybe_unused]] WeaponType weaponType,
                     [[maybe_unused]] std::int32_t damage, [[maybe_unused]] float fireRate) {
  id = enemyId;
  canChangePatrolPoint = canChange;
  if (EnemyHealth* health = enemyHealth.Get()) health->InitHP(maxHP);
}

}  // namespace game

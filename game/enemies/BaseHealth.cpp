/*
 * Takes damage off the health; a hit of 50 on 30 leaves 0 but returns 50.
 */
#include "game/enemies/BaseHealth.h"

#include <algorithm>

#include "game/weapons/DamageTrace.h"

namespace game {

std::int32_t BaseHealth::LoseHealth(std::int32_t damage, std::string_view part) {
  health = std::max(0, health - damage);
  TraceDamage(GetGameObject(), part, damage, health);
  return damage;
}

}  // namespace game

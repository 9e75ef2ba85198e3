#pragma once
// The names of the enumerations as traces and logs show them: the names the
// values have in the code.

#include <string_view>

#include "game/core/GameEnums.h"

namespace game {

std::string_view ToString(PlayerState state);
std::string_view ToString(WeaponType type);
std::string_view ToString(EnemyType type);
std::string_view ToString(EnemyState state);

}  // namespace game

#pragma once
// The trace line of one hit that landed on a damage receiver:
//   {"kind": "damage", "target": <object name>, "part": <BoneType name or
//    "Body">, "amount": <damage dealt>, "health": <health left>}
// Written only while the world's trace has a sink, so a mission without a
// trace builds no JSON. Every health component calls it for each hit it
// takes, a hit of 0 damage included.

#include <cstdint>
#include <string_view>

#include "game/core/GameEnums.h"

namespace engine {
class GameObject;
}

namespace game {

// "Pelvis", "LeftHips", ..., "Head".
std::string_view BoneTypeName(BoneType type);

// What a hit without a body part (an explosion, a poison tick) names.
inline constexpr std::string_view kDamagePartBody = "Body";

void TraceDamage(const engine::GameObject& target, std::string_view part, std::int32_t amount,
                 std::int32_t healthLeft);

}  // namespace game

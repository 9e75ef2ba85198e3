/*
 * Names body parts and writes each reported hit to the world's trace as one "damage" record.
 */
#include "game/weapons/DamageTrace.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace game {

std::string_view BoneTypeName(BoneType type) {
  static constexpr std::array<std::string_view, 12> kNames{
      "Pelvis",    "LeftHips", "LeftKnee",   "RightHips", "RightKnee", "LeftArm",
      "LeftElbow", "RightArm", "RightElbow", "Spine",     "Neck",      "Head"};
  const auto index = static_cast<std::size_t>(type);
  // kNames must follow BoneType's numbering: 11 gives "Head", while 12 or a negative value, huge
  // once cast, gives "Body".
  return index < kNames.size() ? kNames[index] : kDamagePartBody;
}

void TraceDamage(const engine::GameObject& target, std::string_view part, std::int32_t amount,
                 std::int32_t healthLeft) {
  engine::Trace& trace = target.GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  // ordered_json keeps the keys in the order they are assigned.
  nlohmann::ordered_json fields;
  fields["target"] = target.GetName();
  fields["part"] = part;
  fields["amount"] = amount;
  fields["health"] = healthLeft;
  trace.Emit("damage", fields);
}

}  // namespace game

/*
 * Turns enumeration values into text by using the value's integer as an index into a fixed table.
 * Each ToString supplies its own table and leaves the bounds check to NameIn.
 */
#include "game/core/GameEnumNames.h"

#include <array>

namespace game {

namespace {

template <typename E, std::size_t N>
std::string_view NameIn(const std::array<std::string_view, N>& names, E value) {
  // A negative value wraps to a huge size_t, so the single upper-bound test covers both ends: for
  // PlayerState, -1 and 10 both give "?".
  const auto i = static_cast<std::size_t>(value);
  return i < names.size() ? names[i] : std::string_view("?");
}

}  // namespace

std::string_view ToString(PlayerState state) {
  // Names stand in the order of the enum's integers; the views point at string literals, so
  // callers may keep them.
  static constexpr std::array<std::string_view, 10> kNames = {
      "Ready", "Move", "Cover", "Grenade", "Heal", "Reload", "Shoot", "Swap", "Win", "Dead"};
  return NameIn(kNames, state);
}

std::string_view ToString(WeaponType type) {
  static constexpr std::array<std::string_view, 5> kNames = {"SMG", "ShotGun", "Sniper",
                                                             "Machinegun", "Rocket"};
  return NameIn(kNames, type);
}

std::string_view ToString(EnemyType type) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "Soldier1",     "Soldier2", "Soldier3",     "Soldier4",
      "BlackSoldier", "Officer",  "Flamethrower", "Tank"};
  return NameIn(kNames, type);
}

std::string_view ToString(EnemyState state) {
  static constexpr std::array<std::string_view, 6> kNames = {"None",   "Move",  "Cover",
                                                             "Reload", "Shoot", "Dead"};
  return NameIn(kNames, state);
}

}  // namespace game

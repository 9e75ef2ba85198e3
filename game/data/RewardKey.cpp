/*
 * Converts reward keys and weapon references between text and typed values. ParseRewardKey tries
 * the plain names first, then strips the card prefix and leaves the rest to ParseWeaponRef, so
 * both kinds of text share one number check. Nothing here keeps state, and text outside the
 * grammar comes back as an empty optional.
 */
#include "game/data/RewardKey.h"

#include <array>
#include <charconv>
#include <utility>

#include "game/core/Utils.h"

namespace game {
namespace {

constexpr std::array<std::pair<std::string_view, RewardKind>, 5> kPlainKinds = {{
    {"Cash", RewardKind::Cash},
    {"Gold", RewardKind::Gold},
    {"Metal", RewardKind::Metal},
    {"Grenade", RewardKind::Grenade},
    {"MedKit", RewardKind::MedKit},
}};

constexpr std::string_view kCardPrefix = "Card_";
// ParseWeaponRef tests the kind against this upper bound only, because ParseDigits never returns a
// negative number.
constexpr std::int32_t kLastWeaponType = static_cast<std::int32_t>(WeaponType::Rocket);

// One or more ASCII digits that fit an int32.
std::optional<std::int32_t> ParseDigits(std::string_view text) {
  // from_chars would accept a leading minus for a signed type, so the first character is tested
  // here and "-1" is refused.
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "12x" stops short of the end and "3000000000" overflows; both give nothing.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<WeaponRef> ParseWeaponRef(std::string_view text) {
  // The split is at the first "_", so "2_0_1" leaves "0_1" as the index, which ParseDigits
  // refuses.
  const std::size_t separator = text.find('_');
  if (separator == std::string_view::npos) return std::nullopt;
  const std::optional<std::int32_t> kind = ParseDigits(text.substr(0, separator));
  const std::optional<std::int32_t> index = ParseDigits(text.substr(separator + 1));
  if (!kind || !index || *kind > kLastWeaponType) return std::nullopt;
  return WeaponRef{static_cast<WeaponType>(*kind), *index};
}

std::string FormatWeaponRef(WeaponRef weapon) {
  return std::to_string(static_cast<std::int32_t>(weapon.weaponType)) + "_" +
         std::to_string(weapon.index);
}

std::optional<RewardKey> ParseRewardKey(std::string_view key) {
  for (const auto& [name, kind] : kPlainKinds) {
    if (key == name) return RewardKey{kind, {}};
  }
  if (!key.starts_with(kCardPrefix)) return std::nullopt;
  const std::optional<WeaponRef> weapon = ParseWeaponRef(key.substr(kCardPrefix.size()));
  if (!weapon) return std::nullopt;
  return RewardKey{RewardKind::Card, *weapon};
}

std::string FormatCardKey(WeaponRef weapon) {
  return std::string(kCardPrefix) + FormatWeaponRef(weapon);
}

std::string FormatRewardKey(const RewardKey& key) {
  if (key.kind == RewardKind::Card) return FormatCardKey(key.card);
  for (const auto& [name, kind] : kPlainKinds) {
    if (kind == key.kind) return std::string(name);
  }
  return {};
}

std::optional<std::int32_t> ParseRewardAmount(std::string_view value) {
  return Utils::TryParseInt32(value);
}

}  // namespace game

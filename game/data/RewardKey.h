#pragma once
// The reward-key grammar and the weapon reference, shared by every table that
// pays something.
//
// A reward is a KeyValue whose Value is a decimal amount and whose Key is one
// of "Cash", "Gold", "Metal", "Grenade", "MedKit", or a card key: "Card", the
// weapon kind and the position in that kind's list, joined by "_"
// ("Card_2_0": cards for the first sniper rifle). Keys are case-sensitive.
//
// A weapon reference names a weapon as its kind and its position in the
// save's list of that kind, joined by "_" ("3_1": the second machine gun).
//
// Numbers in keys are plain decimal digits (no sign, no spaces); the kind is
// a WeaponType value (0 to 4; the rocket launcher's 4 reads the machine-gun
// list, like every kind past Sniper).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/GameEnums.h"

namespace game {

struct WeaponRef {
  WeaponType weaponType = WeaponType::SMG;
  std::int32_t index = 0;

  bool operator==(const WeaponRef&) const = default;
};

enum class RewardKind : std::int32_t { Cash, Gold, Metal, Grenade, MedKit, Card };

struct RewardKey {
  RewardKind kind = RewardKind::Cash;
  WeaponRef card;  // the weapon that gets the cards, for RewardKind::Card

  bool operator==(const RewardKey&) const = default;
};

// Nothing for a key outside the grammar (the payer ignores those).
std::optional<RewardKey> ParseRewardKey(std::string_view key);
std::string FormatRewardKey(const RewardKey& key);
// "Card_{kind}_{index}".
std::string FormatCardKey(WeaponRef weapon);

std::optional<WeaponRef> ParseWeaponRef(std::string_view text);
std::string FormatWeaponRef(WeaponRef weapon);

// A reward Value: a decimal int32 (an optional leading '-' for a spending
// amount); nothing for anything else.
std::optional<std::int32_t> ParseRewardAmount(std::string_view value);

}  // namespace game

/*
 * Pins down the text forms of rewards: reward keys, weapon references, card keys and amounts. A
 * table drives the key grammar, and each accepted key is also formatted back and compared with its
 * source text. Malformed input must come back as an empty optional, so a caller can tell it from a
 * valid value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/data/RewardKey.h"

namespace game {
namespace {

struct KeyCase {
  std::string key;
  // Empty means the parser must reject the key.
  std::optional<RewardKey> expected;
};

TEST(RewardKeys, TheGrammarNamesCurrenciesConsumablesAndCards) {
  const std::vector<KeyCase> cases = {
      {"Cash", RewardKey{RewardKind::Cash, {}}},
      {"Gold", RewardKey{RewardKind::Gold, {}}},
      {"Metal", RewardKey{RewardKind::Metal, {}}},
      {"Grenade", RewardKey{RewardKind::Grenade, {}}},
      {"MedKit", RewardKey{RewardKind::MedKit, {}}},
      // Five cards for the first sniper rifle.
      {"Card_2_0", RewardKey{RewardKind::Card, {WeaponType::Sniper, 0}}},
      {"Card_0_12", RewardKey{RewardKind::Card, {WeaponType::SMG, 12}}},
      {"Card_4_1", RewardKey{RewardKind::Card, {WeaponType::Rocket, 1}}},
      // Outside the grammar: the payer ignores these.
      {"Key", std::nullopt},
      {"cash", std::nullopt},
      {"card_2_0", std::nullopt},
      {"Card", std::nullopt},
      {"Card_2", std::nullopt},
      {"Card_2_", std::nullopt},
      {"Card__0", std::nullopt},
      {"Card_2_0_1", std::nullopt},
      {"Card_5_0", std::nullopt},
      {"Card_-1_0", std::nullopt},
      {"Card_2_-1", std::nullopt},
      {"Card_2_+1", std::nullopt},
      {"Card_2_ 1", std::nullopt},
      {"Card_x_0", std::nullopt},
      {"Card_0_99999999999", std::nullopt},
      {"Card_0_SMG_Harrier", std::nullopt},
      {"SmallCrate", std::nullopt},
      {"", std::nullopt},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(ParseRewardKey(c.key), c.expected);
    // Only accepted keys make the round trip, which holds parser and formatter to one spelling per
    // reward.
    if (c.expected) {
      EXPECT_EQ(FormatRewardKey(*c.expected), c.key);
    }
  }
}

TEST(RewardKeys, WeaponReferencesAreKindAndPosition) {
  EXPECT_EQ(ParseWeaponRef("3_1"), (WeaponRef{WeaponType::Machinegun, 1}));
  EXPECT_EQ(FormatWeaponRef({WeaponType::ShotGun, 4}), "1_4");
  EXPECT_EQ(FormatCardKey({WeaponType::Sniper, 0}), "Card_2_0");
  // Each string breaks the form in one way: a missing part, a wrong separator, an unknown kind, a
  // trailing part or a leading space.
  for (const std::string bad : {"", "3", "_1", "3_", "3-1", "9_0", "a_b", "3_1_2", " 3_1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseWeaponRef(bad), std::nullopt);
  }
}

TEST(RewardKeys, AmountsAreDecimalIntegers) {
  EXPECT_EQ(ParseRewardAmount("3000"), 3000);
  EXPECT_EQ(ParseRewardAmount("-500"), -500);
  EXPECT_EQ(ParseRewardAmount("12.5"), std::nullopt);
  EXPECT_EQ(ParseRewardAmount("many"), std::nullopt);
  // Three billion is beyond 2147483647, the largest signed 32-bit value, and must be refused
  // rather than wrapped or clamped.
  EXPECT_EQ(ParseRewardAmount("3000000000"), std::nullopt);
}

}  // namespace
}  // namespace game

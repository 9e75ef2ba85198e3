#pragma once
// What a won mission pays, worked out once when its results open, and the
// one grant that puts all of it in the save.
//
// The win screen counts cash up, flies coins and walks a chain of reward
// panels; none of that pays anything. Everything the mission earns (cash,
// metal, the next level, the difficulty record and its first-clear bonus,
// the weapons that bonus or a free unlock hands out, and the crates owed) is
// granted in memory in one go by GrantMissionPayout and written with one
// save. A process killed at any moment after that write restarts with the
// mission paid exactly once; killed before it, with nothing paid. Crates are
// the one reward drawn later: the grant records them in the save's
// unopenedRewardCrates, and each one leaves that list in the same save that
// keeps what it held (see OwedCrates.h).

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/KeyValue.h"
#include "game/data/DataDefine.h"
#include "game/data/GameDataSave.h"
#include "game/data/RewardKey.h"

namespace engine {
class Random;
}

namespace game {

class DataController;
class IAnalyticsSink;

// The cash of one result screen.
struct CashTally {
  std::int32_t cashReward = 0;  // the base sum of the difficulty
  float numberEnermy = 0.0f;    // enemies of the mission
  std::int32_t cashHeadshots = 0;
  std::int32_t cashHealth = 0;

  std::int32_t Total() const { return cashReward + cashHeadshots + cashHealth; }
};

// 100, 350 or 1500 for difficulty 0, 1 and 2 (0 for anything else).
std::int32_t BaseCashReward(std::int32_t difficulty);
// The cash shown for `count` kills or head shots out of `enemies`; none
// when the mission had no enemies.
std::int32_t ShareCash(std::int32_t cashReward, float count, float enemies);
// The health left in whole per cent (0 to 100).
std::int32_t HealthPercent(float healthFraction);
std::int32_t HealthCash(std::int32_t cashReward, std::int32_t percent);
CashTally TallyCash(std::int32_t difficulty, std::int32_t enemies, std::int32_t headshots,
                    float healthFraction);

// The advert multiplier for the arrow at horizontal position `arrowX`: 2 at
// the ends, 10 at the centre.
std::int32_t AdvertMultiplier(float arrowX);

// The slot of the ten-mission chest track a win at `level` (before it is
// raised) fills: 0 to 9, 9 for every tenth level.
std::int32_t ChestTrackSlot(std::int32_t level);
inline constexpr std::int32_t kChestTrackCrateSlot = 9;

// Metal from level 6 on: 3000 at exactly 6, then 1000 to 1199.
std::int32_t MetalReward(std::int32_t level, engine::Random& random);

// Where a win at `levelAfter` (the level once raised) stands in the weapon
// unlock ladder: entry (L - 2) / 4, from start to target per cent.
struct UnlockProgress {
  std::int32_t entryIndex = 0;
  std::int32_t start = 0;
  std::int32_t target = 0;
  bool operator==(const UnlockProgress&) const = default;
};
UnlockProgress UnlockProgressAt(std::int32_t levelAfter);

// The weapon-unlock step of the chain, as it was before the grant.
struct UnlockWeaponStep {
  WeaponInGameData weapon;  // the record before the grant
  WeaponRef ref;            // where the record lives in the save
  std::int32_t start = 0;
  std::int32_t target = 0;
  bool isFree = false;
  // A free weapon that reaches 100 per cent is owned from the grant on.
  bool GrantsWeapon() const { return isFree && target == 100; }
};

// The crate kinds the chain opens by name.
inline constexpr std::string_view kChestTrackCrate = "MediumCrate";
inline constexpr std::string_view kTutorialCrate = "SmallCrate";
// The level (once raised) whose win gives the tutorial crate instead of the
// level's own.
inline constexpr std::int32_t kTutorialCrateLevel = 3;

// What a mission's end looks like to the result screen.
struct MissionFacts {
  std::int32_t level = 0;        // the player's Level before the win
  std::int32_t levelSelect = 0;  // the level played
  std::int32_t difficulty = 0;   // difficultySelect
  std::int32_t enemies = 0;      // in every wave of the mission
  std::int32_t headshots = 0;    // head-shot kills
  float healthFraction = 0.0f;   // the player's health left, 0 to 1
};

struct MissionPayout {
  CashTally tally;
  std::int32_t totalCash = 0;
  std::int32_t totalMetal = 0;
  std::int32_t levelBefore = 0;
  std::int32_t levelAfter = 0;
  bool newLevel = false;
  std::int32_t chestSlot = 0;
  // Chain step 1: the difficulty's first-clear bonus, when it is due.
  std::optional<std::int32_t> bonusDifficulty;
  Pack bonus;
  // Chain step 2.
  std::optional<UnlockWeaponStep> unlock;
  // Chain steps 4 and 5: the crates this win owes, in the order they open
  // (the bonus's crates are with `bonus`).
  bool chestTrackCrate = false;
  bool tutorialCrate = false;
  std::vector<KeyValue> levelCrates;
};

// Works out everything a win pays, changing nothing but the on-demand
// records the lookups make (a difficulty record, a weapon list filled from
// its starting table).
MissionPayout PlanMissionPayout(DataController& data, const MissionFacts& facts,
                                engine::Random& random);

// Grants all of `payout` in memory (balances announced on the bus) and
// saves once.
void GrantMissionPayout(DataController& data, const MissionPayout& payout,
                        IAnalyticsSink* analytics);

// Pays the advert's multiplied cash and saves it.
void GrantAdvertCash(DataController& data, std::int32_t cash);

}  // namespace game

/*
 * Computes what a won mission pays and applies it in two separate steps. PlanMissionPayout gathers
 * the cash tally, metal, level step, first-clear bonus, weapon unlock and crates into one
 * MissionPayout; GrantMissionPayout applies that record without working anything out again. The
 * plan has to come first, because it reads the ownership and difficulty records that the grant
 * changes. Crates are only queued in unopenedRewardCrates. GrantAdvertCash is a separate payment
 * with its own save.
 */
#include "game/ui/results/MissionPayout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "game/data/DataController.h"
#include "game/mission/MissionInterfaces.h"
#include "game/ui/results/OwedCrates.h"

namespace game {

namespace {

// One line of the trace for what a grant pays, written with the save that
// holds it.
void TraceReward(DataController& data, std::string_view source, std::int32_t cash,
                 std::int32_t metal, std::int32_t cratesOwed) {
  engine::Trace& trace = data.GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  // The ordered variant keeps insertion order, so the fields come out as listed here and not
  // sorted by name.
  nlohmann::ordered_json fields;
  fields["source"] = source;
  fields["cash"] = cash;
  fields["metal"] = metal;
  fields["level_after"] = data.Level();
  fields["crates_owed"] = cratesOwed;
  trace.Emit("reward", fields);
}

}  // namespace

std::int32_t BaseCashReward(std::int32_t difficulty) {
  switch (difficulty) {
    case 0:
      return 100;
    case 1:
      return 350;
    case 2:
      return 1500;
    default:
      return 0;
  }
}

std::int32_t ShareCash(std::int32_t cashReward, float count, float enemies) {
  // A mission without enemies would divide by zero: it pays no share.
  if (enemies <= 0.0f) return 0;
  // Multiplies first and cuts the fraction last: 3 of 8 enemies at 350 is 1050 / 8 = 131.25, which
  // pays 131.
  return static_cast<std::int32_t>(std::trunc(static_cast<float>(cashReward) * count / enemies));
}

std::int32_t HealthPercent(float healthFraction) {
  // A fraction above 1 counts as 100 per cent and a negative one as 0.
  const float clamped = std::clamp(healthFraction, 0.0f, 1.0f);
  return static_cast<std::int32_t>(std::trunc(clamped * 100.0f));
}

std::int32_t HealthCash(std::int32_t cashReward, std::int32_t percent) {
  // Integer division drops the remainder: 33 per cent of 350 is 11550 / 100, which pays 115.
  return percent * cashReward / 100;
}

CashTally TallyCash(std::int32_t difficulty, std::int32_t enemies, std::int32_t headshots,
                    float healthFraction) {
  CashTally tally;
  tally.cashReward = BaseCashReward(difficulty);
  tally.numberEnermy = static_cast<float>(enemies);
  if (headshots > 0)
    tally.cashHeadshots =
        ShareCash(tally.cashReward, static_cast<float>(headshots), tally.numberEnermy);
  tally.cashHealth = HealthCash(tally.cashReward, HealthPercent(healthFraction));
  return tally;
}

std::int32_t AdvertMultiplier(float arrowX) {
  // The sign is dropped, so both sides of the centre pay alike. A position right on a limit takes
  // the lower multiplier: 55 gives 5, and anything nearer the centre gives 10.
  const float a = std::fabs(arrowX);
  if (a >= 265.0f) return 2;
  if (a >= 160.0f) return 3;
  if (a >= 55.0f) return 5;
  return 10;
}

std::int32_t ChestTrackSlot(std::int32_t level) {
  // Level 10 leaves 0 and fills the crate slot, 9; level 11 leaves 1 and starts the track again at
  // slot 0.
  const std::int32_t rest = level % 10;
  return rest == 0 ? kChestTrackCrateSlot : rest - 1;
}

std::int32_t MetalReward(std::int32_t level, engine::Random& random) {
  if (level < 6) return 0;
  if (level == 6) return 3000;
  return random.Range(1000, 1200);
}

// Four levels fill one entry in steps of 25. Level 2 gives entry 0 from 0 to 25, level 5 gives
// entry 0 from 75 to 100, and level 6 begins entry 1 at 0.
UnlockProgress UnlockProgressAt(std::int32_t levelAfter) {
  UnlockProgress progress;
  // Division truncates towards zero, as the ladder is authored.
  progress.entryIndex = (levelAfter - 2) / 4;
  const std::int32_t r = (levelAfter - 1) % 4;
  progress.target = r == 0 ? 100 : r * 25;
  progress.start = progress.target - 25;
  return progress;
}

namespace {

std::optional<UnlockWeaponStep> PlanPayoutUnlockStep(DataController& data,
                                                     std::int32_t levelAfter) {
  const UnlockProgress progress = UnlockProgressAt(levelAfter);
  if (progress.entryIndex < 0) return std::nullopt;
  const UnlockWeaponData* entry = data.GetUnlockWeaponData(progress.entryIndex);
  if (!entry) return std::nullopt;
  WeaponRef ref{entry->weaponType, entry->indexIngameData};
  const WeaponInGameData* weapon = nullptr;
  if (entry->indexIngameData >= 0 && static_cast<size_t>(entry->indexIngameData) <
                                         data.GetWeaponIngameDatas(ref.weaponType).size())
    weapon = data.GetWeaponIngameData(ref.weaponType, entry->indexIngameData);
  // The stored index counts only if the weapon found there has the entry's ID. Otherwise the ID
  // decides, and the index is worked out from the record's place in the list, so ref and weapon
  // name the same record.
  if (!weapon || weapon->ID != entry->ID) {
    weapon = data.GetWeaponIngameData(ref.weaponType, entry->ID);
    if (weapon) {
      const auto& list = data.GetWeaponIngameDatas(ref.weaponType);
      ref.index = static_cast<std::int32_t>(weapon - list.data());
    }
  }
  // An owned weapon gets no step, even while its entry is below 100 per cent.
  if (!weapon || weapon->isOwned) return std::nullopt;
  UnlockWeaponStep step;
  step.weapon = *weapon;
  step.ref = ref;
  step.start = progress.start;
  step.target = progress.target;
  step.isFree = entry->isFree;
  return step;
}

}  // namespace

MissionPayout PlanMissionPayout(DataController& data, const MissionFacts& facts,
                                engine::Random& random) {
  MissionPayout payout;
  payout.tally = TallyCash(facts.difficulty, facts.enemies, facts.headshots, facts.healthFraction);
  payout.totalCash = payout.tally.Total();
  payout.totalMetal = MetalReward(facts.level, random);
  payout.levelBefore = facts.level;
  // Replaying another level still pays cash and metal but leaves the level as it is.
  payout.newLevel = facts.level == facts.levelSelect;
  payout.levelAfter = payout.newLevel ? facts.level + 1 : facts.level;
  payout.chestSlot = ChestTrackSlot(facts.level);

  const LevelData* level = data.GetLevelData(facts.levelSelect);
  // Difficulty records are kept from mission 1; the training mission has none.
  if (facts.levelSelect >= 1 && facts.difficulty >= 0 && facts.difficulty <= 2) {
    const DifficultyData& record = data.GetUnlockDifficultyData(facts.levelSelect);
    // A stored 0 means the bonus is due. The grant sets it to 1, so a later win at this difficulty
    // finds nothing due.
    if (record.difficultys[static_cast<size_t>(facts.difficulty)] == 0) {
      payout.bonusDifficulty = facts.difficulty;
      if (level) payout.bonus = level->difficultyBonus[static_cast<size_t>(facts.difficulty)];
    }
  }
  payout.unlock = PlanPayoutUnlockStep(data, payout.levelAfter);
  payout.chestTrackCrate = payout.chestSlot == kChestTrackCrateSlot;
  payout.tutorialCrate = payout.levelAfter == kTutorialCrateLevel;
  if (!payout.tutorialCrate && level) payout.levelCrates = level->Crates;
  return payout;
}

void GrantMissionPayout(DataController& data, const MissionPayout& payout,
                        IAnalyticsSink* analytics) {
  GameDataSave& save = data.GetGameData();
  data.AddCash(payout.totalCash);
  if (payout.totalMetal > 0) data.AddMetal(payout.totalMetal);
  if (payout.newLevel) {
    data.SetLevel(payout.levelAfter);
    data.SetIsNewLevel(true);
  }
  if (payout.bonusDifficulty) {
    const auto d = static_cast<size_t>(*payout.bonusDifficulty);
    // Looked up through data.levelSelect, which must still name the level the plan was made for;
    // otherwise another level's record is marked.
    DifficultyData& record = data.GetUnlockDifficultyData(data.levelSelect);
    record.difficultys[d] = 1;
    // Makes the next difficulty's bonus due for a later win. Difficulty 2 is the last index, so it
    // has no successor to open.
    if (d < 2) record.difficultys[d + 1] = 0;
    for (const KeyValue& item : payout.bonus.Items) data.GetReward(item);
    for (const KeyValue& entry : payout.bonus.Weapons) {
      const auto ref = ParseWeaponRef(entry.Key);
      WeaponInGameData* weapon =
          ref ? data.GetWeaponIngameData(ref->weaponType, ref->index) : nullptr;
      // A key that does not parse or finds no weapon is skipped, and the rest of the bonus is
      // still granted.
      if (!weapon) continue;
      weapon->isOwned = true;
      if (analytics) analytics->LogEvent(fmt::format("UNLOCK_{}_IAP", weapon->ID));
    }
    for (const KeyValue& crate : payout.bonus.Crates)
      save.unopenedRewardCrates.push_back(OwedCrate(crate.Key, false));
  }
  // Fetched again by ID, because the step holds only a copy of the record and marking that copy
  // would not reach the save.
  if (payout.unlock && payout.unlock->GrantsWeapon())
    if (WeaponInGameData* weapon =
            data.GetWeaponIngameData(payout.unlock->ref.weaponType, payout.unlock->weapon.ID))
      weapon->isOwned = true;
  // Queue order is the bonus's crates, then the chest track's, then the tutorial's or the level's
  // own.
  if (payout.chestTrackCrate)
    save.unopenedRewardCrates.push_back(OwedCrate(kChestTrackCrate, false));
  if (payout.tutorialCrate) save.unopenedRewardCrates.push_back(OwedCrate(kTutorialCrate, true));
  for (const KeyValue& crate : payout.levelCrates)
    save.unopenedRewardCrates.push_back(OwedCrate(crate.Key, false));
  // Comes after the level and crate changes, so level_after and crates_owed show the state that
  // SaveData is about to write.
  TraceReward(data, "mission", payout.totalCash, payout.totalMetal,
              static_cast<std::int32_t>(save.unopenedRewardCrates.size()));
  data.SaveData();
}

// Each call adds the cash again. No crates are queued here, so the traced count is the queue as it
// stood.
void GrantAdvertCash(DataController& data, std::int32_t cash) {
  data.AddCash(cash);
  TraceReward(data, "advert", cash, 0,
              static_cast<std::int32_t>(data.GetGameData().unopenedRewardCrates.size()));
  data.SaveData();
}

}  // namespace game

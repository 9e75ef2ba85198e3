#pragma once
// The day's battle-pass missions.

#include <span>

#include "game/data/DataDefine.h"
#include "game/data/GameDataSave.h"

namespace game {

// Deals the day's missions into `save.ListMission`: the list is cleared, then
// the first ten records of `table` (fewer when it is shorter), in the order
// of their ids, each get one entry with the id as decimal text and progress
// "0". numberMissionComplete, XP, level and the claim lists do not change.
// Uses only the save record and the table, so the day change can run it at
// start-up before any battle-pass screen exists.
void ResetBattlePassMissions(BattlePassDataSave& save,
                             std::span<const BattlePassMissionsData> table);

}  // namespace game

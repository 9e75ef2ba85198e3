/*
 * Rebuilds the day's mission list from the head of the mission table, working through ids alone
 * and replacing whatever the save held before.
 */
#include "game/progression/BattlePassMissions.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

// Missions a day deals.
constexpr std::size_t kMissionsPerDay = 10;

}  // namespace

void ResetBattlePassMissions(BattlePassDataSave& save,
                             std::span<const BattlePassMissionsData> table) {
  const std::span<const BattlePassMissionsData> dealt =
      table.first(std::min(table.size(), kMissionsPerDay));
  std::vector<std::int32_t> ids;
  ids.reserve(dealt.size());
  for (const BattlePassMissionsData& mission : dealt) ids.push_back(mission.id);
  // The cut to ten comes before this sort, so the ids order the dealt records but do not choose
  // them.
  std::sort(ids.begin(), ids.end());

  save.ListMission.clear();
  save.ListMission.reserve(ids.size());
  for (const std::int32_t id : ids) save.ListMission.emplace_back(std::to_string(id), "0");
}

}  // namespace game

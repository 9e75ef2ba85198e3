#include "game/data/BattlePassHelper.h"

#include "game/data/TableLookup.h"

namespace game {
using table_lookup::At;
using table_lookup::EnsureList;

std::span<const BattlePassMissionsData> BattlePassTables::GetMission() {
  EnsureList(missions_, DataDefine::kBattlePassMissionData);
  return missions_;
}

const BattlePassMissionsData* BattlePassTables::GetMissionById(std::int32_t id) {
  for (const BattlePassMissionsData& mission : GetMission()) {
    if (mission.id == id) return &mission;
  }
  return nullptr;
}

const BattlePassLevelData* BattlePassTables::GetLevelData(std::int32_t index) {
  if (!EnsureList(levels_, DataDefine::kBattlePassLevelData)) return nullptr;
  return At(levels_, index, DataDefine::kBattlePassLevelData);
}

std::optional<std::int32_t> BattlePassTables::GetXPLevel(std::int32_t index) {
  const BattlePassLevelData* level = GetLevelData(index);
  if (!level) return std::nullopt;
  return level->xpRequired;
}

std::int32_t BattlePassTables::MaxLevel() {
  EnsureList(levels_, DataDefine::kBattlePassLevelData);
  return static_cast<std::int32_t>(levels_.size());
}

BattlePassTables& BattlePassHelper::Tables() {
  static BattlePassTables tables;
  return tables;
}

}  // namespace game

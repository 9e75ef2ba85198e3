/*
 * Fills each table on first demand and answers lookups from the kept list. Every accessor calls
 * EnsureList before touching its list, so no loading call has to come first. The static helper
 * finds the current world's tables through a world service.
 */
#include "game/data/BattlePassHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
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
    // Matched by the id field, not by position, so reordering the table does not change the
    // answer.
    if (mission.id == id) return &mission;
  }
  return nullptr;
}

const BattlePassLevelData* BattlePassTables::GetLevelData(std::int32_t index) {
  // Leaving here keeps a table that failed to load from being reported as a wrong index by At.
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

namespace {
struct TablesSlot final : engine::WorldService {
  explicit TablesSlot(engine::World&) {}
  BattlePassTables tables;
};
}  // namespace

BattlePassTables& BattlePassTablesOf(engine::World& world) {
  return world.Service<TablesSlot>().tables;
}

BattlePassTables& BattlePassHelper::Tables() {
  if (engine::World* world = engine::World::Current()) return BattlePassTablesOf(*world);
  // Outside every world there is no content folder to read from: an empty
  // set of tables that every lookup finds empty.
  thread_local BattlePassTables detached;
  // One flag per thread, like the detached tables, so each thread warns once at most.
  thread_local bool told = false;
  if (!told) {
    told = true;
    engine::Log::Warning("Battle-pass tables asked for outside a world");
  }
  return detached;
}

}  // namespace game

#pragma once
// The battle pass's two tables, "Data/BattlePass_Level_Data" (entry i is pass
// level i + 1) and "Data/BattlePass_Mission_Data" (a mission's id is also its
// position), parsed on first use and kept for the life of the world. Like
// DataTableCache, a table still empty when asked is parsed again.
//
// BattlePassTables holds the caches; BattlePassHelper reaches the current
// world's (engine::World::Current), which the battle-pass screens and the
// day change use.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/data/DataDefine.h"

namespace engine {
class World;
}

namespace game {

class BattlePassTables {
 public:
  // Every mission of the table, in table order (empty when it cannot be
  // read).
  std::span<const BattlePassMissionsData> GetMission();
  // The first mission whose id is `id`, or nothing.
  const BattlePassMissionsData* GetMissionById(std::int32_t id);
  // Level record `index`; a position outside the table is the caller's
  // mistake (logged, asserts in debug builds, nothing in release).
  const BattlePassLevelData* GetLevelData(std::int32_t index);
  // That level's xpRequired, with the same rule.
  std::optional<std::int32_t> GetXPLevel(std::int32_t index);
  // The number of pass levels: the pass's highest level (0 when the table
  // cannot be read).
  std::int32_t MaxLevel();

 private:
  std::vector<BattlePassLevelData> levels_;
  std::vector<BattlePassMissionsData> missions_;
};

class BattlePassHelper {
 public:
  BattlePassHelper() = delete;

  static std::span<const BattlePassMissionsData> GetMission() { return Tables().GetMission(); }
  static const BattlePassMissionsData* GetMissionById(std::int32_t id) {
    return Tables().GetMissionById(id);
  }
  static const BattlePassLevelData* GetLevelData(std::int32_t index) {
    return Tables().GetLevelData(index);
  }
  static std::optional<std::int32_t> GetXPLevel(std::int32_t index) {
    return Tables().GetXPLevel(index);
  }
  static std::int32_t MaxLevel() { return Tables().MaxLevel(); }

  static BattlePassTables& Tables();
};

// The world's copy of the tables (they are read from its content folder).
BattlePassTables& BattlePassTablesOf(engine::World& world);

}  // namespace game

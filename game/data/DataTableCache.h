#pragma once
// The data tables that DataController keeps for the life of the process:
// missions, weapon and soldier upgrades, shop prices, weapon unlocks, the
// airdrop weapon list, buildings and the map progress line.
//
// Each table is parsed on first use. A table that is still empty when asked
// (never loaded, missing, unreadable, or holding no entries) is parsed again;
// for the upgrade and shop tables the test is on the list of the asked kind,
// and a new parse fills only the lists that are still empty, so records
// handed out earlier stay where they are. Nothing is ever cleared.
//
// Lookups return a pointer into the cache (valid for the cache's life) or
// nothing:
//  - when the table is missing, unreadable or without entries (one log line
//    per attempt naming the resource: "Resource not found: ...",
//    "Data table unreadable: ... (why)", "Data table is empty: ...");
//  - when the position lies outside the table. That is the caller's mistake:
//    it is logged ("Data table position out of range: <resource>[<i>]") and
//    asserts in debug builds. GetUnlockWeaponData is the exception: a
//    position past the end is an ordinary "no more weapons to unlock".
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "game/data/DataDefine.h"

namespace game {

class DataTableCache {
 public:
  // Parses "Data/Level_Data" into the cache when the cache is empty; true
  // when the cache then holds missions.
  bool LoadLevelData();
  // Mission `level` (0 is the training mission).
  const LevelData* GetLevelData(std::int32_t level);
  // The whole mission table (empty when it cannot be read).
  std::span<const LevelData> GetLevelDatas();

  const ShopWeaponData* GetShopWeaponData(WeaponType type, std::int32_t index);
  const WeaponUpdateData* GetWeaponUpdateData(WeaponType type, std::int32_t index);
  // The first upgrade record of the kind with that ID; nothing when none has
  // it (not a caller error).
  const WeaponUpdateData* GetWeaponUpdateData(WeaponType type, std::string_view id);
  const SoldierUpdateData* GetSoldierUpdateData(std::int32_t index);
  // Nothing past the end (or before the start) of the unlock table.
  const UnlockWeaponData* GetUnlockWeaponData(std::int32_t index);
  std::optional<float> GetMapProcessData(std::int32_t index);
  std::span<const float> GetMapProcessDatas();
  const BuildData* GetBuildData(std::int32_t index);
  // The weapons an airdrop may hand out; Key: a weapon reference.
  std::span<const KeyValue> GetAirdropWeaponDatas();

 private:
  std::vector<LevelData> levelDatas_;
  WeaponUpdateDatas weaponUpdateDatas_;
  ShopWeaponDatas shopWeaponDatas_;
  SoldierUpdateDatas soldierUpdateDatas_;
  UnlockWeaponDatas unlockWeaponDatas_;
  std::vector<KeyValue> airdropWeaponDatas_;
  std::vector<BuildData> buildDatas_;
  std::vector<float> mapProcessDatas_;
};

}  // namespace game

#pragma once
// Reading the data tables: text to records, and resource to records.
//
// A table is read with the save file's field rules (engine/core/Json.h):
// missing keys keep the record's defaults, unknown keys are ignored, an
// integer takes a whole number within its range however it is spelt (3,
// 3.0, 3e0), and a known key whose value has the wrong kind (a fraction or
// out-of-range number for an integer among them) makes the whole table
// unreadable, so that a broken table is noticed instead of half-used.
// Fixed-size fields (the three difficulty bonuses of a mission) must have
// exactly their size when present.
//
// ReadTable and LoadTable exist for the table root types:
//   std::vector<LevelData>, std::vector<WeaponInGameData>,
//   std::vector<SoldierInGameData>, WeaponUpdateDatas, SoldierUpdateDatas,
//   ShopWeaponDatas, UnlockWeaponDatas, std::vector<KeyValue>,
//   std::vector<AirdropRate>, std::vector<BuildData>, std::vector<float>,
//   std::vector<BattlePassLevelData>, std::vector<BattlePassMissionsData>,
//   OfferSettings.
// Neither throws, whatever the input.

#include <optional>
#include <string>
#include <string_view>

#include "game/data/DataDefine.h"

namespace game {

template <typename T>
struct TableReadResult {
  std::optional<T> data;  // empty when the text is unreadable
  std::string error;      // why; empty on success
};

class DataTableJson {
 public:
  template <typename T>
  static TableReadResult<T> ReadTable(std::string_view text);

  // The table of `resourcePath` through engine::TextAssets. A missing file
  // is logged there; an unreadable one here, as
  // "Data table unreadable: <resource> (<why>)".
  template <typename T>
  static std::optional<T> LoadTable(std::string_view resourcePath);
};

}  // namespace game

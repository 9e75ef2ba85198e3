/*
 * Turns JSON text resources into typed table records. LoadTable fetches the text and passes it to
 * ReadTable, which parses it and calls the ReadValue overload of the root type; nested records and
 * lists are then read by their own overloads through Field. A false from one reader travels up to
 * the root, so a table is delivered whole or not at all, with one error message. The templates are
 * defined here and instantiated at the end for the table types in use.
 */
#include "game/data/DataTableJson.h"

#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"

namespace game {

// The table records' readers; the records the tables share with the save
// describe themselves (GameDataSave.h). These are in namespace game (not an
// unnamed one) so that the list readers of engine/core/Json.h find them next
// to their records; declared first because they read one another.
using engine::Json;
using engine::json::Field;
using engine::json::Problem;
using engine::json::ReadObject;

// A new table record needs a declaration in this block as well as its definition below, so that
// readers placed earlier can nest it.
static bool ReadValue(const Json& j, Pack& out, Problem& p);
static bool ReadValue(const Json& j, LevelData& out, Problem& p);
static bool ReadValue(const Json& j, WeaponLevelData& out, Problem& p);
static bool ReadValue(const Json& j, WeaponUpdateData& out, Problem& p);
static bool ReadValue(const Json& j, WeaponUpdateDatas& out, Problem& p);
static bool ReadValue(const Json& j, SoldierLevelData& out, Problem& p);
static bool ReadValue(const Json& j, SoldierUpdateData& out, Problem& p);
static bool ReadValue(const Json& j, SoldierUpdateDatas& out, Problem& p);
static bool ReadValue(const Json& j, ShopWeaponData& out, Problem& p);
static bool ReadValue(const Json& j, ShopWeaponDatas& out, Problem& p);
static bool ReadValue(const Json& j, UnlockWeaponData& out, Problem& p);
static bool ReadValue(const Json& j, UnlockWeaponDatas& out, Problem& p);
static bool ReadValue(const Json& j, AirdropRate& out, Problem& p);
static bool ReadValue(const Json& j, BuildProcessData& out, Problem& p);
static bool ReadValue(const Json& j, BuildData& out, Problem& p);
static bool ReadValue(const Json& j, BattlePassLevelData& out, Problem& p);
static bool ReadValue(const Json& j, BattlePassMissionsData& out, Problem& p);
static bool ReadValue(const Json& j, OfferSettings& out, Problem& p);

// Missions and battle-pass levels both embed Pack, so a change to these keys affects both tables.
static bool ReadValue(const Json& j, Pack& out, Problem& p) {
  return ReadObject(j, p, [&] {
    // The && chain stops at the first field that fails, leaving the Problem about that field.
    // Fields read before it are already written to out, so a caller has to discard out when this
    // returns false. The other record readers work the same way.
    return Field(j, "Items", out.Items, p) && Field(j, "Weapons", out.Weapons, p) &&
           Field(j, "Crates", out.Crates, p) && Field(j, "Soldier", out.Soldier, p);
  });
}

// difficultyBonus goes into a fixed array of three packs, while Crates is a list of free length. A
// mission that omits safeTime keeps the 3.0 seconds set in LevelData.
static bool ReadValue(const Json& j, LevelData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "levelID", out.levelID, p) && Field(j, "region", out.region, p) &&
           Field(j, "mainWeaponType", out.mainWeaponType, p) &&
           Field(j, "damageRequire", out.damageRequire, p) &&
           Field(j, "safeTime", out.safeTime, p) &&
           Field(j, "difficultyBonus", out.difficultyBonus, p) &&
           Field(j, "TryWeapon", out.TryWeapon, p) && Field(j, "Crates", out.Crates, p);
  });
}

// The key strings are the table format, spelling included. Renaming "updatePirce" here alone would
// raise no error: the old key would be ignored as unknown, and upgrades would load with a cost of
// 0.
static bool ReadValue(const Json& j, WeaponLevelData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "level", out.level, p) &&
           Field(j, "weaponSpecifications", out.weaponSpecifications, p) &&
           Field(j, "cardsRequired", out.cardsRequired, p) &&
           Field(j, "updatePirce", out.updatePirce, p);
  });
}

static bool ReadValue(const Json& j, WeaponUpdateData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ID", out.ID, p) && Field(j, "weaponLevelDatas", out.weaponLevelDatas, p);
  });
}

// A kind whose key is absent gets an empty list and the read still succeeds; DataTableCache
// notices the gap when that kind is asked for.
static bool ReadValue(const Json& j, WeaponUpdateDatas& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "SMGData", out.SMGData, p) && Field(j, "ShotGunData", out.ShotGunData, p) &&
           Field(j, "SniperData", out.SniperData, p) &&
           Field(j, "MachineGunData", out.MachineGunData, p);
  });
}

static bool ReadValue(const Json& j, SoldierLevelData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "level", out.level, p) && Field(j, "soldierStat", out.soldierStat, p) &&
           Field(j, "updatePirce", out.updatePirce, p);
  });
}

static bool ReadValue(const Json& j, SoldierUpdateData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ID", out.ID, p) && Field(j, "soldierLevelDatas", out.soldierLevelDatas, p);
  });
}

// The root is an object with a single key, unlike the mission table, whose root is the array
// itself.
static bool ReadValue(const Json& j, SoldierUpdateDatas& out, Problem& p) {
  return ReadObject(j, p, [&] { return Field(j, "soldierData", out.soldierData, p); });
}

// Defaults matter here: an entry without "pirce" reads as 0 and is shown as free, and one without
// "numberAds" has no advert unlock.
static bool ReadValue(const Json& j, ShopWeaponData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ID", out.ID, p) && Field(j, "pirce", out.pirce, p) &&
           Field(j, "numberAds", out.numberAds, p) && Field(j, "tag", out.tag, p);
  });
}

// Uses the same four keys as the upgrade table; DataTableCache fills both types through members of
// these names.
static bool ReadValue(const Json& j, ShopWeaponDatas& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "SMGData", out.SMGData, p) && Field(j, "ShotGunData", out.ShotGunData, p) &&
           Field(j, "SniperData", out.SniperData, p) &&
           Field(j, "MachineGunData", out.MachineGunData, p);
  });
}

// weaponType and indexIngameData together locate the weapon in the save. An entry that omits both
// points at position 0 of the SMG list.
static bool ReadValue(const Json& j, UnlockWeaponData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ID", out.ID, p) && Field(j, "weaponType", out.weaponType, p) &&
           Field(j, "indexIngameData", out.indexIngameData, p) && Field(j, "isFree", out.isFree, p);
  });
}

static bool ReadValue(const Json& j, UnlockWeaponDatas& out, Problem& p) {
  return ReadObject(j, p, [&] { return Field(j, "unlockWeaponDatas", out.unlockWeaponDatas, p); });
}

// The table is an array of these objects, so each pick wraps its list in a "reward" key instead of
// being a bare nested array.
static bool ReadValue(const Json& j, AirdropRate& out, Problem& p) {
  return ReadObject(j, p, [&] { return Field(j, "reward", out.reward, p); });
}

static bool ReadValue(const Json& j, BuildProcessData& out, Problem& p) {
  return ReadObject(
      j, p, [&] { return Field(j, "cost", out.cost, p) && Field(j, "reward", out.reward, p); });
}

// The key is lower-case "id" here, unlike the "ID" of the weapon and soldier records.
static bool ReadValue(const Json& j, BuildData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "id", out.id, p) && Field(j, "buildProcessDatas", out.buildProcessDatas, p);
  });
}

static bool ReadValue(const Json& j, BattlePassLevelData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "level", out.level, p) && Field(j, "xpRequired", out.xpRequired, p) &&
           Field(j, "freeRewards", out.freeRewards, p) && Field(j, "vipRewards", out.vipRewards, p);
  });
}

// type is stored as its integer, so reordering MissionType would change the meaning of existing
// tables. A mission without the key becomes KillEnemies.
static bool ReadValue(const Json& j, BattlePassMissionsData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "id", out.id, p) && Field(j, "type", out.type, p) &&
           Field(j, "amount", out.amount, p) && Field(j, "xp", out.xp, p);
  });
}

// A cooldown left out of the table is 0 seconds, which means no wait between claims.
static bool ReadValue(const Json& j, OfferSettings& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "itemOfferCooldown", out.itemOfferCooldown, p) &&
           Field(j, "crateOfferCooldown", out.crateOfferCooldown, p);
  });
}

// Exactly one half of the result is meaningful: data on success, error on failure. It touches no
// resource and logs nothing, so it can be run on any text.
template <typename T>
TableReadResult<T> DataTableJson::ReadTable(std::string_view text) {
  TableReadResult<T> result;
  Json document;
  if (!engine::json::Parse(text, document, result.error)) return result;
  // Built as a local and moved into the result only after the whole read succeeds, so a
  // half-filled table never gets out. The braces start plain numbers and records at their
  // defaults.
  T table{};
  Problem problem;
  // Unqualified, so that a table's own root record is found beside it.
  using engine::json::ReadValue;
  if (!ReadValue(document, table, problem)) {
    // An empty path means the root itself was wrong, so the message speaks of the table; otherwise
    // it quotes the path to the bad value.
    result.error = problem.path.empty() ? "the table " + problem.what
                                        : "'" + problem.path + "' " + problem.what;
    return result;
  }
  result.data = std::move(table);
  return result;
}

template <typename T>
std::optional<T> DataTableJson::LoadTable(std::string_view resourcePath) {
  const std::optional<std::string> text = engine::TextAssets::LoadText(resourcePath);
  // Returns before the "unreadable" line below, which is kept for text that was found but could
  // not be read.
  if (!text) return std::nullopt;
  TableReadResult<T> result = ReadTable<T>(*text);
  if (!result.data) {
    engine::Log::Error("Data table unreadable: {} ({})", resourcePath, result.error);
  }
  // data is a member, not a local, so without std::move the return would copy the whole table.
  // After a failed read it is empty, and the caller gets nothing.
  return std::move(result.data);
}

// The template bodies are visible only in this file, so other files can link only against the
// types instantiated here.
#define MF_DATA_TABLE(Type)                                                        \
  template TableReadResult<Type> DataTableJson::ReadTable<Type>(std::string_view); \
  template std::optional<Type> DataTableJson::LoadTable<Type>(std::string_view);

// Loading a new table type from elsewhere needs a line in this list; without it the build fails at
// link time.
MF_DATA_TABLE(std::vector<LevelData>)
MF_DATA_TABLE(std::vector<WeaponInGameData>)
MF_DATA_TABLE(std::vector<SoldierInGameData>)
MF_DATA_TABLE(WeaponUpdateDatas)
MF_DATA_TABLE(SoldierUpdateDatas)
MF_DATA_TABLE(ShopWeaponDatas)
MF_DATA_TABLE(UnlockWeaponDatas)
MF_DATA_TABLE(std::vector<KeyValue>)
MF_DATA_TABLE(std::vector<AirdropRate>)
MF_DATA_TABLE(std::vector<BuildData>)
MF_DATA_TABLE(std::vector<float>)
MF_DATA_TABLE(std::vector<BattlePassLevelData>)
MF_DATA_TABLE(std::vector<BattlePassMissionsData>)
MF_DATA_TABLE(OfferSettings)

#undef MF_DATA_TABLE

}  // namespace game

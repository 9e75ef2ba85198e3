/*
 * Answers table lookups from vectors filled on demand: a getter first makes sure its list has
 * entries, then hands out a pointer, a span or a copied value. Emptiness is the only loaded flag,
 * so a failed load needs no extra state and the next call simply tries again. Callers keep
 * pointers into these vectors, so a list that has entries must not be reassigned or grown.
 */
#include "game/data/DataTableCache.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/data/DataTableJson.h"
#include "game/data/TableLookup.h"

namespace game {
namespace {

using table_lookup::At;
using table_lookup::EnsureList;

// The same for the two tables that hold one list per weapon kind: only the
// lists that are still empty are taken from the new parse, so records handed
// out from the others stay valid.
template <typename Datas>
bool EnsureKindList(Datas& cache, WeaponType type, std::string_view resource) {
  if (!cache.List(type).empty()) return true;
  std::optional<Datas> table = DataTableJson::LoadTable<Datas>(resource);
  if (!table) return false;
  // The first parse normally fills all four lists. If only Sniper was empty then, a later Sniper
  // request parses the resource again, fills that list and leaves the SMG records at their
  // addresses.
  for (auto member :
       {&Datas::SMGData, &Datas::ShotGunData, &Datas::SniperData, &Datas::MachineGunData}) {
    if ((cache.*member).empty()) cache.*member = std::move((*table).*member);
  }
  // A table can parse well and still lack this kind, because a missing key leaves its list empty.
  // Returning false keeps the callers from indexing an empty list.
  if (cache.List(type).empty()) engine::Log::Error("Data table is empty: {}", resource);
  return !cache.List(type).empty();
}

}  // namespace

bool DataTableCache::LoadLevelData() {
  return EnsureList(levelDatas_, DataDefine::kLevelData);
}

const LevelData* DataTableCache::GetLevelData(std::int32_t level) {
  // Leaving here keeps a failed load from being reported as a bad position by At.
  if (!LoadLevelData()) return nullptr;
  return At(levelDatas_, level, DataDefine::kLevelData);
}

std::span<const LevelData> DataTableCache::GetLevelDatas() {
  LoadLevelData();
  // The result can be ignored: after a failed load the vector is still empty, and so is the span.
  return levelDatas_;
}

const ShopWeaponData* DataTableCache::GetShopWeaponData(WeaponType type, std::int32_t index) {
  if (!EnsureKindList(shopWeaponDatas_, type, DataDefine::kShopWeaponData)) return nullptr;
  return At(shopWeaponDatas_.List(type), index, DataDefine::kShopWeaponData);
}

const WeaponUpdateData* DataTableCache::GetWeaponUpdateData(WeaponType type, std::int32_t index) {
  if (!EnsureKindList(weaponUpdateDatas_, type, DataDefine::kWeaponUpdateData)) return nullptr;
  return At(weaponUpdateDatas_.List(type), index, DataDefine::kWeaponUpdateData);
}

const WeaponUpdateData* DataTableCache::GetWeaponUpdateData(WeaponType type, std::string_view id) {
  if (!EnsureKindList(weaponUpdateDatas_, type, DataDefine::kWeaponUpdateData)) return nullptr;
  for (const WeaponUpdateData& data : weaponUpdateDatas_.List(type)) {
    if (data.ID == id) return &data;
  }
  return nullptr;
}

const SoldierUpdateData* DataTableCache::GetSoldierUpdateData(std::int32_t index) {
  // This table's root is an object around one list, so the member pointer says which list to take
  // from the parsed root.
  if (!EnsureList(soldierUpdateDatas_.soldierData, DataDefine::kSoldierUpdateData,
                  &SoldierUpdateDatas::soldierData)) {
    return nullptr;
  }
  return At(soldierUpdateDatas_.soldierData, index, DataDefine::kSoldierUpdateData);
}

const UnlockWeaponData* DataTableCache::GetUnlockWeaponData(std::int32_t index) {
  std::vector<UnlockWeaponData>& list = unlockWeaponDatas_.unlockWeaponDatas;
  if (!EnsureList(list, DataDefine::kUnlockWeaponData, &UnlockWeaponDatas::unlockWeaponDatas)) {
    return nullptr;
  }
  // Checked by hand instead of through At, so running past the end stays silent. With three
  // entries, index 2 gives the last weapon and index 3 gives nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<std::size_t>(index)];
}

std::optional<float> DataTableCache::GetMapProcessData(std::int32_t index) {
  if (!EnsureList(mapProcessDatas_, DataDefine::kMapProcessData)) return std::nullopt;
  const float* value = At(mapProcessDatas_, index, DataDefine::kMapProcessData);
  if (!value) return std::nullopt;
  return *value;
}

std::span<const float> DataTableCache::GetMapProcessDatas() {
  EnsureList(mapProcessDatas_, DataDefine::kMapProcessData);
  return mapProcessDatas_;
}

const BuildData* DataTableCache::GetBuildData(std::int32_t index) {
  if (!EnsureList(buildDatas_, DataDefine::kBuildData)) return nullptr;
  return At(buildDatas_, index, DataDefine::kBuildData);
}

std::span<const KeyValue> DataTableCache::GetAirdropWeaponDatas() {
  EnsureList(airdropWeaponDatas_, DataDefine::kAirdropWeaponData);
  return airdropWeaponDatas_;
}

}  // namespace game

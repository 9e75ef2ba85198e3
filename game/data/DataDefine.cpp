/*
 * Maps a weapon kind to its list or its starting-table resource, and reads the uncached tables
 * through DataTableJson on each call. The upgrade and shop lists share one switch, and
 * FirstWeaponInGameDataResource repeats the same four-way choice for resource names. The two
 * switches have to agree, or a position in a starting table would stop meaning the same weapon as
 * that position in the upgrade and shop lists.
 */
#include "game/data/DataDefine.h"

#include <algorithm>

#include "game/data/DataTableJson.h"

namespace game {
namespace {

// Datas deduces as const when a const member calls this, so one body serves both List overloads of
// both table types.
template <typename Datas>
auto& ListOf(Datas& datas, WeaponType type) {
  switch (type) {
    case WeaponType::SMG:
      return datas.SMGData;
    case WeaponType::ShotGun:
      return datas.ShotGunData;
    case WeaponType::Sniper:
      return datas.SniperData;
    default:
      return datas.MachineGunData;
  }
}

}  // namespace

std::vector<WeaponUpdateData>& WeaponUpdateDatas::List(WeaponType type) {
  return ListOf(*this, type);
}
const std::vector<WeaponUpdateData>& WeaponUpdateDatas::List(WeaponType type) const {
  return ListOf(*this, type);
}

std::vector<ShopWeaponData>& ShopWeaponDatas::List(WeaponType type) {
  return ListOf(*this, type);
}
const std::vector<ShopWeaponData>& ShopWeaponDatas::List(WeaponType type) const {
  return ListOf(*this, type);
}

bool DataDefine::IsCrateKind(std::string_view key) {
  // The whole key must match: "SmallCrate" passes, "SmallCrate_Build" does not.
  return std::find(kCrateKinds.begin(), kCrateKinds.end(), key) != kCrateKinds.end();
}

bool DataDefine::IsAirdropRewardKind(std::string_view key) {
  return std::find(kAirdropRewardKinds.begin(), kAirdropRewardKinds.end(), key) !=
         kAirdropRewardKinds.end();
}

std::string_view DataDefine::FirstWeaponInGameDataResource(WeaponType type) {
  switch (type) {
    case WeaponType::SMG:
      return kFirstSMGInGameData;
    case WeaponType::ShotGun:
      return kFirstShotGunInGameData;
    case WeaponType::Sniper:
      return kFirstSniperInGameData;
    default:
      return kFirstMachineGunInGameData;
  }
}

std::optional<std::vector<WeaponInGameData>> DataDefine::LoadFirstWeaponInGameDatas(
    WeaponType type) {
  return DataTableJson::LoadTable<std::vector<WeaponInGameData>>(
      FirstWeaponInGameDataResource(type));
}

std::optional<std::vector<SoldierInGameData>> DataDefine::LoadFirstSoldierInGameDatas() {
  return DataTableJson::LoadTable<std::vector<SoldierInGameData>>(kFirstSoldierInGameData);
}

std::vector<AirdropRate> DataDefine::GetAirdropRate() {
  // A failed load and a table without entries both come back as an empty vector, so callers need
  // only one check.
  return DataTableJson::LoadTable<std::vector<AirdropRate>>(kAirdropRate)
      .value_or(std::vector<AirdropRate>{});
}

std::optional<OfferSettings> DataDefine::GetOfferSettings() {
  return DataTableJson::LoadTable<OfferSettings>(kOfferSettings);
}

}  // namespace game

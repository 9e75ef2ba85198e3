#pragma once
// The player's whole progress: one record with its nested records. Each
// record describes its fields once (engine/core/Json.h), in declaration
// order; that description is the save file's text (GameDataJson): every
// field a key of its own name, in that order.
// Defaults are those of a fresh save. Settings and one-off flags are not here;
// they are integer preferences.

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/core/KeyValue.h"

namespace game {

// The weapon kind, stored as its integer (SMG 0, ShotGun 1, Sniper 2,
// Machinegun 3, Rocket 4). Declared without its values here so that this
// record does not depend on the shared enumerations; any definition with the
// same underlying type completes it.
enum class WeaponType : std::int32_t;

struct WeaponSpecifications {
  std::int32_t damage = 0;
  std::int32_t magazine = 0;  // rounds per magazine
  std::int32_t fireRate = 0;  // rounds per minute

  template <typename F>
  static void Describe(F& f) {
    f.Add("damage", &WeaponSpecifications::damage);
    f.Add("magazine", &WeaponSpecifications::magazine);
    f.Add("fireRate", &WeaponSpecifications::fireRate);
  }

  bool operator==(const WeaponSpecifications&) const = default;
};

// One weapon the player has or can get.
struct WeaponInGameData {
  std::string ID;  // also names the icon: "Icon_" + ID
  WeaponType weaponType{};
  bool isOwned = false;
  std::int32_t level = 0;  // 20 is fully upgraded
  std::int32_t unlockLevel = 0;
  WeaponSpecifications specification;
  std::int32_t cards = 0;  // never below 0

  // cards = max(cards + amount, 0), held at the largest int32 on the way up.
  void AddCard(std::int32_t amount) {
    const std::int64_t sum = std::int64_t{cards} + amount;
    if (sum < 0) {
      cards = 0;
    } else if (sum > std::numeric_limits<std::int32_t>::max()) {
      cards = std::numeric_limits<std::int32_t>::max();
    } else {
      cards = static_cast<std::int32_t>(sum);
    }
  }

  // Seconds between two shots. A weapon without a positive fire rate never
  // fires again: infinity, rather than a division by zero.
  float GetShootDelay() const {
    if (specification.fireRate <= 0) return std::numeric_limits<float>::infinity();
    return 60.0f / static_cast<float>(specification.fireRate);
  }

  template <typename F>
  static void Describe(F& f) {
    f.Add("ID", &WeaponInGameData::ID);
    f.Add("weaponType", &WeaponInGameData::weaponType);
    f.Add("isOwned", &WeaponInGameData::isOwned);
    f.Add("level", &WeaponInGameData::level);
    f.Add("unlockLevel", &WeaponInGameData::unlockLevel);
    f.Add("specification", &WeaponInGameData::specification);
    f.Add("cards", &WeaponInGameData::cards);
  }

  bool operator==(const WeaponInGameData&) const = default;
};

struct SoldierStat {
  std::int32_t health = 0;
  std::int32_t handStability = 0;
  std::int32_t reloadSpeed = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("health", &SoldierStat::health);
    f.Add("handStability", &SoldierStat::handStability);
    f.Add("reloadSpeed", &SoldierStat::reloadSpeed);
  }

  bool operator==(const SoldierStat&) const = default;
};

struct SoldierInGameData {
  std::string ID;
  bool isOwned = false;
  std::int32_t level = 0;
  std::int32_t unlockLevel = 0;
  SoldierStat soldierStat;

  template <typename F>
  static void Describe(F& f) {
    f.Add("ID", &SoldierInGameData::ID);
    f.Add("isOwned", &SoldierInGameData::isOwned);
    f.Add("level", &SoldierInGameData::level);
    f.Add("unlockLevel", &SoldierInGameData::unlockLevel);
    f.Add("soldierStat", &SoldierInGameData::soldierStat);
  }

  bool operator==(const SoldierInGameData&) const = default;
};

// One mission's difficulties 0, 1 and 2: -1 locked, 0 open with the
// first-clear bonus still to pay, 1 cleared and paid.
struct DifficultyData {
  std::array<std::int32_t, 3> difficultys = {0, -1, -1};

  template <typename F>
  static void Describe(F& f) {
    f.Add("difficultys", &DifficultyData::difficultys);
  }

  bool operator==(const DifficultyData&) const = default;
};

// The building under construction. cost 0 means "not started yet".
struct BuildProcessInGameData {
  std::int32_t indexInData = 0;
  std::int32_t process = 0;
  std::int32_t cost = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("indexInData", &BuildProcessInGameData::indexInData);
    f.Add("process", &BuildProcessInGameData::process);
    f.Add("cost", &BuildProcessInGameData::cost);
  }

  bool operator==(const BuildProcessInGameData&) const = default;
};

struct BattlePassDataSave {
  // Key: mission id, Value: progress count, both as decimal text.
  std::vector<KeyValue> ListMission;
  std::int32_t xp = 0;
  std::int32_t level = 0;
  std::int32_t numberMissionComplete = 0;
  std::vector<std::int32_t> rewardFreeCanCollect;
  std::vector<std::int32_t> rewardVipCanCollect;

  template <typename F>
  static void Describe(F& f) {
    f.Add("ListMission", &BattlePassDataSave::ListMission);
    f.Add("xp", &BattlePassDataSave::xp);
    f.Add("level", &BattlePassDataSave::level);
    f.Add("numberMissionComplete", &BattlePassDataSave::numberMissionComplete);
    f.Add("rewardFreeCanCollect", &BattlePassDataSave::rewardFreeCanCollect);
    f.Add("rewardVipCanCollect", &BattlePassDataSave::rewardVipCanCollect);
  }

  bool operator==(const BattlePassDataSave&) const = default;
};

struct GameDataSave {
  std::int32_t level = 0;  // the next mission; 0 is the tutorial mission
  std::int32_t gold = 0;
  std::int32_t cash = 0;
  std::int32_t metal = 0;
  std::int32_t medKid = 1;
  std::int32_t grenade = 1;
  std::int32_t key = 0;
  std::int32_t build = 0;
  std::int32_t soldierEquipedID = 0;
  // Equipped weapon index per kind SMG, ShotGun, Sniper, Machinegun; the
  // rocket launcher has no slot.
  std::array<std::int32_t, 4> weaponEquipedID = {0, 0, 0, 0};
  std::vector<WeaponInGameData> SMGInGameDatas;
  std::vector<DifficultyData> unlockDifficultyData;  // position = mission - 1
  std::vector<WeaponInGameData> ShotGunInGameDatas;
  std::vector<WeaponInGameData> SniperInGameDatas;
  std::vector<WeaponInGameData> MachineGunInGameDatas;
  std::vector<SoldierInGameData> SoldierInGameDatas;
  // Key: a caller's name ("<item id>_timestamp"), Value: the stamp as decimal
  // text of a double.
  std::vector<KeyValue> ListTimeStamp;
  std::vector<KeyValue> ListEvent;     // kept in the file; nothing uses it
  std::vector<std::string> ListCrate;  // kept in the file; nothing uses it
  BuildProcessInGameData buildProcessInGameData;
  BattlePassDataSave battlePassDataSave;
  double saveTime = 0.0;  // time stamp of the last save
  // Crates a won mission paid that have not been opened yet, oldest first.
  // Key: the crate kind ("SmallCrate"); Value: "Tutorial" for the tutorial
  // form, else "1". A crate leaves the list (in the same save that keeps
  // its contents) when its panel is opened; files without the key owe none.
  std::vector<KeyValue> unopenedRewardCrates;

  template <typename F>
  static void Describe(F& f) {
    f.Add("level", &GameDataSave::level);
    f.Add("gold", &GameDataSave::gold);
    f.Add("cash", &GameDataSave::cash);
    f.Add("metal", &GameDataSave::metal);
    f.Add("medKid", &GameDataSave::medKid);
    f.Add("grenade", &GameDataSave::grenade);
    f.Add("key", &GameDataSave::key);
    f.Add("build", &GameDataSave::build);
    f.Add("soldierEquipedID", &GameDataSave::soldierEquipedID);
    f.Add("weaponEquipedID", &GameDataSave::weaponEquipedID);
    f.Add("SMGInGameDatas", &GameDataSave::SMGInGameDatas);
    f.Add("unlockDifficultyData", &GameDataSave::unlockDifficultyData);
    f.Add("ShotGunInGameDatas", &GameDataSave::ShotGunInGameDatas);
    f.Add("SniperInGameDatas", &GameDataSave::SniperInGameDatas);
    f.Add("MachineGunInGameDatas", &GameDataSave::MachineGunInGameDatas);
    f.Add("SoldierInGameDatas", &GameDataSave::SoldierInGameDatas);
    f.Add("ListTimeStamp", &GameDataSave::ListTimeStamp);
    f.Add("ListEvent", &GameDataSave::ListEvent);
    f.Add("ListCrate", &GameDataSave::ListCrate);
    f.Add("buildProcessInGameData", &GameDataSave::buildProcessInGameData);
    f.Add("battlePassDataSave", &GameDataSave::battlePassDataSave);
    f.Add("saveTime", &GameDataSave::saveTime);
    f.Add("unopenedRewardCrates", &GameDataSave::unopenedRewardCrates);
  }

  bool operator==(const GameDataSave&) const = default;
};

}  // namespace game

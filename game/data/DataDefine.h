#pragma once
// The authored data tables: their resource names, the records they hold and
// the few tables that are read afresh at each request rather than cached.
//
// Every table is a JSON text resource under "Data/" (content/Data/*.json). A
// record is a JSON object whose keys are the field names below; enumerations
// are their integers; a missing key leaves the field at the default given
// here, unknown keys are ignored, and a known key with a value of the wrong
// kind makes the whole table unreadable (DataTableJson).
//
// The cached tables live in DataTableCache and BattlePassHelper.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/GameEnums.h"
#include "game/core/KeyValue.h"
#include "game/data/GameDataSave.h"

namespace game {

// A reward bundle.
struct Pack {
  // Currency and card rewards in the reward-key grammar (RewardKey.h).
  std::vector<KeyValue> Items;
  // Key: a weapon reference ("2_0"); the weapon becomes owned.
  std::vector<KeyValue> Weapons;
  // Key: a crate kind ("SmallCrate"); each entry opens one crate.
  std::vector<KeyValue> Crates;
  // Kept for the table format; nothing pays it.
  std::vector<KeyValue> Soldier;

  bool Empty() const { return Items.empty() && Weapons.empty() && Crates.empty(); }
  bool operator==(const Pack&) const = default;
};

// One mission.
struct LevelData {
  std::string levelID;  // the mission's name in the tables; not read by the game
  // World-map region, counted from 1: the map tab and the once-per-region
  // intro.
  std::int32_t region = 0;
  WeaponType mainWeaponType = WeaponType::SMG;
  // Damage the equipped weapon of mainWeaponType should reach; below it the
  // play button warns first.
  std::int32_t damageRequire = 0;
  float safeTime = 3.0f;  // seconds of grace against damage
  // First-clear bonus of difficulty 0, 1 and 2.
  std::array<Pack, 3> difficultyBonus{};
  // Key: a weapon reference offered for a trial, or empty for none. Value:
  // the weapon's BuyTag as an integer, shown as a label.
  KeyValue TryWeapon;
  // Crates paid for winning the mission.
  std::vector<KeyValue> Crates;

  bool HasTryWeapon() const { return !TryWeapon.Key.empty(); }
  bool operator==(const LevelData&) const = default;
};

// Entry L of a weapon's upgrade list: the upgrade from level L to L + 1 and
// the values it gives. Entry level - 1 holds the values at the current level.
struct WeaponLevelData {
  std::string level;  // a label
  WeaponSpecifications weaponSpecifications;
  std::int32_t cardsRequired = 0;
  std::int32_t updatePirce = 0;  // cash

  bool operator==(const WeaponLevelData&) const = default;
};

struct WeaponUpdateData {
  std::string ID;
  std::vector<WeaponLevelData> weaponLevelDatas;

  bool operator==(const WeaponUpdateData&) const = default;
};

// One list per weapon kind; position i belongs to weapon i of that kind.
struct WeaponUpdateDatas {
  std::vector<WeaponUpdateData> SMGData;
  std::vector<WeaponUpdateData> ShotGunData;
  std::vector<WeaponUpdateData> SniperData;
  std::vector<WeaponUpdateData> MachineGunData;

  // SMG, ShotGun and Sniper have their own list; every other kind, the
  // rocket launcher included, reads the machine-gun list.
  std::vector<WeaponUpdateData>& List(WeaponType type);
  const std::vector<WeaponUpdateData>& List(WeaponType type) const;
  bool operator==(const WeaponUpdateDatas&) const = default;
};

// Entry L of a soldier's upgrade list: the upgrade from level L to L + 1.
struct SoldierLevelData {
  std::string level;  // a label
  SoldierStat soldierStat;
  std::int32_t updatePirce = 0;  // cash

  bool operator==(const SoldierLevelData&) const = default;
};

struct SoldierUpdateData {
  std::string ID;
  std::vector<SoldierLevelData> soldierLevelDatas;

  bool operator==(const SoldierUpdateData&) const = default;
};

struct SoldierUpdateDatas {
  std::vector<SoldierUpdateData> soldierData;  // position i: soldier i

  bool operator==(const SoldierUpdateDatas&) const = default;
};

struct ShopWeaponData {
  std::string ID;
  std::int32_t pirce = 0;      // cash; 0 shows "Free"
  std::int32_t numberAds = 0;  // rewarded adverts that unlock it instead; 0 for none
  BuyTag tag = BuyTag::Base;

  bool operator==(const ShopWeaponData&) const = default;
};

struct ShopWeaponDatas {
  std::vector<ShopWeaponData> SMGData;
  std::vector<ShopWeaponData> ShotGunData;
  std::vector<ShopWeaponData> SniperData;
  std::vector<ShopWeaponData> MachineGunData;

  // The same kind rule as WeaponUpdateDatas::List.
  std::vector<ShopWeaponData>& List(WeaponType type);
  const std::vector<ShopWeaponData>& List(WeaponType type) const;
  bool operator==(const ShopWeaponDatas&) const = default;
};

// A weapon that the wins of the campaign unlock step by step.
struct UnlockWeaponData {
  std::string ID;
  WeaponType weaponType = WeaponType::SMG;
  std::int32_t indexIngameData = 0;  // position in the save's list of that kind
  bool isFree = false;               // false: the last step asks for an advert

  bool operator==(const UnlockWeaponData&) const = default;
};

struct UnlockWeaponDatas {
  // The win screen reads entry (level - 2) / 4.
  std::vector<UnlockWeaponData> unlockWeaponDatas;

  bool operator==(const UnlockWeaponDatas&) const = default;
};

// One airdrop pick. Key: "Cash", "Gold", "Grenade" or "Weapon"; Value: the
// chance in percent. The entries of a pick are meant to add up to 100.
struct AirdropRate {
  std::vector<KeyValue> reward;

  bool operator==(const AirdropRate&) const = default;
};

struct BuildProcessData {
  std::int32_t cost = 0;  // metal
  KeyValue reward;        // Key: the crate kind opened when the step completes
  bool operator==(const BuildProcessData&) const = default;
};

struct BuildData {
  std::string id;
  std::vector<BuildProcessData> buildProcessDatas;  // the steps in order

  bool operator==(const BuildData&) const = default;
};

// Entry i describes battle-pass level i + 1.
struct BattlePassLevelData {
  std::int32_t level = 0;
  std::int32_t xpRequired = 0;
  Pack freeRewards;
  Pack vipRewards;

  bool operator==(const BattlePassLevelData&) const = default;
};

struct BattlePassMissionsData {
  std::int32_t id = 0;  // also its position in the table
  MissionType type = MissionType::KillEnemies;
  std::int32_t amount = 0;  // count to reach
  std::int32_t xp = 0;      // paid on collection

  bool operator==(const BattlePassMissionsData&) const = default;
};

struct OfferSettings {
  // Seconds between two advert claims of the same store item offer.
  std::int32_t itemOfferCooldown = 0;
  // Seconds between two advert claims of the same crate offer.
  std::int32_t crateOfferCooldown = 0;

  bool operator==(const OfferSettings&) const = default;
};

class DataDefine {
 public:
  DataDefine() = delete;

  static constexpr std::string_view kLevelData = "Data/Level_Data";
  static constexpr std::string_view kFirstSMGInGameData = "Data/First_SMG_Ingame_Data";
  static constexpr std::string_view kFirstShotGunInGameData = "Data/First_ShotGun_Ingame_Data";
  static constexpr std::string_view kFirstSniperInGameData = "Data/First_Sniper_Ingame_Data";
  static constexpr std::string_view kFirstMachineGunInGameData =
      "Data/First_Machine_Gun_Ingame_Data";
  static constexpr std::string_view kFirstSoldierInGameData = "Data/First_Soldier_Ingame_Data";
  static constexpr std::string_view kWeaponUpdateData = "Data/Weapon_Update_Data";
  static constexpr std::string_view kSoldierUpdateData = "Data/Soldier_Update_Data";
  static constexpr std::string_view kShopWeaponData = "Data/Shop_Weapon_Data";
  static constexpr std::string_view kUnlockWeaponData = "Data/Unlock_Weapon_Data";
  static constexpr std::string_view kAirdropWeaponData = "Data/Airdrop_Weapon_Data";
  static constexpr std::string_view kAirdropRate = "Data/Airdrop_Rate";
  static constexpr std::string_view kBuildData = "Data/Build_Data";
  static constexpr std::string_view kMapProcessData = "Data/Map_Process_Data";
  static constexpr std::string_view kBattlePassLevelData = "Data/BattlePass_Level_Data";
  static constexpr std::string_view kBattlePassMissionData = "Data/BattlePass_Mission_Data";
  static constexpr std::string_view kOfferSettings = "Data/Offer_Settings";

  // The crate kinds the tables name. Each is the key of a crate template
  // (and, followed by "_Build", of the crate a finished building step opens).
  static constexpr std::array<std::string_view, 3> kCrateKinds = {"SmallCrate", "MediumCrate",
                                                                  "LargeCrate"};
  static bool IsCrateKind(std::string_view key);

  // The reward kinds of an airdrop pick.
  static constexpr std::array<std::string_view, 4> kAirdropRewardKinds = {"Cash", "Gold", "Grenade",
                                                                          "Weapon"};
  static bool IsAirdropRewardKind(std::string_view key);

  // The starting table of a weapon kind (the kind rule of the lists: every
  // kind past Sniper reads the machine-gun table).
  static std::string_view FirstWeaponInGameDataResource(WeaponType type);

  // The starting tables, read at each call. Nothing (after a log line naming
  // the resource) when the table is missing or unreadable.
  static std::optional<std::vector<WeaponInGameData>> LoadFirstWeaponInGameDatas(WeaponType type);
  static std::optional<std::vector<SoldierInGameData>> LoadFirstSoldierInGameDatas();

  // The nine airdrop picks, parsed at each request; empty (after a log line)
  // when the table is missing or unreadable.
  static std::vector<AirdropRate> GetAirdropRate();

  // The offer settings, parsed at each request (the store elements that use
  // them keep their own copy).
  static std::optional<OfferSettings> GetOfferSettings();
};

}  // namespace game

#pragma once
// Owner of the player's save record for the whole process: loading it at
// start-up (with the backup and fresh-record fallbacks), saving it, resetting
// it, and the once-a-day reset.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/core/KeyValue.h"
#include "game/core/Singleton.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableCache.h"
#include "game/data/GameDataSave.h"

namespace game {

// Deals the day's battle-pass missions into the save's battle-pass record.
// The new-day reset needs it at start-up, before any battle-pass screen
// exists; the battle-pass tables provide the real one.
class IBattlePassMissionDealer {
 public:
  virtual ~IBattlePassMissionDealer() = default;
  virtual void ResetBattlePassMissions(BattlePassDataSave& battlePass) = 0;
};

// What the world's saves came to, kept past the controller's own life (the
// last save happens as the world quits).
struct SaveOutcome final : engine::WorldService {
  explicit SaveOutcome(engine::World&) {}
  int written = 0;
  int failed = 0;
  std::string lastError;  // empty while the last save succeeded
};

class DataController : public SingletonPersistent<DataController> {
  ENGINE_COMPONENT(DataController)

  GameDataSave gameData;
  bool isInitData = false;

  // The mission and difficulty chosen on the map, and what the session did.
  std::int32_t levelSelect = 0;
  std::int32_t difficultySelect = 0;
  bool isNewLevel = false;
  std::int32_t completedLevelsThisSession = 0;

  // Direct views of the record: no message, no save.
  std::int32_t Cash() const { return gameData.cash; }
  void SetCash(std::int32_t v) { gameData.cash = v; }
  std::int32_t Gold() const { return gameData.gold; }
  void SetGold(std::int32_t v) { gameData.gold = v; }
  std::int32_t Metal() const { return gameData.metal; }
  void SetMetal(std::int32_t v) { gameData.metal = v; }
  std::int32_t MedKit() const { return gameData.medKid; }
  void SetMedKit(std::int32_t v) { gameData.medKid = v; }
  std::int32_t Grenade() const { return gameData.grenade; }
  void SetGrenade(std::int32_t v) { gameData.grenade = v; }
  std::int32_t Key() const { return gameData.key; }
  void SetKey(std::int32_t v) { gameData.key = v; }
  std::int32_t Build() const { return gameData.build; }
  void SetBuild(std::int32_t v) { gameData.build = v; }
  std::int32_t Level() const { return gameData.level; }
  void SetLevel(std::int32_t v) {
    gameData.level = v;
    ++completedLevelsThisSession;
  }
  bool IsNewLevel() const { return isNewLevel; }
  void SetIsNewLevel(bool v) { isNewLevel = v; }

  // Balance changes. Each publishes its own change message at once (cash,
  // gold, metal and keys) and, when sendMess, OnDataChange after
  // delaySendMess seconds of game time (the next frame for 0), one per call.
  // Nothing is checked or clamped: callers check what they can afford.
  void AddCash(std::int32_t value, bool sendMess = true, float delaySendMess = 0.0f);
  void AddGold(std::int32_t value, bool sendMess = true, float delaySendMess = 0.0f);
  void AddMetal(std::int32_t value, bool sendMess = true, float delaySendMess = 0.0f);
  void AddKey(std::int32_t value, bool sendMess = true, float delaySendMess = 0.0f);
  void AddGrenade(std::int32_t value, bool sendMess = true, float delaySendMess = 0.0f);
  void AddMedKit(std::int32_t value, bool sendMess = true, float delaySendMess = 0.0f);

  // Difficulty unlocks by mission number from 1; reading grows the list
  // with [0, -1, -1] entries up to the mission.
  DifficultyData& GetUnlockDifficultyData(std::int32_t level);
  void SetUnlockDifficultyData(std::int32_t level, const DifficultyData& difficultyData);
  DifficultyData& GetCurrentUnlockDifficultyData() {
    return GetUnlockDifficultyData(gameData.level);
  }

  // The building in progress; a record never started begins at 0 / 0 / 1500.
  BuildProcessInGameData& GetBuildProcessInGameData();

  // Named time stamps, saved as they are created or set.
  double GetTimeStamp(std::string_view key, double defaultTime);
  void SetTimeStamp(std::string_view key, double timeStamp);

  // Pays one reward of the reward-key grammar ("Cash", "Gold", "Metal",
  // "Grenade", "MedKit", "Card_<kind>_<position>"); other keys are ignored.
  void GetReward(const KeyValue& item);

  // Weapons. Lists are kept per kind (the rocket launcher shares the machine
  // guns' list) and filled lazily from the starting tables: an empty list on
  // its first read, entries past the end when a position beyond it is asked
  // for. Pointers into a list stay valid until that list grows.
  std::vector<WeaponInGameData>& GetWeaponIngameDatas(WeaponType type);
  // Nothing (and an assertion in debug builds) for a position that even the
  // starting table does not reach: a caller error.
  WeaponInGameData* GetWeaponIngameData(WeaponType type, std::int32_t index);
  WeaponInGameData* GetWeaponIngameData(WeaponType type, std::string_view id);
  void UpdateSMGIngameData() { ExtendWeapons(WeaponType::SMG); }
  void UpdateShootGunIngameData() { ExtendWeapons(WeaponType::ShotGun); }
  void UpdateSniperIngameData() { ExtendWeapons(WeaponType::Sniper); }
  void UpdateMachineGunIngameData() { ExtendWeapons(WeaponType::Machinegun); }
  // The equipped weapon of one of the four kinds with a slot.
  WeaponInGameData* GetCurrentWeaponInGameData(WeaponType type);
  // Owned weapons below level 20, in kind order, then list order.
  std::vector<WeaponInGameData*> GetAllWeaponInGameDataCanUpdate();
  // One not-yet-owned weapon of the airdrop list, at random; nothing when
  // every one is owned.
  WeaponInGameData* GetRandomAirdropWeapons();

  // Soldiers: the list is filled from the starting table when empty.
  SoldierInGameData* GetSoldierIngameData(std::int32_t index);
  SoldierInGameData* GetCurrentSoldierIngameData() {
    return GetSoldierIngameData(gameData.soldierEquipedID);
  }

  // Missions: after the last one the player replays mission 40.
  bool LoadLevelData() { return tables.LoadLevelData(); }
  const LevelData* GetLevelData(std::int32_t level) { return tables.GetLevelData(level); }
  const LevelData* GetCurrentLevelData();

  // Other tables.
  const ShopWeaponData* GetShopWeaponData(WeaponType type, std::int32_t index) {
    return tables.GetShopWeaponData(type, index);
  }
  const WeaponUpdateData* GetWeaponUpdateData(WeaponType type, std::int32_t index) {
    return tables.GetWeaponUpdateData(type, index);
  }
  const WeaponUpdateData* GetWeaponUpdateData(WeaponType type, std::string_view id) {
    return tables.GetWeaponUpdateData(type, id);
  }
  const SoldierUpdateData* GetSoldierUpdateData(std::int32_t index) {
    return tables.GetSoldierUpdateData(index);
  }
  const UnlockWeaponData* GetUnlockWeaponData(std::int32_t index) {
    return tables.GetUnlockWeaponData(index);
  }
  std::optional<float> GetMapProcessData(std::int32_t index) {
    return tables.GetMapProcessData(index);
  }
  std::span<const float> GetMapProcessDatas() { return tables.GetMapProcessDatas(); }
  const BuildData* GetBuildData(std::int32_t index) { return tables.GetBuildData(index); }
  const BuildData* GetCurrentBuildData() { return tables.GetBuildData(gameData.build); }

  // The tables this controller keeps for the process's life.
  DataTableCache tables;

  // Loads the save, then asks the scene controller for the first scene.
  void LoadData();
  // Reads the main file, falling back to the backup, then a fresh record.
  void LoadLocalData();
  // Stamps the record with the current time and writes it to the main file;
  // nothing while saves are held.
  void SaveData();
  // True for the rest of the session when an unreadable save could not be
  // moved aside: writing would destroy it, so nothing is written.
  bool SavesHeld() const { return savesHeld_; }
  // Replaces the record with a fresh one and saves it.
  void ResetData();
  // The once-a-day reset: daily flags, and the day's battle-pass missions
  // from level 8 on. Saves nothing.
  void ResetNewDay();

  // The record itself: this controller is its only keeper, so changes made
  // through it are the player's progress (saved by the next save).
  GameDataSave& GetGameData() { return gameData; }
  const GameDataSave& GetGameData() const { return gameData; }
  void SetGameData(GameDataSave gd) { gameData = std::move(gd); }

  const std::filesystem::path& DataPath() const { return dataPath_; }
  const std::filesystem::path& BackupPath() const { return backupPath_; }

  // The dealer used by ResetNewDay in `world`; the battle-pass mission
  // table's unless another is set (tests). The dealer must outlive its use.
  static void SetBattlePassMissionDealer(engine::World& world, IBattlePassMissionDealer* dealer);

 protected:
  void OnRegistration() override {}
  // The first run: build the paths and load.
  void OnStart() override;
  void OnApplicationFocus(bool hasFocus) override;
  // Saves, and keeps the instance (unlike the base's quit step).
  void OnApplicationQuit() override;

 private:
  void RestoreFromBackup();
  void AnnounceChange(bool sendMess, float delaySendMess);
  // Appends the starting table's entries beyond the kind's list.
  void ExtendWeapons(WeaponType type);
  std::vector<WeaponInGameData>& ListOf(WeaponType type);

  std::filesystem::path dataPath_;
  std::filesystem::path backupPath_;
  bool savesHeld_ = false;
  static IBattlePassMissionDealer* MissionDealerOf(engine::World& world);
};

}  // namespace game

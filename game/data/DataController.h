#pragma once
// Owner of the player's save record for the whole process: loading it at
// start-up (with the backup and fresh-record fallbacks), saving it, resetting
// it, and the once-a-day reset.

#include <filesystem>

#include "game/core/Singleton.h"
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

class DataController : public SingletonPersistent<DataController> {
  ENGINE_COMPONENT(DataController)

  GameDataSave gameData;
  bool isInitData = false;

  // Loads the save, then asks the scene controller for the first scene.
  void LoadData();
  // Reads the main file, falling back to the backup, then a fresh record.
  void LoadLocalData();
  // Stamps the record with the current time and writes it to the main file.
  void SaveData();
  // Replaces the record with a fresh one and saves it.
  void ResetData();
  // The once-a-day reset: daily flags, and the day's battle-pass missions
  // from level 8 on. Saves nothing.
  void ResetNewDay();

  GameDataSave GetGameData() const { return gameData; }
  void SetGameData(GameDataSave gd) { gameData = std::move(gd); }

  const std::filesystem::path& DataPath() const { return dataPath_; }
  const std::filesystem::path& BackupPath() const { return backupPath_; }

  // The dealer used by ResetNewDay; nothing is dealt while there is none.
  static void SetBattlePassMissionDealer(IBattlePassMissionDealer* dealer) {
    missionDealer_ = dealer;
  }

 protected:
  void OnRegistration() override {}
  // The first run: build the paths and load.
  void OnStart() override;
  void OnApplicationFocus(bool hasFocus) override;
  // Saves, and keeps the instance (unlike the base's quit step).
  void OnApplicationQuit() override;

 private:
  void RestoreFromBackup();

  std::filesystem::path dataPath_;
  std::filesystem::path backupPath_;
  static inline IBattlePassMissionDealer* missionDealer_ = nullptr;
};

}  // namespace game

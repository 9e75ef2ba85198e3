#include "game/data/DataController.h"

#include "engine/core/Application.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/resources/AssetCache.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/ToolHelper.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "game/mission/ISceneLoader.h"

namespace game {

void DataController::OnStart() {
  isInitData = false;
  const std::filesystem::path& folder = engine::Application::PersistentDataPath();
  if (auto error = engine::CreateDataFolder(folder))
    engine::Log::Error("Data folder {} cannot be created: {}", folder.string(), error.message());
  const SaveFileStore store(folder);
  dataPath_ = store.MainPath();
  backupPath_ = store.BackupPath();
  LoadData();
}

void DataController::LoadData() {
  LoadLocalData();
  ISceneLoader* loader = ISceneLoader::Current();
  if (!loader) {
    engine::Log::Warning("No scene controller to load the first scene");
    return;
  }
  if (gameData.level == 0)
    loader->LoadScene("GamePlay", "Mission_loading", true, false);
  else
    loader->LoadScene("MainMenu", "Main_menu_loading", true, false);
}

void DataController::LoadLocalData() {
  if (SaveFileStore::Exists(dataPath_)) {
    const auto text = SaveFileStore::ReadText(dataPath_);
    GameDataReadResult read =
        text ? GameDataJson::Read(*text)
             : GameDataReadResult{std::nullopt, "the save file cannot be read"};
    if (read.data) {
      gameData = std::move(*read.data);
    } else {
      engine::Log::Warning("System.Exception :{}", read.error);
      // The unreadable file is kept, not overwritten: the player's progress
      // may still be recovered from it by hand.
      if (auto kept = SaveFileStore::KeepAside(dataPath_))
        engine::Log::Warning("Unreadable save kept as {}", kept->filename().string());
      RestoreFromBackup();
    }
    if (ToolHelper::IsPassNextDay(gameData.saveTime)) ResetNewDay();
  } else {
    engine::Log::Info("ResetGameData");
    RestoreFromBackup();
  }
  isInitData = true;
}

void DataController::RestoreFromBackup() {
  if (SaveFileStore::Exists(backupPath_)) {
    if (const auto text = SaveFileStore::ReadText(backupPath_)) {
      GameDataReadResult read = GameDataJson::Read(*text);
      if (read.data) {
        gameData = std::move(*read.data);
        SaveData();
        return;
      }
    }
  }
  ResetData();
}

void DataController::SaveData() {
  gameData.saveTime = ToolHelper::ConvertToUnixTimeNow();
  std::error_code reason;
  if (!SaveFileStore::WriteTextAtomic(dataPath_, GameDataJson::Write(gameData), reason)) {
    engine::Log::Error("Save failed, the previous save is kept: {}", reason.message());
    return;
  }
  if (engine::Trace::Enabled())
    engine::Trace::Emit("save", {{"file", dataPath_.filename().string()}});
}

void DataController::ResetData() {
  engine::Log::Info("ReSetDATA");
  engine::AssetCache::ClearAll();
  gameData = GameDataSave{};
  engine::Log::Info("ReSetDATADone");
  SaveData();
}

void DataController::ResetNewDay() {
  PlayerPrefs::SetInt("Auto_Show_Endless_Offer_Popup", 0);
  PlayerPrefs::SetInt("Claim_Daily_Reward", 0);
  PlayerPrefs::SetInt("Free_Crate", 0);
  if (gameData.level > 7 && missionDealer_)
    missionDealer_->ResetBattlePassMissions(gameData.battlePassDataSave);
}

void DataController::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus && isInitData) SaveData();
}

void DataController::OnApplicationQuit() {
  // Before the save has been read there is nothing of the player's to write,
  // and writing the empty record would replace their progress.
  if (isInitData) SaveData();
}

}  // namespace game

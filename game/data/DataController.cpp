/*
 * Holds the player's progress in gameData, changes it and writes it to disk. OnStart settles the
 * file paths, LoadLocalData fills gameData from the main file, the backup or a fresh record, and
 * only then does the level choose the first scene. isInitData marks the end of loading and guards
 * the saves on focus loss and quit, while savesHeld_ stops all saving for the session. Currency
 * changes touch memory and send messages without saving; storing a time stamp saves at once.
 * Weapon and soldier lists are filled from their starting tables when first asked for.
 */
#include "game/data/DataController.h"

#include <algorithm>
#include <cassert>
#include <charconv>

#include "engine/core/Application.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/resources/AssetCache.h"
#include "engine/routine/Routine.h"
#include "game/core/GlobalTimer.h"
#include "game/core/MessageManager.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/ToolHelper.h"
#include "game/data/BattlePassHelper.h"
#include "game/data/GameDataJson.h"
#include "game/data/RewardKey.h"
#include "game/data/SaveFileStore.h"
#include "game/mission/ISceneLoader.h"
#include "game/progression/BattlePassMissions.h"

namespace game {
namespace {

// The message carries the difference, not the new total. Without a bus it is dropped, but the
// caller has already changed the data.
void Publish(VellMessageType type, std::int32_t change) {
  if (MessageManager* bus = MessageManager::Instance()) bus->SendMessage(Message(type, {change}));
}

engine::Routine SendDataChangeLater(float delay) {
  // Zero still waits for the next frame's routine step.
  co_await engine::WaitForSeconds(delay);
  // The bus is looked up after the wait, so one that went away in the meantime is not used.
  if (MessageManager* bus = MessageManager::Instance())
    bus->SendMessage(Message(VellMessageType::OnDataChange));
}

std::string StampText(double stamp) {
  // The shortest text that reads back as the same double.
  char buffer[32];
  // The shortest form of a double takes at most 24 characters, so the buffer cannot run out and
  // the error code needs no check.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, stamp);
  return std::string(buffer, result.ptr);
}

struct MissionDealerSlot final : engine::WorldService {
  explicit MissionDealerSlot(engine::World&) {}
  // Not owned: whoever sets a dealer must keep it alive, or set null, for as long as the world may
  // reset its missions.
  IBattlePassMissionDealer* dealer = nullptr;
};

}  // namespace

void DataController::SetBattlePassMissionDealer(engine::World& world,
                                                IBattlePassMissionDealer* dealer) {
  world.Service<MissionDealerSlot>().dealer = dealer;
}

IBattlePassMissionDealer* DataController::MissionDealerOf(engine::World& world) {
  // A world without a slot reads the same as one whose dealer is null; ResetNewDay then deals the
  // missions itself.
  const MissionDealerSlot* slot = world.FindService<MissionDealerSlot>();
  return slot ? slot->dealer : nullptr;
}

void DataController::OnStart() {
  // Cleared first, so that losing focus or quitting while the load is under way writes nothing.
  isInitData = false;
  const std::filesystem::path& folder = GetWorld().PersistentDataPath();
  // A failure here is only logged and loading goes on; saves that then fail are reported through
  // SaveOutcome.
  if (auto error = engine::CreateDataFolder(folder))
    engine::Log::Error("Data folder {} cannot be created: {}", folder.string(), error.message());
  const SaveFileStore store(folder);
  dataPath_ = store.MainPath();
  backupPath_ = store.BackupPath();
  // Saves interrupted by a kill leave their temporary files behind.
  if (const int removed = SaveFileStore::RemoveStaleTemporaries(dataPath_))
    engine::Log::Info("Unfinished saves removed: {}", removed);
  LoadData();
}

void DataController::LoadData() {
  LoadLocalData();
  ISceneLoader* loader = ISceneLoader::Of(&GetWorld());
  if (!loader) {
    engine::Log::Warning("No scene controller to load the first scene");
    return;
  }
  // A save still at level 0 goes straight into the mission and skips the main menu.
  if (gameData.level == 0)
    loader->LoadScene("GamePlay", "Mission_loading", true, false);
  else
    loader->LoadScene("MainMenu", "Main_menu_loading", true, false);
}

void DataController::LoadLocalData() {
  const engine::FileText main = SaveFileStore::Read(dataPath_);
  // A missing file and an unreadable one part ways here: only the unreadable one has to be kept
  // aside before the backup is tried.
  if (!main.missing) {
    // Something that is not a regular file (a pipe, a folder) is an
    // unreadable save like any other: refused, never waited on.
    GameDataReadResult read =
        main.text
            ? GameDataJson::Read(*main.text)
            : GameDataReadResult{std::nullopt, "the save file cannot be read: " + main.problem};
    if (read.data) {
      gameData = std::move(*read.data);
    } else {
      engine::Log::Warning("System.Exception :{}", read.error);
      // The unreadable file is kept, not overwritten: the player's progress
      // may still be recovered from it by hand.
      std::error_code why;
      // This must come before RestoreFromBackup, which ends in SaveData and would write over the
      // same path.
      if (auto kept = SaveFileStore::KeepAside(dataPath_, why)) {
        engine::Log::Warning("Unreadable save kept as {}", kept->filename().string());
      } else if (why != std::errc::no_such_file_or_directory) {
        // It cannot be moved (a read-only folder, say): any save would now
        // write over it, so this session plays on without saving.
        savesHeld_ = true;
        engine::Log::Error(
            "The unreadable save cannot be moved aside ({}): it is left as it is and nothing is "
            "saved until the next start",
            why.message());
      }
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
  if (const auto text = SaveFileStore::ReadText(backupPath_)) {
    GameDataReadResult read = GameDataJson::Read(*text);
    if (read.data) {
      gameData = std::move(*read.data);
      // Puts a readable main file back at once, unless saves are held; then the restored record
      // lives in memory only.
      SaveData();
      return;
    }
  }
  // Reached both when there is no backup text and when the text does not parse.
  ResetData();
}

void DataController::SaveData() {
  if (savesHeld_) return;  // said once, when the hold began
  // Stamped before the record is written, because the next load compares this time with the
  // current day.
  gameData.saveTime = ToolHelper::ConvertToUnixTimeNow();
  std::error_code reason;
  SaveOutcome& outcome = GetWorld().Service<SaveOutcome>();
  if (!SaveFileStore::WriteTextAtomic(dataPath_, GameDataJson::Write(gameData), reason)) {
    engine::Log::Error("Save failed, the previous save is kept: {}", reason.message());
    ++outcome.failed;
    outcome.lastError = reason.message();
    return;
  }
  ++outcome.written;
  // Clearing the text makes lastError speak for the latest attempt only, while the two counters
  // keep adding up. A held save returns earlier and changes none of them.
  outcome.lastError.clear();
  if (engine::Trace& trace = GetWorld().GetTrace(); trace.Enabled())
    trace.Emit("save", {{"file", dataPath_.filename().string()}});
}

void DataController::ResetData() {
  engine::Log::Info("ReSetDATA");
  GetWorld().Service<engine::AssetCache>().ClearAll();
  // The whole record is replaced, so pointers and references handed out earlier into its lists
  // must not be used after this.
  gameData = GameDataSave{};
  engine::Log::Info("ReSetDATADone");
  SaveData();
}

void DataController::ResetNewDay() {
  PlayerPrefs::SetInt("Auto_Show_Endless_Offer_Popup", 0);
  PlayerPrefs::SetInt("Claim_Daily_Reward", 0);
  PlayerPrefs::SetInt("Free_Crate", 0);
  // From level 8 on the pass missions are dealt again as well; up to level 7 a new day resets only
  // the three flags above.
  if (gameData.level > 7) {
    // A dealer that has been set takes the place of the built-in dealing; the two never both run.
    if (IBattlePassMissionDealer* dealer = MissionDealerOf(GetWorld()))
      dealer->ResetBattlePassMissions(gameData.battlePassDataSave);
    else
      game::ResetBattlePassMissions(gameData.battlePassDataSave,
                                    BattlePassTablesOf(GetWorld()).GetMission());
  }
}

void DataController::AnnounceChange(bool sendMess, float delaySendMess) {
  // Each call starts its own routine, so two changes in one frame give two OnDataChange messages;
  // they are not merged.
  if (sendMess) StartRoutine(SendDataChangeLater(delaySendMess));
}

void DataController::AddCash(std::int32_t value, bool sendMess, float delaySendMess) {
  // Changed before Publish, so a listener that reads gameData.cash already sees the new total. A
  // negative value lowers it and nothing here stops at zero, so the caller must check the balance
  // first. Gold, metal and keys work the same way.
  gameData.cash += value;
  Publish(VellMessageType::OnCashChange, value);
  AnnounceChange(sendMess, delaySendMess);
}

void DataController::AddGold(std::int32_t value, bool sendMess, float delaySendMess) {
  gameData.gold += value;
  Publish(VellMessageType::OnGoldChange, value);
  AnnounceChange(sendMess, delaySendMess);
}

void DataController::AddMetal(std::int32_t value, bool sendMess, float delaySendMess) {
  gameData.metal += value;
  Publish(VellMessageType::OnMetalChange, value);
  AnnounceChange(sendMess, delaySendMess);
}

void DataController::AddKey(std::int32_t value, bool sendMess, float delaySendMess) {
  gameData.key += value;
  Publish(VellMessageType::OnKeyChange, value);
  AnnounceChange(sendMess, delaySendMess);
}

void DataController::AddGrenade(std::int32_t value, bool sendMess, float delaySendMess) {
  gameData.grenade += value;
  // Grenades and med kits have no message of their own: with sendMess false, no listener hears of
  // the change.
  AnnounceChange(sendMess, delaySendMess);
}

void DataController::AddMedKit(std::int32_t value, bool sendMess, float delaySendMess) {
  gameData.medKid += value;
  AnnounceChange(sendMess, delaySendMess);
}

DifficultyData& DataController::GetUnlockDifficultyData(std::int32_t level) {
  auto& list = gameData.unlockDifficultyData;
  // Mission numbers start at 1; anything lower is a caller error that still
  // must not read outside the list.
  assert(level >= 1 && "difficulty unlocks are kept by mission number from 1");
  const auto wanted = static_cast<size_t>(std::max(level, 1));
  // Asking for level 3 of an empty list grows it to three default entries and returns the one at
  // position 2. Growing may move the list, so a reference from an earlier call must not be kept
  // across a call with a higher level.
  if (list.size() < wanted) list.resize(wanted);
  return list[wanted - 1];
}

void DataController::SetUnlockDifficultyData(std::int32_t level,
                                             const DifficultyData& difficultyData) {
  GetUnlockDifficultyData(level) = difficultyData;
}

BuildProcessInGameData& DataController::GetBuildProcessInGameData() {
  auto& b = gameData.buildProcessInGameData;
  // A cost of 0 marks a record that has no build set up. Only then are the starting values filled
  // in, so a build under way keeps its progress.
  if (b.cost == 0) {
    b.indexInData = 0;
    b.process = 0;
    b.cost = 1500;
  }
  return b;
}

double DataController::GetTimeStamp(std::string_view key, double defaultTime) {
  // A stored stamp wins: defaultTime counts only the first time a key is asked for.
  for (const auto& e : gameData.ListTimeStamp)
    if (e.Key == key) return e.GetValueToDouble();
  double value = defaultTime;
  // Exactly -1 asks for the current time, taken from the global timer or, when there is none, from
  // the wall clock.
  if (defaultTime == -1.0) {
    const GlobalTimer* timer = GlobalTimer::Instance();
    value = timer ? timer->GetUnixTimeStampNow(false) : ToolHelper::ConvertToUnixTimeNow();
  }
  // Asking is also what records the stamp, so later calls and later sessions get the same moment
  // back.
  gameData.ListTimeStamp.emplace_back(std::string(key), StampText(value));
  SaveData();
  return value;
}

void DataController::SetTimeStamp(std::string_view key, double timeStamp) {
  bool found = false;
  // Runs through the whole list without stopping, so entries sharing the key all take the new
  // value and GetTimeStamp, which reads the first, agrees with them.
  for (auto& e : gameData.ListTimeStamp)
    if (e.Key == key) {
      e.Value = StampText(timeStamp);
      found = true;
    }
  if (!found) gameData.ListTimeStamp.emplace_back(std::string(key), StampText(timeStamp));
  SaveData();
}

void DataController::GetReward(const KeyValue& item) {
  const auto key = ParseRewardKey(item.Key);
  const auto amount = ParseRewardAmount(item.Value);
  // An unknown key or an amount that does not parse grants nothing, and no message is logged here.
  if (!key || !amount) return;
  switch (key->kind) {
    case RewardKind::Cash:
      AddCash(*amount, true, 0);
      break;
    case RewardKind::Gold:
      AddGold(*amount, true, 0);
      break;
    case RewardKind::Metal:
      AddMetal(*amount, true, 0);
      break;
    case RewardKind::Grenade:
      AddGrenade(*amount, true, 0);
      break;
    case RewardKind::MedKit:
      AddMedKit(*amount, true, 0);
      break;
    case RewardKind::Card:
      // The lookup gives null for a position the weapon table does not have, and the cards are
      // then not granted.
      if (WeaponInGameData* w = GetWeaponIngameData(key->card.weaponType, key->card.index))
        w->AddCard(*amount);
      break;
  }
}

std::vector<WeaponInGameData>& DataController::ListOf(WeaponType type) {
  switch (type) {
    case WeaponType::SMG:
      return gameData.SMGInGameDatas;
    case WeaponType::ShotGun:
      return gameData.ShotGunInGameDatas;
    case WeaponType::Sniper:
      return gameData.SniperInGameDatas;
    // Any kind other than the three above shares the machine-gun list, so the function has a list
    // to return for every value.
    default:
      return gameData.MachineGunInGameDatas;
  }
}

std::vector<WeaponInGameData>& DataController::GetWeaponIngameDatas(WeaponType type) {
  auto& list = ListOf(type);
  // When the table cannot be loaded the list stays empty, and the next call tries again.
  if (list.empty())
    if (auto first = DataDefine::LoadFirstWeaponInGameDatas(type)) list = std::move(*first);
  return list;
}

// With three saved weapons and five in the table, entries 3 and 4 are appended. Appending may move
// the list, so weapon pointers taken earlier may no longer be used.
void DataController::ExtendWeapons(WeaponType type) {
  auto& list = ListOf(type);
  const auto first = DataDefine::LoadFirstWeaponInGameDatas(type);
  if (!first) return;
  // Weapons a newer table adds come with the table's values; the player's own
  // entries are left as they are.
  for (size_t i = list.size(); i < first->size(); ++i) list.push_back((*first)[i]);
}

WeaponInGameData* DataController::GetWeaponIngameData(WeaponType type, std::int32_t index) {
  auto& list = GetWeaponIngameDatas(type);
  // Tested before the casts below, which would turn a negative index into a huge one.
  if (index < 0) {
    assert(false && "weapon position below 0");
    return nullptr;
  }
  // The first test lets the list catch up with a longer table; the second catches an index that
  // the table does not have either.
  if (static_cast<size_t>(index) >= list.size()) ExtendWeapons(type);
  if (static_cast<size_t>(index) >= list.size()) {
    engine::Log::Error("Weapon position out of range: kind {} position {}", static_cast<int>(type),
                       index);
    assert(false && "weapon position past the starting table");
    return nullptr;
  }
  return &list[static_cast<size_t>(index)];
}

WeaponInGameData* DataController::GetWeaponIngameData(WeaponType type, std::string_view id) {
  // Searches only the entries already in the list; unlike the lookup by position, it never calls
  // ExtendWeapons.
  for (auto& w : GetWeaponIngameDatas(type))
    if (w.ID == id) return &w;
  return nullptr;
}

WeaponInGameData* DataController::GetCurrentWeaponInGameData(WeaponType type) {
  // A negative kind becomes a huge slot number in this cast, so the single test below catches both
  // ends.
  const auto slot = static_cast<size_t>(type);
  if (slot >= gameData.weaponEquipedID.size()) {
    assert(false && "only the four kinds with a slot have an equipped weapon");
    return nullptr;
  }
  return GetWeaponIngameData(type, gameData.weaponEquipedID[slot]);
}

// The pointers lead into the save's own lists, so a change made through them changes the progress.
// They hold only until one of those lists grows or the record is replaced.
std::vector<WeaponInGameData*> DataController::GetAllWeaponInGameDataCanUpdate() {
  std::vector<WeaponInGameData*> out;
  for (WeaponType type :
       {WeaponType::SMG, WeaponType::ShotGun, WeaponType::Sniper, WeaponType::Machinegun})
    for (auto& w : GetWeaponIngameDatas(type))
      if (w.isOwned && w.level < 20) out.push_back(&w);
  return out;
}

WeaponInGameData* DataController::GetRandomAirdropWeapons() {
  std::vector<WeaponRef> candidates;
  for (const auto& entry : tables.GetAirdropWeaponDatas()) {
    const auto ref = ParseWeaponRef(entry.Key);
    if (!ref) continue;
    const WeaponInGameData* w = GetWeaponIngameData(ref->weaponType, ref->index);
    // A weapon the airdrop table names twice enters twice. Owned weapons stay out, so the result
    // is null once the player has them all.
    if (w && !w->isOwned) candidates.push_back(*ref);
  }
  if (candidates.empty()) return nullptr;
  // Positions first, pointers last: looking weapons up may grow their lists.
  const WeaponRef pick = candidates[static_cast<size_t>(
      GetWorld().GetRandom().Range(0, static_cast<int>(candidates.size())))];
  return GetWeaponIngameData(pick.weaponType, pick.index);
}

SoldierInGameData* DataController::GetSoldierIngameData(std::int32_t index) {
  auto& list = gameData.SoldierInGameDatas;
  // Only an empty list is filled from the table. Unlike the weapon lists, a short one is not
  // topped up, so an index past its end gives null.
  if (list.empty())
    if (auto first = DataDefine::LoadFirstSoldierInGameDatas()) list = std::move(*first);
  if (index < 0 || static_cast<size_t>(index) >= list.size()) {
    engine::Log::Error("Soldier position out of range: {}", index);
    assert(false && "soldier position out of range");
    return nullptr;
  }
  return &list[static_cast<size_t>(index)];
}

const LevelData* DataController::GetCurrentLevelData() {
  // This lookup also changes the save: a level of 41 is pulled back to 40 and counted once as
  // completed. Further calls find 40 and count nothing until the level is raised again.
  if (gameData.level > 40) {
    gameData.level = 40;
    ++completedLevelsThisSession;
  }
  return GetLevelData(gameData.level);
}

void DataController::OnApplicationFocus(bool hasFocus) {
  // A program in the background may be ended without OnApplicationQuit being called, so losing
  // focus is the earlier chance to save.
  if (!hasFocus && isInitData) SaveData();
}

void DataController::OnApplicationQuit() {
  // Before the save has been read there is nothing of the player's to write,
  // and writing the empty record would replace their progress.
  if (isInitData) SaveData();
}

}  // namespace game

#include "game/data/GameDataJson.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/data/JsonFields.h"

namespace game {
namespace {

// Written in declaration order; read by key (JsonFields).
using Out = nlohmann::ordered_json;

// ---- writing ----------------------------------------------------------------

Out ToJson(const KeyValue& v) {
  Out o = Out::object();
  o["Key"] = v.Key;
  o["Value"] = v.Value;
  return o;
}

Out ToJson(const WeaponSpecifications& v) {
  Out o = Out::object();
  o["damage"] = v.damage;
  o["magazine"] = v.magazine;
  o["fireRate"] = v.fireRate;
  return o;
}

Out ToJson(const WeaponInGameData& v) {
  Out o = Out::object();
  o["ID"] = v.ID;
  o["weaponType"] = static_cast<std::int32_t>(v.weaponType);
  o["isOwned"] = v.isOwned;
  o["level"] = v.level;
  o["unlockLevel"] = v.unlockLevel;
  o["specification"] = ToJson(v.specification);
  o["cards"] = v.cards;
  return o;
}

Out ToJson(const SoldierStat& v) {
  Out o = Out::object();
  o["health"] = v.health;
  o["handStability"] = v.handStability;
  o["reloadSpeed"] = v.reloadSpeed;
  return o;
}

Out ToJson(const SoldierInGameData& v) {
  Out o = Out::object();
  o["ID"] = v.ID;
  o["isOwned"] = v.isOwned;
  o["level"] = v.level;
  o["unlockLevel"] = v.unlockLevel;
  o["soldierStat"] = ToJson(v.soldierStat);
  return o;
}

Out ToJson(const DifficultyData& v) {
  Out o = Out::object();
  o["difficultys"] = v.difficultys;
  return o;
}

Out ToJson(const BuildProcessInGameData& v) {
  Out o = Out::object();
  o["indexInData"] = v.indexInData;
  o["process"] = v.process;
  o["cost"] = v.cost;
  return o;
}

template <typename T>
Out ListToJson(const std::vector<T>& list) {
  Out a = Out::array();
  a.get_ref<Out::array_t&>().reserve(list.size());
  for (const T& item : list) {
    if constexpr (std::is_class_v<T> && !std::is_same_v<T, std::string>) {
      a.push_back(ToJson(item));
    } else {
      a.push_back(item);
    }
  }
  return a;
}

Out ToJson(const BattlePassDataSave& v) {
  Out o = Out::object();
  o["ListMission"] = ListToJson(v.ListMission);
  o["xp"] = v.xp;
  o["level"] = v.level;
  o["numberMissionComplete"] = v.numberMissionComplete;
  o["rewardFreeCanCollect"] = ListToJson(v.rewardFreeCanCollect);
  o["rewardVipCanCollect"] = ListToJson(v.rewardVipCanCollect);
  return o;
}

Out ToJson(const GameDataSave& v) {
  Out o = Out::object();
  o["level"] = v.level;
  o["gold"] = v.gold;
  o["cash"] = v.cash;
  o["metal"] = v.metal;
  o["medKid"] = v.medKid;
  o["grenade"] = v.grenade;
  o["key"] = v.key;
  o["build"] = v.build;
  o["soldierEquipedID"] = v.soldierEquipedID;
  o["weaponEquipedID"] = v.weaponEquipedID;
  o["SMGInGameDatas"] = ListToJson(v.SMGInGameDatas);
  o["unlockDifficultyData"] = ListToJson(v.unlockDifficultyData);
  o["ShotGunInGameDatas"] = ListToJson(v.ShotGunInGameDatas);
  o["SniperInGameDatas"] = ListToJson(v.SniperInGameDatas);
  o["MachineGunInGameDatas"] = ListToJson(v.MachineGunInGameDatas);
  o["SoldierInGameDatas"] = ListToJson(v.SoldierInGameDatas);
  o["ListTimeStamp"] = ListToJson(v.ListTimeStamp);
  o["ListEvent"] = ListToJson(v.ListEvent);
  o["ListCrate"] = ListToJson(v.ListCrate);
  o["buildProcessInGameData"] = ToJson(v.buildProcessInGameData);
  o["battlePassDataSave"] = ToJson(v.battlePassDataSave);
  o["saveTime"] = std::isfinite(v.saveTime) ? v.saveTime : 0.0;
  return o;
}

}  // namespace

// ---- reading ----------------------------------------------------------------

// The save's own records; the primitives and the records shared with the data
// tables are in JsonFields. These are static members of game::json (not of an
// unnamed namespace) so that the list readers there find them.
namespace json {

static bool ReadValue(const In& j, DifficultyData& out, Problem& p) {
  return ReadObject(j, p, [&] { return Field(j, "difficultys", out.difficultys, p); });
}

static bool ReadValue(const In& j, BuildProcessInGameData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "indexInData", out.indexInData, p) && Field(j, "process", out.process, p) &&
           Field(j, "cost", out.cost, p);
  });
}

static bool ReadValue(const In& j, BattlePassDataSave& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ListMission", out.ListMission, p) && Field(j, "xp", out.xp, p) &&
           Field(j, "level", out.level, p) &&
           Field(j, "numberMissionComplete", out.numberMissionComplete, p) &&
           Field(j, "rewardFreeCanCollect", out.rewardFreeCanCollect, p) &&
           Field(j, "rewardVipCanCollect", out.rewardVipCanCollect, p);
  });
}

static bool ReadValue(const In& j, GameDataSave& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "level", out.level, p) && Field(j, "gold", out.gold, p) &&
           Field(j, "cash", out.cash, p) && Field(j, "metal", out.metal, p) &&
           Field(j, "medKid", out.medKid, p) && Field(j, "grenade", out.grenade, p) &&
           Field(j, "key", out.key, p) && Field(j, "build", out.build, p) &&
           Field(j, "soldierEquipedID", out.soldierEquipedID, p) &&
           Field(j, "weaponEquipedID", out.weaponEquipedID, p) &&
           Field(j, "SMGInGameDatas", out.SMGInGameDatas, p) &&
           Field(j, "unlockDifficultyData", out.unlockDifficultyData, p) &&
           Field(j, "ShotGunInGameDatas", out.ShotGunInGameDatas, p) &&
           Field(j, "SniperInGameDatas", out.SniperInGameDatas, p) &&
           Field(j, "MachineGunInGameDatas", out.MachineGunInGameDatas, p) &&
           Field(j, "SoldierInGameDatas", out.SoldierInGameDatas, p) &&
           Field(j, "ListTimeStamp", out.ListTimeStamp, p) &&
           Field(j, "ListEvent", out.ListEvent, p) && Field(j, "ListCrate", out.ListCrate, p) &&
           Field(j, "buildProcessInGameData", out.buildProcessInGameData, p) &&
           Field(j, "battlePassDataSave", out.battlePassDataSave, p) &&
           Field(j, "saveTime", out.saveTime, p);
  });
}

}  // namespace json

std::string GameDataJson::Write(const GameDataSave& data) {
  // Replacing ill-formed UTF-8 keeps dump() from throwing and the file
  // readable.
  return ToJson(data).dump(-1, ' ', false, Out::error_handler_t::replace);
}

GameDataReadResult GameDataJson::Read(std::string_view text) {
  GameDataReadResult result;
  if (!json::NestingWithin(text, kMaxDepth)) {
    result.error = "the save text nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return result;
  }
  try {
    const json::In document = json::In::parse(text.begin(), text.end());
    if (!document.is_object()) {
      result.error = "the save text is not a JSON object";
      return result;
    }
    GameDataSave data;
    json::Problem problem;
    if (!json::ReadValue(document, data, problem)) {
      result.error = "save field '" + problem.path + "' " + problem.what;
      return result;
    }
    result.data = std::move(data);
  } catch (const std::exception& e) {
    // nlohmann reports syntax errors, numbers too large for a double and bad
    // UTF-8 this way; out of memory ends up here as well.
    // The message quotes the offending bytes; only printable ASCII is kept so
    // that the log line (and anything that copies it into JSON) stays clean.
    result.error = json::PrintableAscii(e.what());
  }
  return result;
}

}  // namespace game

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

namespace game {
namespace {

// Written in declaration order; read by key.
using Out = nlohmann::ordered_json;
using In = nlohmann::json;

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

// ---- reading ----------------------------------------------------------------

// The first problem found, with the path to it built up on the way out:
// "'SMGInGameDatas[2].specification.damage' is not a 32-bit integer".
struct Problem {
  std::string path;
  std::string what;
};

bool Fail(Problem& p, const char* what) {
  p.what = what;
  return false;
}

bool ReadValue(const In& j, std::int32_t& out, Problem& p) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
      return Fail(p, "is not a 32-bit integer");
    }
    out = static_cast<std::int32_t>(v);
    return true;
  }
  if (j.is_number_integer()) {
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return Fail(p, "is not a 32-bit integer");
    }
    out = static_cast<std::int32_t>(v);
    return true;
  }
  return Fail(p, "is not a 32-bit integer");
}

bool ReadValue(const In& j, WeaponType& out, Problem& p) {
  std::int32_t v = 0;
  if (!ReadValue(j, v, p)) return false;
  out = static_cast<WeaponType>(v);
  return true;
}

bool ReadValue(const In& j, bool& out, Problem& p) {
  if (!j.is_boolean()) return Fail(p, "is not true or false");
  out = j.get<bool>();
  return true;
}

bool ReadValue(const In& j, double& out, Problem& p) {
  if (!j.is_number()) return Fail(p, "is not a number");
  // The parser refuses numbers beyond a double, so every value is finite.
  out = j.get<double>();
  return true;
}

bool ReadValue(const In& j, std::string& out, Problem& p) {
  if (!j.is_string()) return Fail(p, "is not a text");
  out = j.get_ref<const In::string_t&>();
  return true;
}

// Runs `fields` on a JSON object; `fields` reads each known key with Field().
template <typename Fields>
bool ReadObject(const In& j, Problem& p, Fields&& fields) {
  if (!j.is_object()) return Fail(p, "is not an object");
  return fields();
}

// Reads `key` of `object` into `out` when the key is there.
template <typename T>
bool Field(const In& object, const char* key, T& out, Problem& p) {
  const auto it = object.find(key);
  if (it == object.end()) return true;
  if (ReadValue(*it, out, p)) return true;
  p.path.insert(0, p.path.empty() || p.path.front() == '[' ? key : std::string(key) + ".");
  return false;
}

bool ReadValue(const In& j, KeyValue& out, Problem& p);
bool ReadValue(const In& j, WeaponSpecifications& out, Problem& p);
bool ReadValue(const In& j, WeaponInGameData& out, Problem& p);
bool ReadValue(const In& j, SoldierStat& out, Problem& p);
bool ReadValue(const In& j, SoldierInGameData& out, Problem& p);
bool ReadValue(const In& j, DifficultyData& out, Problem& p);
bool ReadValue(const In& j, BuildProcessInGameData& out, Problem& p);
bool ReadValue(const In& j, BattlePassDataSave& out, Problem& p);

// Every element is read into a fresh T, so an element's missing keys take the
// record's defaults too.
template <typename T>
bool ReadValue(const In& j, std::vector<T>& out, Problem& p) {
  if (!j.is_array()) return Fail(p, "is not a list");
  std::vector<T> list;
  list.reserve(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    T item{};
    if (!ReadValue(j[i], item, p)) {
      const std::string index = "[" + std::to_string(i) + "]";
      p.path.insert(0, p.path.empty() || p.path.front() == '[' ? index : index + ".");
      return false;
    }
    list.push_back(std::move(item));
  }
  out = std::move(list);
  return true;
}

template <std::size_t N>
bool ReadValue(const In& j, std::array<std::int32_t, N>& out, Problem& p) {
  static const std::string kWrongSize = "is not a list of " + std::to_string(N) + " numbers";
  if (!j.is_array() || j.size() != N) return Fail(p, kWrongSize.c_str());
  std::array<std::int32_t, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!ReadValue(j[i], values[i], p)) {
      p.path.insert(0, "[" + std::to_string(i) + "]");
      return false;
    }
  }
  out = values;
  return true;
}

bool ReadValue(const In& j, KeyValue& out, Problem& p) {
  return ReadObject(j, p,
                    [&] { return Field(j, "Key", out.Key, p) && Field(j, "Value", out.Value, p); });
}

bool ReadValue(const In& j, WeaponSpecifications& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "damage", out.damage, p) && Field(j, "magazine", out.magazine, p) &&
           Field(j, "fireRate", out.fireRate, p);
  });
}

bool ReadValue(const In& j, WeaponInGameData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ID", out.ID, p) && Field(j, "weaponType", out.weaponType, p) &&
           Field(j, "isOwned", out.isOwned, p) && Field(j, "level", out.level, p) &&
           Field(j, "unlockLevel", out.unlockLevel, p) &&
           Field(j, "specification", out.specification, p) && Field(j, "cards", out.cards, p);
  });
}

bool ReadValue(const In& j, SoldierStat& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "health", out.health, p) && Field(j, "handStability", out.handStability, p) &&
           Field(j, "reloadSpeed", out.reloadSpeed, p);
  });
}

bool ReadValue(const In& j, SoldierInGameData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ID", out.ID, p) && Field(j, "isOwned", out.isOwned, p) &&
           Field(j, "level", out.level, p) && Field(j, "unlockLevel", out.unlockLevel, p) &&
           Field(j, "soldierStat", out.soldierStat, p);
  });
}

bool ReadValue(const In& j, DifficultyData& out, Problem& p) {
  return ReadObject(j, p, [&] { return Field(j, "difficultys", out.difficultys, p); });
}

bool ReadValue(const In& j, BuildProcessInGameData& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "indexInData", out.indexInData, p) && Field(j, "process", out.process, p) &&
           Field(j, "cost", out.cost, p);
  });
}

bool ReadValue(const In& j, BattlePassDataSave& out, Problem& p) {
  return ReadObject(j, p, [&] {
    return Field(j, "ListMission", out.ListMission, p) && Field(j, "xp", out.xp, p) &&
           Field(j, "level", out.level, p) &&
           Field(j, "numberMissionComplete", out.numberMissionComplete, p) &&
           Field(j, "rewardFreeCanCollect", out.rewardFreeCanCollect, p) &&
           Field(j, "rewardVipCanCollect", out.rewardVipCanCollect, p);
  });
}

bool ReadValue(const In& j, GameDataSave& out, Problem& p) {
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

// True when no list or object in `text` opens more than `limit` levels deep.
// Brackets inside strings do not count. Runs before the parser so that a
// hostile file cannot make it build (and later tear down) a deep tree.
bool NestingWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

std::string PrintableAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return out;
}

}  // namespace

std::string GameDataJson::Write(const GameDataSave& data) {
  // Replacing ill-formed UTF-8 keeps dump() from throwing and the file
  // readable.
  return ToJson(data).dump(-1, ' ', false, Out::error_handler_t::replace);
}

GameDataReadResult GameDataJson::Read(std::string_view text) {
  GameDataReadResult result;
  if (!NestingWithin(text, kMaxDepth)) {
    result.error = "the save text nests deeper than " + std::to_string(kMaxDepth) + " levels";
    return result;
  }
  try {
    const In document = In::parse(text.begin(), text.end());
    if (!document.is_object()) {
      result.error = "the save text is not a JSON object";
      return result;
    }
    GameDataSave data;
    Problem problem;
    if (!ReadValue(document, data, problem)) {
      result.error = "save field '" + problem.path + "' " + problem.what;
      return result;
    }
    result.data = std::move(data);
  } catch (const std::exception& e) {
    // nlohmann reports syntax errors, numbers too large for a double and bad
    // UTF-8 this way; out of memory ends up here as well.
    // The message quotes the offending bytes; only printable ASCII is kept so
    // that the log line (and anything that copies it into JSON) stays clean.
    result.error = PrintableAscii(e.what());
  }
  return result;
}

}  // namespace game

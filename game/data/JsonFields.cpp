/*
 * Checks parsed JSON values against the fields they go into, and guards the parser that produces
 * them. Text passes the depth scan before it is parsed; the record readers then hand each known
 * key to Field(), which calls the overload for that field's type. The first failure ends the &&
 * chain: the leaf says what is wrong, and the callers put keys and indices in front of the path on
 * the way out. A record that fails may keep the fields read before the failure.
 */
#include "game/data/JsonFields.h"

#include <cmath>
#include <exception>
#include <limits>

namespace game::json {

bool ReadValue(const In& j, std::int32_t& out, Problem& p) {
  // Unsigned has to come first: is_number_integer() is true for unsigned values too, and fetching
  // 18446744073709551615 as int64 would give -1, which passes the range check below.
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

bool ReadValue(const In& j, float& out, Problem& p) {
  if (!j.is_number()) return Fail(p, "is not a number");
  const double v = j.get<double>();
  // Compared as a double before narrowing, since converting an out-of-range double to float is
  // undefined. 1e39 is refused; 0.1 passes and is rounded to a float.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    return Fail(p, "is not a number within the range of a float");
  }
  out = static_cast<float>(v);
  return true;
}

bool ReadValue(const In& j, std::string& out, Problem& p) {
  if (!j.is_string()) return Fail(p, "is not a text");
  out = j.get_ref<const In::string_t&>();
  return true;
}

bool ReadValue(const In& j, KeyValue& out, Problem& p) {
  // Field() returns true for a missing key, so the chain runs on past it and stops only at a value
  // that cannot be read.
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
      // With limit 1, "[[1]]" fails at its second bracket, where depth becomes 2.
      if (++depth > limit) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // Stray closers stop at zero; a negative depth would let later openers go deeper than the
      // limit. Whether brackets match is left to the parser.
      --depth;
    }
  }
  return true;
}

std::string PrintableAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Bytes from 0x80 up are negative where char is signed and above 0x7e where it is not, so one
    // of the two tests catches them on either platform.
    if (c < 0x20 || c > 0x7e) c = '?';
  }
  return out;
}

bool ParseDocument(std::string_view text, int maxDepth, In& document, std::string& error) {
  if (!NestingWithin(text, maxDepth)) {
    error = "the text nests deeper than " + std::to_string(maxDepth) + " levels";
    return false;
  }
  try {
    document = In::parse(text.begin(), text.end());
    return true;
  } catch (const std::exception& e) {
    // nlohmann reports syntax errors, numbers too large for a double and bad
    // UTF-8 this way; out of memory ends up here as well. The message quotes
    // the offending bytes, so only printable ASCII is kept.
    error = PrintableAscii(e.what());
    return false;
  }
}

}  // namespace game::json

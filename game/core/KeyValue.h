#pragma once
// Text-typed key and value records. The save file and every data table carry
// amounts, identifiers and time stamps as texts; these records hold them and
// read them back as numbers.
//
// The conversions read plain ASCII decimals whatever the machine's locale.
// Text that is not a number of the asked type (or does not fit it) is a
// mistake in the data; the conversions then give 0 rather than fail, and
// callers that must tell the two apart use Utils::TryParse... directly.

#include <cstdint>
#include <string>

namespace game {

class KeyValue {
 public:
  std::string Key;
  std::string Value;

  KeyValue() = default;
  KeyValue(std::string strKey, std::string strValue);

  std::int32_t GetKeyToInt() const;
  float GetKeyToFloat() const;
  std::int32_t GetValueToInt() const;
  float GetValueToFloat() const;
  double GetValueToDouble() const;

  // How the save file and the tables write and read it (engine/core/Json.h).
  template <typename F>
  static void Describe(F& f) {
    f.Add("Key", &KeyValue::Key);
    f.Add("Value", &KeyValue::Value);
  }

  bool operator==(const KeyValue&) const = default;
};

// A key with a range of values, drawn from engine::Random::Shared() so that a
// seeded run draws the same crate contents.
class KeyValueRandom {
 public:
  std::string Key;
  std::string MinValue;
  std::string MaxValue;

  KeyValueRandom() = default;
  KeyValueRandom(std::string strKey, std::string strMinValue, std::string strMaxValue);

  std::int32_t GetKeyToInt() const;
  float GetKeyToFloat() const;
  // Uniform in [MinValue, MaxValue); MinValue when the range is empty.
  std::int32_t GetRandomValueToInt() const;
  // Uniform in [MinValue, MaxValue].
  float GetRandomValueToFloat() const;

  bool operator==(const KeyValueRandom&) const = default;
};

}  // namespace game

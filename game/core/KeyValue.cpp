/*
 * Reads the stored texts as numbers at each call, with nothing cached, so a changed Key or Value
 * takes effect at once. The parsers return optionals, and the helpers here turn a failed parse
 * into 0.
 */
#include "game/core/KeyValue.h"

#include <utility>

#include "engine/core/Random.h"
#include "game/core/Utils.h"

namespace game {
namespace {

std::int32_t ToInt(const std::string& text) {
  return Utils::TryParseInt32(text).value_or(0);
}

float ToFloat(const std::string& text) {
  return Utils::TryParseFloat(text).value_or(0.0f);
}

}  // namespace

KeyValue::KeyValue(std::string strKey, std::string strValue)
    : Key(std::move(strKey)), Value(std::move(strValue)) {}

std::int32_t KeyValue::GetKeyToInt() const {
  return ToInt(Key);
}

float KeyValue::GetKeyToFloat() const {
  return ToFloat(Key);
}

std::int32_t KeyValue::GetValueToInt() const {
  return ToInt(Value);
}

float KeyValue::GetValueToFloat() const {
  return ToFloat(Value);
}

// A float holds whole numbers exactly only up to 16777216, so Unix time stamps in seconds need the
// double.
double KeyValue::GetValueToDouble() const {
  return Utils::TryParseDouble(Value).value_or(0.0);
}

KeyValueRandom::KeyValueRandom(std::string strKey, std::string strMinValue, std::string strMaxValue)
    : Key(std::move(strKey)), MinValue(std::move(strMinValue)), MaxValue(std::move(strMaxValue)) {}

std::int32_t KeyValueRandom::GetKeyToInt() const {
  return ToInt(Key);
}

float KeyValueRandom::GetKeyToFloat() const {
  return ToFloat(Key);
}

std::int32_t KeyValueRandom::GetRandomValueToInt() const {
  // Integer arguments pick the overload that excludes the maximum: "3" and "6" draw 3, 4 or 5.
  return engine::Random::Shared().Range(ToInt(MinValue), ToInt(MaxValue));
}

float KeyValueRandom::GetRandomValueToFloat() const {
  // Float arguments pick the overload that can also return the maximum.
  return engine::Random::Shared().Range(ToFloat(MinValue), ToFloat(MaxValue));
}

}  // namespace game

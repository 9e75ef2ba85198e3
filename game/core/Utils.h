#pragma once
// Small conversions shared across the game: the time-stamp conversion (also
// on ToolHelper, where most callers look for it) and strict number parsing
// for the texts that the save file and the data tables carry.

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/WallClock.h"

namespace game {

class Utils {
 public:
  // Seconds from 2000-01-01 00:00:00 to `time`, both read as calendar times
  // of the same zone: a local date and time gives a local time stamp. The
  // same conversion as ToolHelper::ConvertToUnixTime.
  static double ConvertToUnixTime(const engine::DateTime& time);

  // Decimal numbers written in plain ASCII, independent of the machine's
  // locale: optional spaces around, an optional sign, then the number (for
  // the floating kinds also a fraction and an exponent). Anything else,
  // including a value the type cannot hold, "inf" and "nan", gives nothing.
  static std::optional<std::int32_t> TryParseInt32(std::string_view text);
  static std::optional<std::int64_t> TryParseInt64(std::string_view text);
  static std::optional<float> TryParseFloat(std::string_view text);
  static std::optional<double> TryParseDouble(std::string_view text);
};

}  // namespace game

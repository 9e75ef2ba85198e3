#pragma once
// Time stamps, calendar checks and the number and duration texts the
// interface shows.
//
// A time stamp is a double of seconds (with fractions) from 2000-01-01
// 00:00:00 of the device's local wall-clock time: the local date and time are
// read as if they were UTC, so a stamp follows the device's zone and clock.
// The operations say "UnixTime" for historical reasons; the origin is 2000.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/WallClock.h"

namespace game {

class ToolHelper {
 public:
  // The current time stamp, from engine::WallClock::Current().
  static double ConvertToUnixTimeNow();
  // The time stamp of a (valid) local date and time.
  static double ConvertToUnixTime(const engine::DateTime& time);
  // 2000-01-01 00:00:00 plus `timeStamp` seconds, to the nearest millisecond.
  // Stamps outside years 1 to 9999 (and non-numbers) give 2000-01-01 00:00:00.
  static engine::DateTime ConvertFromUnixTime(double timeStamp);
  // True when the stamp's calendar day lies before today's. The year, the
  // month and the day of the month are compared one after another, each on
  // its own: a stamp in a later month of this year but on an earlier day of
  // the month counts as passed.
  static bool IsPassNextDay(double dateTimeTimeStamp);

  // Whole numbers with "." between groups of three digits, the same on every
  // machine: 1234567 gives "1.234.567", -2500 gives "-2.500".
  static std::string FormatLong2(std::int64_t number);
  static std::string FormatInt2(std::int32_t number);
  // The inverse of the two above: every "." is removed and the rest parsed.
  // Text that is not a whole number of the type gives 0.
  static std::int32_t ParseFormattedStringToInt(std::string_view text);
  static std::int64_t ParseFormattedStringToLong(std::string_view text);

  // A countdown with two units and unpadded numbers: "1d 1h" when there are
  // whole days, else "1h 2m" when there are whole hours, else "0m 59s". Parts
  // are truncated toward zero. Empty for a value no clock reaches (not a
  // number, or beyond about 9.2e18 seconds either way).
  static std::string FormatTime(double seconds);
  // A clock text "hh:mm:ss" of the time of day in `sec` (whole days are not
  // shown); "mm:ss" when the hours are 0 and ignoreHour00 is set. Empty when
  // the value cannot be converted (as for FormatTime).
  static std::string GetTextTime(double sec, bool ignoreHour00);
};

}  // namespace game

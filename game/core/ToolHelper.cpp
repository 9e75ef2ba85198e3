/*
 * Converts time stamps to calendar times and back, and turns numbers and durations into short
 * texts. Both duration texts first go through WholeSeconds, so a value too large for a 64-bit
 * count ends as an empty text instead of a bad cast. The dotted-number parsers only strip the dots
 * and leave the strict check to Utils. No state is kept between calls, and only
 * ConvertToUnixTimeNow and IsPassNextDay read the wall clock.
 */
#include "game/core/ToolHelper.h"

#include <cmath>
#include <optional>

#include "game/core/Utils.h"

namespace game {
namespace {

// The calendar the stamps convert to ends at four-digit years, as the dates
// the game shows and stores do.
const engine::DateTime kFirstDate{1, 1, 1, 0, 0, 0, 0};
const engine::DateTime kLastDate{9999, 12, 31, 23, 59, 59, 999};

// Dots are dropped wherever they stand, so the grouping is not checked: "1.5" is parsed as 15.
std::string WithoutDots(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c != '.') out.push_back(c);
  }
  return out;
}

// Whole seconds, truncated toward zero; nothing when the value does not fit
// a 64-bit count (the limit is a little under 2^63).
std::optional<std::int64_t> WholeSeconds(double seconds) {
  // Negated so that a NaN, for which every ordered comparison is false, is refused before the
  // cast; casting a value out of range would be undefined behaviour.
  if (!(std::fabs(seconds) < 9.2e18)) return std::nullopt;
  return static_cast<std::int64_t>(std::trunc(seconds));
}

// At least two digits, the sign in front: 5 -> "05", -5 -> "-05".
std::string TwoDigits(std::int64_t value) {
  // The negation cannot overflow: the callers pass remainders, at most 59 either way.
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(0, 1, '0');
  return value < 0 ? "-" + digits : digits;
}

}  // namespace

double ToolHelper::ConvertToUnixTimeNow() {
  return ConvertToUnixTime(engine::WallClock::Current().Now());
}

double ToolHelper::ConvertToUnixTime(const engine::DateTime& time) {
  return Utils::ConvertToUnixTime(time);
}

engine::DateTime ToolHelper::ConvertFromUnixTime(double timeStamp) {
  // A default DateTime is the stamp origin, so it serves both as the base of the sum and as the
  // answer for refused stamps.
  const engine::DateTime origin{};
  // Rounding comes before the range test, so a stamp that rounds past the last allowed millisecond
  // is refused too.
  const double ms = std::round(timeStamp * 1000.0);
  const std::int64_t originMs = engine::ToCalendarMilliseconds(origin);
  const auto first = static_cast<double>(engine::ToCalendarMilliseconds(kFirstDate) - originMs);
  const auto last = static_cast<double>(engine::ToCalendarMilliseconds(kLastDate) - originMs);
  // Written so that a non-number fails the test too.
  if (!(ms >= first && ms <= last)) return origin;
  return engine::FromCalendarMilliseconds(originMs + static_cast<std::int64_t>(ms));
}

bool ToolHelper::IsPassNextDay(double dateTimeTimeStamp) {
  const engine::DateTime stamp = ConvertFromUnixTime(dateTimeTimeStamp);
  const engine::DateTime now = engine::WallClock::Current().Now();
  if (stamp.year < now.year) return true;
  if (stamp.month < now.month) return true;
  if (stamp.day < now.day) return true;
  return false;
}

std::string ToolHelper::FormatLong2(std::int64_t number) {
  // The magnitude in unsigned arithmetic so that the most negative value works.
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  // The longest text is 19 digits, 6 dots and a sign, 26 characters in all.
  char buffer[32];
  char* p = buffer + sizeof buffer;
  int digits = 0;
  // Runs at least once, so that 0 gives "0" and not an empty text.
  do {
    // Digits are written from the right, so the dot goes in before the fourth, the seventh and so
    // on: 1234567 puts down 7, 6, 5, then a dot, then 4.
    if (digits > 0 && digits % 3 == 0) *--p = '.';
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    ++digits;
  } while (magnitude != 0);
  if (number < 0) *--p = '-';
  return std::string(p, buffer + sizeof buffer);
}

std::string ToolHelper::FormatInt2(std::int32_t number) {
  return FormatLong2(number);
}

std::int32_t ToolHelper::ParseFormattedStringToInt(std::string_view text) {
  return Utils::TryParseInt32(WithoutDots(text)).value_or(0);
}

std::int64_t ToolHelper::ParseFormattedStringToLong(std::string_view text) {
  return Utils::TryParseInt64(WithoutDots(text)).value_or(0);
}

std::string ToolHelper::FormatTime(double seconds) {
  const auto total = WholeSeconds(seconds);
  if (!total) return {};
  // For 90061 seconds d, h, m and s are each 1, which reads "1d 1h"; for 3661 seconds d is 0 and
  // the text is "1h 1m".
  const std::int64_t d = *total / 86400;
  const std::int64_t h = *total / 3600 % 24;
  const std::int64_t m = *total / 60 % 60;
  const std::int64_t s = *total % 60;
  if (d > 0) return std::to_string(d) + "d " + std::to_string(h) + "h";
  if (h > 0) return std::to_string(h) + "h " + std::to_string(m) + "m";
  return std::to_string(m) + "m " + std::to_string(s) + "s";
}

std::string ToolHelper::GetTextTime(double sec, bool ignoreHour00) {
  const auto total = WholeSeconds(sec);
  if (!total) return {};
  const std::int64_t h = *total / 3600 % 24;
  const std::int64_t m = *total / 60 % 60;
  const std::int64_t s = *total % 60;
  std::string text;
  // The hours are what is left after whole days, so with ignoreHour00 both 65 and 86465 seconds
  // give "01:05".
  if (!(h == 0 && ignoreHour00)) text = TwoDigits(h) + ":";
  return text + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace game

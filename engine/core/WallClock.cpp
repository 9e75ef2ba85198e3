/*
 * Converts between calendar fields and a count of milliseconds from 1970, and supplies the clocks
 * that report such dates. The system clock reads local time; the manual one holds a millisecond
 * count that moves only when told to. Callers reach a clock through the current world, or the
 * system clock without one, and a scope swaps a world's clock for its own lifetime. The
 * conversions apply no time zone, so a manual clock gives back the fields it was set with.
 */
#include "engine/core/WallClock.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Floor division and its remainder, so dates before 1970 and negative
// advances land on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  // C++ division rounds towards zero, so an inexact quotient with differing signs is one too high:
  // -1 / 1000 gives 0 and becomes -1.
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b) {
  // For a positive divisor the result is never negative: -1 over 1000 gives 999.
  return a - FloorDiv(a, b) * b;
}

}  // namespace

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the table index; with zero days, no day of such a month can be valid.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const DateTime& t) {
  return t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
         t.second <= 59 && t.millisecond >= 0 && t.millisecond <= 999;
}

std::int64_t DaysFromCivil(int year, int month, int day) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = FloorDiv(y, 400);
  const std::int64_t yoe = y - era * 400;                          // [0, 399]
  const std::int64_t mp = (month + 9) % 12;                        // March = 0
  // The fraction yields the days before each month counted from March: 0, 31, 61, 92 and so on.
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;           // [0, 365]
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // [0, 146096]
  // Shifts day 0 to 1 January 1970. That date has era 4, year 369 and day 306, so doe is 135080,
  // and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  const std::int64_t z = days + 719468;
  const std::int64_t era = FloorDiv(z, 146097);
  const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
  // The corrections take out the leap days before dividing by 365. The last day of an era, 146096,
  // becomes 145999 and so gives year 399, not 400.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
  const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11]
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t ToCalendarMilliseconds(const DateTime& t) {
  // Fields are not checked here. An hour of 24 simply runs into the next day, but the month must
  // be 1 to 12.
  const std::int64_t days = DaysFromCivil(t.year, t.month, t.day);
  const std::int64_t ofDay =
      ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  return days * kMillisecondsPerDay + ofDay;
}

DateTime FromCalendarMilliseconds(std::int64_t milliseconds) {
  DateTime t;
  CivilFromDays(FloorDiv(milliseconds, kMillisecondsPerDay), t.year, t.month, t.day);
  // The floor remainder counts forward from midnight even before 1970: -1 ms is 23:59:59.999 on 31
  // December 1969.
  std::int64_t ofDay = FloorMod(milliseconds, kMillisecondsPerDay);
  t.millisecond = static_cast<int>(ofDay % 1000);
  ofDay /= 1000;
  t.second = static_cast<int>(ofDay % 60);
  ofDay /= 60;
  t.minute = static_cast<int>(ofDay % 60);
  t.hour = static_cast<int>(ofDay / 60);
  return t;
}

WallClock& WallClock::System() {
  static SystemWallClock clock;
  return clock;
}

WallClock& WallClock::Current() {
  const World* world = World::Current();
  return world ? world->GetWallClock() : System();
}

DateTime SystemWallClock::Now() const {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto ms = duration_cast<milliseconds>(now).count();
  // Floored to match the FloorMod below, so seconds and milliseconds still add up for times before
  // 1970.
  const time_t seconds = static_cast<time_t>(FloorDiv(ms, 1000));
  // localtime_r need not look at TZ again after the first call; tzset does.
  tzset();
  struct tm local {};
  if (localtime_r(&seconds, &local) == nullptr) {
    // Only for dates no real clock reaches; the calendar reading of UTC is the
    // best answer left.
    return FromCalendarMilliseconds(ms);
  }
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  // A leap second reads as the last second of its minute.
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  t.millisecond = static_cast<int>(FloorMod(ms, 1000));
  return t;
}

ManualWallClock::ManualWallClock(const DateTime& start)
    : milliseconds_(ToCalendarMilliseconds(start)) {}

DateTime ManualWallClock::Now() const {
  return FromCalendarMilliseconds(milliseconds_);
}

void ManualWallClock::Set(const DateTime& time) {
  milliseconds_ = ToCalendarMilliseconds(time);
}

void ManualWallClock::AdvanceSeconds(double seconds) {
  const double ms = std::round(seconds * 1000.0);
  // NaN must go before the cast, which has no defined result for it; infinities are caught by the
  // clamp.
  if (std::isnan(ms)) return;
  // Keeps a wild advance from overflowing; no test clock needs to leave the
  // years an int can name.
  constexpr double kLimit = 1e17;
  // Negative values turn the clock back, and less than half a millisecond rounds to nothing.
  milliseconds_ += static_cast<std::int64_t>(std::fmax(-kLimit, std::fmin(kLimit, ms)));
}

WallClockScope::WallClockScope(WallClock& clock) : world_(World::Current()) {
  if (!world_) {
    Log::Error("A wall clock was put in place without a world");
    return;
  }
  // Noted before the swap so the destructor can put it back. Nested scopes must therefore end in
  // reverse order, and the new clock must outlive its scope.
  previous_ = &world_->GetWallClock();
  world_->SetWallClock(&clock);
}

WallClockScope::WallClockScope(World& world, WallClock& clock)
    : world_(&world), previous_(&world.GetWallClock()) {
  world.SetWallClock(&clock);
}

WallClockScope::~WallClockScope() {
  // A scope made without a world changed nothing and has nothing to restore.
  if (world_) world_->SetWallClock(previous_);
}

}  // namespace engine

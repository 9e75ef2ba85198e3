#pragma once
// The device's calendar clock: the local date and time the player sees on the
// phone. Game time (engine/core/Time.h) measures how long things take; this
// clock answers "what day is it", which drives daily resets and time stamps.
//
// The clock is injectable so that tests and headless runs can stand on any
// date: each world has one (World::GetWallClock), the system clock unless a
// program, test or tool has put another in place. WallClock::Current() is
// the current world's, or the system clock when no world is current.

#include <cstdint>

namespace engine {

// A calendar date and time of day, without a time zone: whatever the clock
// that produced it considers local. Fields are plain numbers; a DateTime is
// valid when IsValid() says so (month 1-12, day within the month, hour 0-23,
// minute and second 0-59, millisecond 0-999).
struct DateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool operator==(const DateTime&) const = default;
};

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

bool IsLeapYear(int year);
// 28 to 31; 0 for a month outside 1-12.
int DaysInMonth(int year, int month);
bool IsValid(const DateTime& time);

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar
// (negative before it). Howard Hinnant's days_from_civil, exact for every
// year an int holds: http://howardhinnant.github.io/date_algorithms.html
std::int64_t DaysFromCivil(int year, int month, int day);
// The inverse of DaysFromCivil. `days` must keep the year within int.
void CivilFromDays(std::int64_t days, int& year, int& month, int& day);

// Milliseconds from 1970-01-01 00:00:00 to `time`, reading both as calendar
// times of the same (unnamed) zone. `time` must be valid.
std::int64_t ToCalendarMilliseconds(const DateTime& time);
// The inverse of ToCalendarMilliseconds.
DateTime FromCalendarMilliseconds(std::int64_t milliseconds);

class WallClock {
 public:
  virtual ~WallClock() = default;
  // The current local date and time.
  virtual DateTime Now() const = 0;

  // The current world's clock; the system clock when no world is current.
  static WallClock& Current();
  // The device's real clock (stateless: shared by every world).
  static WallClock& System();
};

// The device's real clock in its configured time zone (TZ or the system's
// zone file, re-read on every call so a zone change while running is seen).
class SystemWallClock final : public WallClock {
 public:
  DateTime Now() const override;
};

// A clock that stands still until told otherwise. Advancing carries across
// midnight, month ends, leap days and year ends like the calendar does.
class ManualWallClock final : public WallClock {
 public:
  ManualWallClock() = default;
  // `start` must be valid.
  explicit ManualWallClock(const DateTime& start);

  DateTime Now() const override;
  void Set(const DateTime& time);
  // Moves the clock by `seconds` (negative goes back), to the millisecond.
  void AdvanceSeconds(double seconds);

 private:
  std::int64_t milliseconds_ = ToCalendarMilliseconds(DateTime{});
};

class World;

// Puts `clock` in place as the world's clock for its lifetime (the current
// world's when none is named) and restores the previous clock when it ends.
// Scopes nest; `clock` and the world must outlive the scope.
class WallClockScope {
 public:
  explicit WallClockScope(WallClock& clock);
  WallClockScope(World& world, WallClock& clock);
  ~WallClockScope();
  WallClockScope(const WallClockScope&) = delete;
  WallClockScope& operator=(const WallClockScope&) = delete;

 private:
  World* world_;
  WallClock* previous_ = nullptr;
};

}  // namespace engine

/*
 * Checks ToolHelper's text formatting and parsing, its conversion between dates and seconds since
 * 2000, and its test for a new day, together with the wall clock these read. Most tests run a
 * table of inputs and expected results. Where the current time matters, a ManualWallClock is put
 * in place by a WallClockScope, so the date is fixed and moves only when the test moves it. One
 * test reads the system clock instead and allows for the time between readings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale>
#include <optional>
#include <string>

#include "engine/core/WallClock.h"
#include "game/core/ToolHelper.h"
#include "support/CurrentWorld.h"

namespace game {
namespace {

using engine::DateTime;
using engine::ManualWallClock;
using engine::WallClockScope;

// Sets TZ for the test's lifetime and puts the old value back.
class TimeZoneScope {
 public:
  // Copies the old value before changing it, as the pointer from getenv may not survive setenv.
  // tzset makes the C library take up the new zone. The environment belongs to the whole process,
  // so other threads would see the change too.
  explicit TimeZoneScope(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // Restores a variable that was not set by removing it, since an empty TZ is not the same as
  // none.
  ~TimeZoneScope() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Empty when TZ was not set at construction.
  std::optional<std::string> previous_;
};

// Builds the expected stamps with the same conversion that other tests check against plain
// numbers, so a failure there also puts the tests that use it in doubt.
double Stamp(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return ToolHelper::ConvertToUnixTime(DateTime{y, mo, d, h, mi, s, ms});
}

TEST(ToolHelperFormat, FormatTimeUsesTheTwoLargestUnits) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 90061 s is 1 d, 1 h, 1 min and 1 s, of which only the first two units are shown. Fractions are
  // cut, not rounded: 59.9 gives 59s. Below a minute the minutes still appear, as 0m.
  const Case cases[] = {
      {90061, "1d 1h"},   {3725, "1h 2m"},  {59.9, "0m 59s"},
      {0, "0m 0s"},       {86400, "1d 0h"}, {3600, "1h 0m"},
      {86399, "23h 59m"}, {60, "1m 0s"},    {10 * 86400 + 5 * 3600 + 59, "10d 5h"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolHelper::FormatTime(c.seconds), c.text) << c.seconds;
  }
}

TEST(ToolHelperFormat, GetTextTimeShowsTheTimeOfDay) {
  struct Case {
    double seconds;
    bool ignoreHour00;
    const char* text;
  };
  // Whole days are dropped: 90000 s is 25 h and shows as 01:00:00. The flag removes the hours only
  // when they are zero, so 3725 s keeps its 01.
  const Case cases[] = {
      {3725, false, "01:02:05"},     {125, true, "02:05"},     {125, false, "00:02:05"},
      {90000, false, "01:00:00"},    {3725, true, "01:02:05"}, {0, true, "00:00"},
      {86399.99, false, "23:59:59"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolHelper::GetTextTime(c.seconds, c.ignoreHour00), c.text) << c.seconds;
  }
}

TEST(ToolHelperFormat, DurationsThatCannotBeConvertedGiveEmptyText) {
  // None of these fits an integer, and in C++ converting such a double to one is undefined, so
  // they have to be caught before the conversion.
  const double values[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double v : values) {
    EXPECT_EQ(ToolHelper::GetTextTime(v, false), "") << v;
    EXPECT_EQ(ToolHelper::FormatTime(v), "") << v;
  }
}

TEST(ToolHelperFormat, GroupsThousandsWithDots) {
  struct Case {
    std::int64_t number;
    const char* text;
  };
  // The sign is no digit, so -999 gets no dot. The smallest 64-bit value has no positive
  // counterpart in its type, so code that simply negates it would overflow. Each row is also
  // parsed back to its number.
  const Case cases[] = {
      {1000, "1.000"},
      {1234567, "1.234.567"},
      {950, "950"},
      {-2500, "-2.500"},
      {0, "0"},
      {100000, "100.000"},
      {-999, "-999"},
      {std::numeric_limits<std::int64_t>::min(), "-9.223.372.036.854.775.808"},
      {std::numeric_limits<std::int64_t>::max(), "9.223.372.036.854.775.807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolHelper::FormatLong2(c.number), c.text);
    EXPECT_EQ(ToolHelper::ParseFormattedStringToLong(c.text), c.number) << c.text;
  }
  EXPECT_EQ(ToolHelper::FormatInt2(std::numeric_limits<std::int32_t>::min()), "-2.147.483.648");
  EXPECT_EQ(ToolHelper::FormatInt2(1000), "1.000");
  EXPECT_EQ(ToolHelper::ParseFormattedStringToInt("1.000"), 1000);
  EXPECT_EQ(ToolHelper::ParseFormattedStringToInt("-2.147.483.648"),
            std::numeric_limits<std::int32_t>::min());
}

TEST(ToolHelperFormat, ParsingTextThatIsNotAWholeNumberGivesZero) {
  // A dot is the only separator accepted, and one bad character spoils the whole text. Zero is
  // also the result for a real "0", so a caller cannot tell the two apart.
  const char* texts[] = {"", ".", "abc", "1.0a0", "1,000", "--5", "12 34", "1e3"};
  for (const char* t : texts) {
    EXPECT_EQ(ToolHelper::ParseFormattedStringToInt(t), 0) << t;
    EXPECT_EQ(ToolHelper::ParseFormattedStringToLong(t), 0) << t;
  }
  // Too large for an int, fine for a long.
  EXPECT_EQ(ToolHelper::ParseFormattedStringToInt("99.999.999.999"), 0);
  EXPECT_EQ(ToolHelper::ParseFormattedStringToLong("99.999.999.999"), 99999999999);
}

// A locale that groups with "," and writes "," for the decimal point.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return ','; }
  // The character's numeric value is the group size: 3 digits, repeated to the left.
  std::string do_grouping() const override { return "\3"; }
};

TEST(ToolHelperFormat, FormatsTheSameWhateverTheGlobalLocale) {
  // The new locale takes ownership of the facet and deletes it with its last reference.
  const std::locale previous = std::locale::global(std::locale(std::locale(), new CommaPunct));
  const std::string grouped = ToolHelper::FormatInt2(1234567);
  const auto parsed = ToolHelper::ParseFormattedStringToInt("1.234.567");
  // Put back before the expectations, so that a failure message and later tests do not use the
  // comma locale.
  std::locale::global(previous);
  EXPECT_EQ(grouped, "1.234.567");
  EXPECT_EQ(parsed, 1234567);
}

TEST(ToolHelperTime, StampsCountSecondsFrom2000) {
  EXPECT_EQ(Stamp(2000, 1, 1), 0.0);
  EXPECT_EQ(Stamp(2000, 1, 2), 86400.0);
  // Dates before 2000 give negative stamps, not an error.
  EXPECT_EQ(Stamp(1999, 12, 31, 23, 59, 59), -1.0);
  EXPECT_EQ(Stamp(2000, 1, 1, 0, 0, 1, 500), 1.5);
  // 2000 and 2004 are leap years: 366 + 365 * 3 + 366 days to 2005.
  EXPECT_EQ(Stamp(2005, 1, 1), (366 + 365 * 3 + 366) * 86400.0);
}

TEST(ToolHelperTime, ConvertFromUnixTimeIsTheInverse) {
  // Covers both ends of the calendar, a leap day and dates before the origin. Near the year 9999 a
  // stamp is about 2.5e11 s, where a double still has steps of some 0.03 ms, fine enough for the
  // milliseconds.
  const DateTime dates[] = {
      {2000, 1, 1, 0, 0, 0, 0}, {2024, 2, 29, 12, 34, 56, 789}, {1999, 12, 31, 23, 59, 59, 0},
      {2100, 3, 1, 0, 0, 0, 1}, {1, 1, 1, 0, 0, 0, 0},          {9999, 12, 31, 23, 59, 59, 999},
      {1970, 1, 1, 0, 0, 0, 0},
  };
  for (const auto& d : dates) {
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(ToolHelper::ConvertToUnixTime(d)), d) << d.year;
  }
  EXPECT_EQ(ToolHelper::ConvertFromUnixTime(86400.5), (DateTime{2000, 1, 2, 0, 0, 0, 500}));
}

TEST(ToolHelperTime, StampsOutsideTheCalendarGiveTheOrigin) {
  // The last and first representable moments; one second beyond either is already out of range.
  const double last = Stamp(9999, 12, 31, 23, 59, 59, 999);
  const double first = Stamp(1, 1, 1);
  const double values[] = {last + 1,
                           first - 1,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (const double v : values) {
    EXPECT_EQ(ToolHelper::ConvertFromUnixTime(v), DateTime{}) << v;
  }
}

TEST(ToolHelperTime, NowFollowsTheCurrentWallClock) {
  testing_support::CurrentWorld world;
  ManualWallClock clock(DateTime{2000, 1, 2, 0, 0, 0, 0});
  WallClockScope scope(clock);
  EXPECT_EQ(ToolHelper::ConvertToUnixTimeNow(), 86400.0);
  // 1.25 has an exact binary form, so the sum can be compared for equality.
  clock.AdvanceSeconds(1.25);
  EXPECT_EQ(ToolHelper::ConvertToUnixTimeNow(), 86401.25);
}

TEST(ToolHelperTime, LocalMidnightOfJanuarySecondIs86400InEveryZone) {
  testing_support::CurrentWorld world;
  ManualWallClock clock(DateTime{2000, 1, 2, 0, 0, 0, 0});
  WallClockScope scope(clock);
  // In POSIX zone strings the sign counts west of UTC: XST-14 is 14 h ahead and YST12 is 12 h
  // behind. The stamp is built from the wall clock's own date and time, so no offset may enter it.
  for (const char* zone : {"UTC0", "XST-14", "YST12", "IST-5:30"}) {
    TimeZoneScope tz(zone);
    EXPECT_EQ(ToolHelper::ConvertToUnixTimeNow(), 86400.0) << zone;
  }
}

TEST(ToolHelperTime, TheSystemClockGivesLocalWallClockStamps) {
  // Five hours east of UTC the local stamp is 5 h larger than in UTC; the two
  // readings are taken a moment apart, hence the tolerance.
  double utc = 0;
  double east = 0;
  {
    TimeZoneScope tz("UTC0");
    utc = ToolHelper::ConvertToUnixTimeNow();
  }
  {
    // Despite its letters, this zone is five hours ahead of UTC, because of the minus sign.
    TimeZoneScope tz("EST-5");
    east = ToolHelper::ConvertToUnixTimeNow();
  }
  EXPECT_NEAR(east - utc, 5 * 3600.0, 2.0);
  // And the UTC reading is the real time since 2000-01-01 UTC.
  EXPECT_NEAR(utc, static_cast<double>(std::time(nullptr)) - 946684800.0, 2.0);
}

TEST(WallClockTest, ScopesNestAndRestoreThePreviousClock) {
  ManualWallClock outer(DateTime{2010, 5, 5, 0, 0, 0, 0});
  ManualWallClock inner(DateTime{2020, 6, 6, 0, 0, 0, 0});
  testing_support::CurrentWorld world;
  // Keeps the address so that the end of the test can compare identity, not just the time shown.
  const engine::WallClock* system = &engine::WallClock::Current();
  {
    WallClockScope a(outer);
    {
      WallClockScope b(inner);
      EXPECT_EQ(engine::WallClock::Current().Now().year, 2020);
    }
    EXPECT_EQ(engine::WallClock::Current().Now().year, 2010);
  }
  EXPECT_EQ(&engine::WallClock::Current(), system);
}

TEST(WallClockTest, AdvancingCarriesAcrossCalendarBoundaries) {
  struct Case {
    DateTime start;
    double seconds;
    DateTime end;
  };
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one. A
  // single millisecond carries through every field at the turn of the year, and negative steps
  // borrow the same way.
  const Case cases[] = {
      {{2024, 3, 15, 23, 59, 59, 0}, 1, {2024, 3, 16, 0, 0, 0, 0}},
      {{2024, 1, 31, 23, 59, 59, 0}, 1, {2024, 2, 1, 0, 0, 0, 0}},
      {{2024, 2, 28, 23, 59, 59, 0}, 1, {2024, 2, 29, 0, 0, 0, 0}},
      {{2023, 2, 28, 23, 59, 59, 0}, 1, {2023, 3, 1, 0, 0, 0, 0}},
      {{1900, 2, 28, 12, 0, 0, 0}, 86400, {1900, 3, 1, 12, 0, 0, 0}},
      {{2000, 2, 28, 12, 0, 0, 0}, 86400, {2000, 2, 29, 12, 0, 0, 0}},
      {{2023, 12, 31, 23, 59, 59, 999}, 0.001, {2024, 1, 1, 0, 0, 0, 0}},
      {{2024, 1, 1, 0, 0, 0, 0}, -0.001, {2023, 12, 31, 23, 59, 59, 999}},
      {{2024, 3, 1, 0, 0, 0, 0}, -86400, {2024, 2, 29, 0, 0, 0, 0}},
      {{2024, 4, 30, 22, 0, 0, 0}, 7200, {2024, 5, 1, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ManualWallClock clock(c.start);
    clock.AdvanceSeconds(c.seconds);
    EXPECT_EQ(clock.Now(), c.end) << c.start.year << "-" << c.start.month << "-" << c.start.day
                                  << " + " << c.seconds;
  }
}

// Today is 2024-03-15 10:00 on the wall clock.
class IsPassNextDayTest : public ::testing::Test {
 protected:
  // The clock must be declared before the scope that refers to it, so that it is also destroyed
  // after it.
  testing_support::CurrentWorld world;
  ManualWallClock clock{DateTime{2024, 3, 15, 10, 0, 0, 0}};
  WallClockScope scope{clock};
};

TEST_F(IsPassNextDayTest, ComparesYearMonthAndDayEachOnItsOwn) {
  struct Case {
    double stamp;
    bool passed;
    const char* what;
  };
  // A stamp counts as passed when its year, month or day of month is smaller than today's, each
  // compared alone. 2024-05-10 passes because 10 < 15, though it lies ahead; 2025-03-20 does not,
  // as none of its three parts is smaller.
  const Case cases[] = {
      {Stamp(2024, 3, 14, 23, 59), true, "23:59 yesterday"},
      {Stamp(2024, 3, 15, 0, 1), false, "00:01 today"},
      {Stamp(2024, 3, 15, 10, 0), false, "now"},
      {Stamp(2024, 3, 15, 23, 59, 59), false, "later today"},
      {Stamp(2024, 3, 16, 0, 0), false, "tomorrow"},
      {Stamp(2023, 12, 31, 23, 59, 59), true, "last year"},
      {Stamp(2024, 2, 20), true, "last month, later day"},
      {Stamp(2024, 5, 10), true, "later month, earlier day (clock set back)"},
      {Stamp(2025, 3, 20), false, "later year, later month day"},
      {Stamp(2025, 1, 20), true, "later year, earlier month"},
      {Stamp(2025, 4, 1), true, "later year, earlier day of month"},
      {0.0, true, "a fresh save's time"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToolHelper::IsPassNextDay(c.stamp), c.passed) << c.what;
  }
}

TEST_F(IsPassNextDayTest, AStampBecomesPassedAtMidnight) {
  clock.Set(DateTime{2024, 3, 15, 23, 59, 30, 0});
  const double saved = ToolHelper::ConvertToUnixTimeNow();
  // Reaches 23:59:59.9, still the same day; the next 0.2 s lead to 00:00:00.1.
  clock.AdvanceSeconds(29.9);
  EXPECT_FALSE(ToolHelper::IsPassNextDay(saved));
  clock.AdvanceSeconds(0.2);
  EXPECT_TRUE(ToolHelper::IsPassNextDay(saved));
}

TEST_F(IsPassNextDayTest, AStampBecomesPassedAtTheEndOfTheMonthAndYear) {
  // Here the day of month drops from 31 or 28 to 1, so the day comparison cannot help. The month
  // decides in the first two cases, and in the last only the year, 2023 < 2024, does.
  for (const DateTime lastSecond :
       {DateTime{2024, 1, 31, 23, 59, 59, 0}, DateTime{2023, 2, 28, 23, 59, 59, 0},
        DateTime{2023, 12, 31, 23, 59, 59, 0}}) {
    clock.Set(lastSecond);
    const double saved = ToolHelper::ConvertToUnixTimeNow();
    EXPECT_FALSE(ToolHelper::IsPassNextDay(saved)) << lastSecond.month;
    clock.AdvanceSeconds(1);
    EXPECT_TRUE(ToolHelper::IsPassNextDay(saved)) << lastSecond.month;
  }
}

}  // namespace
}  // namespace game

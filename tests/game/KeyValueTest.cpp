/*
 * Checks how stored texts become numbers: KeyValue reads its key and value as int, float or
 * double, and KeyValueRandom draws a number between two texts read as its bounds. Apart from
 * spaces around it, the whole text must be a number that fits the type asked for; otherwise the
 * result is zero, with no error. Draws come from the shared engine::Random, so tests that depend
 * on a sequence seed it first.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/core/KeyValue.h"

namespace game {
namespace {

TEST(KeyValueTest, ConvertsDecimalTexts) {
  const KeyValue kv("12", "3.5");
  EXPECT_EQ(kv.GetKeyToInt(), 12);
  EXPECT_FLOAT_EQ(kv.GetKeyToFloat(), 12.0f);
  EXPECT_EQ(kv.GetValueToFloat(), 3.5f);
  EXPECT_EQ(kv.GetValueToDouble(), 3.5);

  struct Case {
    const char* text;
    int asInt;
    double asDouble;
  };
  // An int is not read by way of a double: "1e3" is 1000 as a double but 0 as an int. The last
  // case does not check the sign, as -0.0 compares equal to 0.0.
  const Case cases[] = {
      {"-7", -7, -7.0},
      {"+7", 7, 7.0},
      {" 42 ", 42, 42.0},
      {"2147483647", 2147483647, 2147483647.0},
      {"-2147483648", -2147483648, -2147483648.0},
      {"1e3", 0, 1000.0},
      {"0.25", 0, 0.25},
      {"-0", 0, -0.0},
  };
  for (const auto& c : cases) {
    const KeyValue v("k", c.text);
    EXPECT_EQ(v.GetValueToInt(), c.asInt) << c.text;
    EXPECT_EQ(v.GetValueToDouble(), c.asDouble) << c.text;
  }
}

TEST(KeyValueTest, TextThatIsNotANumberGivesZero) {
  // "2147483648" is one past the largest int, so it is zero only for the int readings and is left
  // out of the list below.
  const char* texts[] = {"",     "abc", "12abc", "1,5", "nan",   "inf",       "-inf",
                         "0x10", "+",   "+-1",   "1 2", "1e999", "2147483648"};
  for (const char* t : texts) {
    const KeyValue kv(t, t);
    EXPECT_EQ(kv.GetKeyToInt(), 0) << t;
    EXPECT_EQ(kv.GetValueToInt(), 0) << t;
  }
  for (const char* t : {"", "abc", "12abc", "1,5", "nan", "inf", "1e999", "1 2"}) {
    const KeyValue kv(t, t);
    EXPECT_EQ(kv.GetKeyToFloat(), 0.0f) << t;
    EXPECT_EQ(kv.GetValueToFloat(), 0.0f) << t;
    EXPECT_EQ(kv.GetValueToDouble(), 0.0) << t;
  }
}

TEST(KeyValueTest, ATimeStampWrittenInShortestFormReadsBackExactly) {
  for (const double stamp : {0.1, 766108800.123456789, 1.0 / 3.0, 5e-324, 1.7976931348623157e308}) {
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, stamp);
    ASSERT_EQ(ec, std::errc{});
    // to_chars writes no terminating null, so the string is built from the range it filled.
    const KeyValue kv("Crate_timestamp", std::string(text, end));
    EXPECT_EQ(kv.GetValueToDouble(), stamp) << kv.Value;
  }
}

TEST(KeyValueRandomTest, IntegerRangeIncludesMinAndExcludesMax) {
  engine::Random::Shared().Seed(1234);
  const KeyValueRandom range("Cash", "2", "5");
  std::set<int> seen;
  // A thousand draws over three values make it all but impossible to miss one, and the fixed seed
  // keeps the result the same on each run.
  for (int i = 0; i < 1000; ++i) seen.insert(range.GetRandomValueToInt());
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(range.GetKeyToInt(), 0);  // "Cash" is not a number
}

TEST(KeyValueRandomTest, EmptyIntegerRangeGivesItsMinimum) {
  EXPECT_EQ(KeyValueRandom("1", "5", "5").GetRandomValueToInt(), 5);
  // Bounds in the wrong order count as an empty range, as equal ones do. In the next line "x" and
  // "y" both read as 0, so the range is 0 to 0.
  EXPECT_EQ(KeyValueRandom("1", "5", "3").GetRandomValueToInt(), 5);
  EXPECT_EQ(KeyValueRandom("1", "x", "y").GetRandomValueToInt(), 0);
}

TEST(KeyValueRandomTest, FloatRangeStaysWithinBothEnds) {
  engine::Random::Shared().Seed(99);
  const KeyValueRandom range("7", "1.5", "2.5");
  EXPECT_EQ(range.GetKeyToInt(), 7);
  EXPECT_EQ(range.GetKeyToFloat(), 7.0f);
  // Both start beyond the opposite end of the range, so the first draw replaces them.
  float low = 10.0f;
  float high = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    const float v = range.GetRandomValueToFloat();
    ASSERT_GE(v, 1.5f);
    ASSERT_LE(v, 2.5f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Spread over the range, not stuck at one end.
  EXPECT_LT(low, 1.6f);
  EXPECT_GT(high, 2.4f);
  EXPECT_EQ(KeyValueRandom("1", "3", "3").GetRandomValueToFloat(), 3.0f);
}

TEST(KeyValueRandomTest, TheSameSeedDrawsTheSameValues) {
  const KeyValueRandom range("Metal", "0", "1000");
  auto draw = [&] {
    // Seeding inside the lambda puts the generator back to the same state for both calls; seeded
    // once outside, the second call would carry on the sequence.
    engine::Random::Shared().Seed(42);
    std::vector<int> values;
    for (int i = 0; i < 20; ++i) values.push_back(range.GetRandomValueToInt());
    return values;
  };
  EXPECT_EQ(draw(), draw());
}

}  // namespace
}  // namespace game

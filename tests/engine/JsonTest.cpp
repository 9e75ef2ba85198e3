/*
 * Checks the engine's JSON layer from text to typed values and back. json::Parse turns text into a
 * document or gives an error text; json::ReadValue fills a number, text, list or record from a
 * document and explains a refusal through a Problem, with the path to the value and what is wrong
 * with it; json::Write goes the other way. Records name their fields in a static Describe, which
 * serves both reading and writing. Mind the case: Json::parse is the JSON library's own parser,
 * used here to build documents, while json::Parse is the function under test.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace engine {
namespace {

// Nested(3) gives "[[[]]]": the innermost list is empty and counts as a level itself.
std::string Nested(int levels, char open = '[', char close = ']') {
  return std::string(static_cast<std::size_t>(levels), open) +
         std::string(static_cast<std::size_t>(levels), close);
}

// `levels` objects, each the only member of the one before.
std::string Objects(int levels) {
  // Objects(2) gives {"a":{"a":1}}; the number at the centre adds no level.
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"a":)";
  return text + "1" + std::string(static_cast<std::size_t>(levels), '}');
}

// ---- parsing ------------------------------------------------------------------

TEST(JsonParse, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
  Json document;
  std::string error;
  ASSERT_TRUE(json::Parse(Nested(json::kMaxDepth), document, error)) << error;
  EXPECT_TRUE(document.is_array());

  // The document still holds the list parsed just above, so the null check below shows that a
  // refusal clears it and does not merely leave it alone.
  EXPECT_FALSE(json::Parse(Nested(json::kMaxDepth + 1), document, error));
  EXPECT_EQ(error, "the text nests deeper than 64 levels");
  EXPECT_TRUE(document.is_null()) << "nothing of a refused text is kept";

  // Objects count as levels like lists do.
  ASSERT_TRUE(json::Parse(Objects(json::kMaxDepth), document, error)) << error;
  EXPECT_FALSE(json::Parse(Objects(json::kMaxDepth + 1), document, error));
  EXPECT_EQ(error, "the text nests deeper than 64 levels");
}

TEST(JsonParse, AHugelyNestedTextIsRefusedWithoutOverflowingTheStack) {
  Json document;
  std::string error;
  // The first text is never closed and so is not valid JSON either, yet the depth is what gets
  // reported: the limit must strike while reading, before the end is reached. Recursion without a
  // limit could crash the test here instead of failing it.
  for (const std::string& text :
       {std::string(1000000, '['), Nested(200000), Objects(200000),
        "[" + std::string(500000, '[') + "1" + std::string(500000, ']') + "]"}) {
    EXPECT_FALSE(json::Parse(text, document, error));
    EXPECT_EQ(error, "the text nests deeper than 64 levels");
  }
}

TEST(JsonParse, BracketsInsideTextsDoNotCount) {
  Json document;
  std::string error;
  // The value holds 500 brackets, far above the limit of 64, then an escaped quote and a brace.
  // The escaped quote must not be taken for the end of the text, or the brace after it would count
  // as a level.
  const std::string text = R"({"a":")" + std::string(500, '[') + R"(\"{"})";
  ASSERT_TRUE(json::Parse(text, document, error)) << error;
  EXPECT_EQ(document["a"], std::string(500, '[') + "\"{");
}

TEST(JsonParse, BuildsTheDocumentTheTextDescribes) {
  Json document;
  std::string error;
  ASSERT_TRUE(json::Parse(
      R"( {"b": [1, -2, 3.5, "x", true, null, {}, []], "a": {"c": {"d": [[]]}}, "a2": 1e2} )",
      document, error))
      << error;
  // The same content with its keys in another order and 1e2 spelt 100.0; neither may make a
  // difference.
  EXPECT_EQ(document, Json::parse(R"({"a": {"c": {"d": [[]]}}, "a2": 100.0,
                                      "b": [1, -2, 3.5, "x", true, null, {}, []]})"));
  // The library compares numbers by value across their kinds, so the comparison above would not
  // notice a 1 stored as 1.0. The kinds are checked on their own.
  EXPECT_TRUE(document["b"][0].is_number_unsigned());
  EXPECT_TRUE(document["b"][1].is_number_integer());
  EXPECT_TRUE(document["a2"].is_number_float());
  // A key given twice keeps its last value.
  ASSERT_TRUE(json::Parse(R"({"k": 1, "k": [2]})", document, error));
  EXPECT_EQ(document, Json::parse(R"({"k": [2]})"));
}

TEST(JsonParse, RefusesWhatIsNotOneJsonValueAndSaysWhere) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Bytes count from 1, and a text that stops too early is reported one past its end: "{" fails at
  // byte 2. For a number out of range the byte is its last one: in "[1e400]" the digits fill bytes
  // 2 to 6.
  const Case cases[] = {
      {"", "not valid JSON at byte 1"},
      {"{", "not valid JSON at byte 2"},
      {"[1,]", "not valid JSON at byte 4"},
      {"{} {}", "not valid JSON at byte 4"},
      {"{'a':1}", "not valid JSON at byte 2"},
      {"[\"\xff\"]", "not valid JSON at byte 3"},
      {"[1e400]", "a number at byte 6 is beyond the range of a double"},
      {"[-1e309]", "a number at byte 7 is beyond the range of a double"},
  };
  for (const Case& c : cases) {
    Json document;
    std::string error;
    EXPECT_FALSE(json::Parse(c.text, document, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// ---- typed values -----------------------------------------------------------------

template <typename I>
void ExpectWhole(const char* text, bool readable, I expected = 0) {
  const Json j = Json::parse(text);
  // The 7 is a marker: when the value is refused, it must still be there afterwards. No readable
  // case expects 7, so a read that did nothing would be noticed.
  I out = static_cast<I>(7);
  json::Problem p;
  EXPECT_EQ(json::ReadValue(j, out, p), readable) << text;
  EXPECT_EQ(out, readable ? expected : static_cast<I>(7))
      << text << ": a refused value is not kept";
  // The problem is filled in exactly when the read fails; a success leaves it empty.
  EXPECT_EQ(p.what.empty(), readable) << text;
}

// What counts is the value, not the spelling: 10, 10.0 and 1e1 are all the whole number 10. A
// fraction, a value out of range or another kind of JSON value is refused, never rounded, clamped
// or converted.
TEST(JsonRead, AWholeNumberInRangeReadsHoweverItIsSpelt) {
  ExpectWhole<std::int32_t>("10", true, 10);
  ExpectWhole<std::int32_t>("10.0", true, 10);
  ExpectWhole<std::int32_t>("1e1", true, 10);
  ExpectWhole<std::int32_t>("-0.0", true, 0);
  ExpectWhole<std::int32_t>("2147483647", true, 2147483647);
  ExpectWhole<std::int32_t>("2147483647.0", true, 2147483647);
  ExpectWhole<std::int32_t>("-2147483648", true, -2147483648);
  ExpectWhole<std::int32_t>("-2.147483648e9", true, -2147483648);
  ExpectWhole<std::int32_t>("2147483648", false);
  ExpectWhole<std::int32_t>("2147483648.0", false);
  ExpectWhole<std::int32_t>("-2147483649", false);
  ExpectWhole<std::int32_t>("10.5", false);
  ExpectWhole<std::int32_t>("1e-1", false);
  ExpectWhole<std::int32_t>("\"10\"", false);
  ExpectWhole<std::int32_t>("true", false);
  ExpectWhole<std::int32_t>("null", false);
  ExpectWhole<std::int32_t>("[10]", false);

  ExpectWhole<std::uint8_t>("255.0", true, 255);
  ExpectWhole<std::uint8_t>("256", false);
  ExpectWhole<std::uint8_t>("-1", false);
  ExpectWhole<std::uint8_t>("-0.0", true, 0);
  ExpectWhole<std::int8_t>("-128", true, -128);
  // 1.28e2 is 128, one above the largest 8-bit signed value, while -128 just fits.
  ExpectWhole<std::int8_t>("1.28e2", false);

  // The ends of the 64-bit types, where a double cannot tell neighbours apart.
  ExpectWhole<std::int64_t>("9223372036854775807", true, std::numeric_limits<std::int64_t>::max());
  ExpectWhole<std::int64_t>("9223372036854775808", false);
  ExpectWhole<std::int64_t>("9.223372036854775807e18", false);  // is 2^63 as a double
  // -2^63 is a power of two and so exact as a double; the lower end can be read from a float
  // spelling, though the upper end cannot.
  ExpectWhole<std::int64_t>("-9.223372036854775808e18", true,
                            std::numeric_limits<std::int64_t>::min());
  ExpectWhole<std::uint64_t>("18446744073709551615", true,
                             std::numeric_limits<std::uint64_t>::max());
  ExpectWhole<std::uint64_t>("1.8446744073709551615e19", false);  // is 2^64 as a double
  // Doubles just below 2^64 lie 2048 apart, so this text becomes 2^64 - 2048, the largest double
  // that still fits.
  ExpectWhole<std::uint64_t>("1.8446744073709550e19", true, 18446744073709549568u);
}

TEST(JsonRead, TheProblemSaysWhatTheFieldExpects) {
  // One Problem serves all the reads below, so each failure has to replace the text of the one
  // before.
  json::Problem p;
  std::int32_t i = 0;
  std::uint8_t small = 0;
  float f = 0;
  bool b = false;
  std::string s;
  EXPECT_FALSE(json::ReadValue(Json(1.5), i, p));
  EXPECT_EQ(p.what, "is not a 32-bit integer");
  EXPECT_FALSE(json::ReadValue(Json(300), small, p));
  EXPECT_EQ(p.what, "is not a whole number from 0 to 255");
  // 1e39 is an ordinary double but lies above the largest float, about 3.4e38; it is refused
  // rather than turned into infinity.
  EXPECT_FALSE(json::ReadValue(Json(1e39), f, p));
  EXPECT_EQ(p.what, "is not a number within the range of a float");
  EXPECT_FALSE(json::ReadValue(Json("1"), f, p));
  EXPECT_EQ(p.what, "is not a number");
  // Numbers do not stand in for truth values: 0 is not read as false.
  EXPECT_FALSE(json::ReadValue(Json(0), b, p));
  EXPECT_EQ(p.what, "is not true or false");
  EXPECT_FALSE(json::ReadValue(Json(nullptr), s, p));
  EXPECT_EQ(p.what, "is not a text");
}

// An enum travels as its number, so Blue is 5 in the JSON and the text "Blue" is refused.
enum class Colour : std::int32_t { Red = 0, Blue = 5 };

struct Inner {
  // A default other than zero, so that a field left alone can be told from one that was cleared.
  std::int32_t count = 3;
  std::vector<std::string> tags;
  // The visitor f decides what happens to each field, so one list serves reading and writing. The
  // order of the Add calls is the order of the keys in the written text.
  template <typename F>
  static void Describe(F& f) {
    f.Add("count", &Inner::count);
    f.Add("tags", &Inner::tags);
  }
  bool operator==(const Inner&) const = default;
};

// Has a field of each kind the record code must handle: enum, number, fixed list, list of records,
// nested record and truth value.
struct Outer {
  Colour colour = Colour::Red;
  double when = 0.0;
  std::array<std::int32_t, 2> pair = {1, 2};
  std::vector<Inner> inners;
  Inner single;
  bool on = false;
  template <typename F>
  static void Describe(F& f) {
    f.Add("colour", &Outer::colour);
    f.Add("when", &Outer::when);
    f.Add("pair", &Outer::pair);
    f.Add("inners", &Outer::inners);
    f.Add("single", &Outer::single);
    f.Add("on", &Outer::on);
  }
  bool operator==(const Outer&) const = default;
};

TEST(JsonRecord, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
  Outer out;
  json::Problem p;
  ASSERT_TRUE(json::ReadValue(
      Json::parse(R"({"colour": 5, "extra": [1], "inners": [{}, {"count": 9.0, "x": 1}]})"), out,
      p))
      << p.path << " " << p.what;
  EXPECT_EQ(out.colour, Colour::Blue);
  EXPECT_EQ(out.pair, (std::array<std::int32_t, 2>{1, 2}));
  ASSERT_EQ(out.inners.size(), 2u);
  // An empty object in the list still makes an element, with every field at its default.
  EXPECT_EQ(out.inners[0], Inner{});
  EXPECT_EQ(out.inners[1].count, 9);
  EXPECT_EQ(out.single, Inner{});
}

TEST(JsonRecord, AValueOfTheWrongKindFailsWithThePathToIt) {
  struct Case {
    const char* text;
    const char* path;
    const char* what;
  };
  // Paths start at the value being read, so a wrong outermost value has an empty path. Fields are
  // joined with dots and elements counted from 0, as in inners[1].tags[1]. A fixed list of the
  // wrong length is reported as a whole, under pair and not pair[1].
  const Case cases[] = {
      {R"([])", "", "is not an object"},
      {R"({"colour": "Blue"})", "colour", "is not a 32-bit integer"},
      {R"({"pair": [1]})", "pair", "is not a list of 2 numbers"},
      {R"({"pair": [1, 2.5]})", "pair[1]", "is not a 32-bit integer"},
      {R"({"inners": {}})", "inners", "is not a list"},
      {R"({"inners": [{}, {"tags": ["a", 3]}]})", "inners[1].tags[1]", "is not a text"},
      {R"({"single": {"count": null}})", "single.count", "is not a 32-bit integer"},
      {R"({"on": 1})", "on", "is not true or false"},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so no path or text left by an earlier failure can pass for this
    // one's.
    Outer out;
    json::Problem p;
    EXPECT_FALSE(json::ReadValue(Json::parse(c.text), out, p)) << c.text;
    EXPECT_EQ(p.path, c.path) << c.text;
    EXPECT_EQ(p.what, c.what) << c.text;
  }
}

TEST(JsonRecord, WritesEveryFieldInTheOrderDescribedAndReadsItBack) {
  // Every field is moved off its default, so one that is missing from reading or writing would
  // show up when the records are compared.
  Outer out;
  out.colour = Colour::Blue;
  out.when = 12.5;
  out.pair = {-1, 4};
  out.inners = {Inner{1, {"a"}}, Inner{}};
  out.single.tags = {"z", ""};
  out.on = true;
  const std::string text = json::Write(out).dump();
  // Fields at their default are written out as well: the second of the inners appears with count 3
  // and an empty list.
  EXPECT_EQ(text, R"({"colour":5,"when":12.5,"pair":[-1,4],"inners":[{"count":1,"tags":["a"]},)"
                  R"({"count":3,"tags":[]}],"single":{"count":3,"tags":["z",""]},"on":true})");
  Outer back;
  json::Problem p;
  ASSERT_TRUE(json::ReadValue(Json::parse(text), back, p)) << p.what;
  EXPECT_EQ(back, out);
}

TEST(JsonRecord, ANumberJsonCannotHoldIsWrittenAsZero) {
  // JSON has no spelling for these three values. Writing 0.0 keeps the field a number that can be
  // read again.
  for (const double v :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    Outer out;
    out.when = v;
    EXPECT_EQ(json::Write(out)["when"].dump(), "0.0");
  }
  // The same holds for a bare float outside any record.
  EXPECT_EQ(json::Write(std::numeric_limits<float>::infinity()).dump(), "0.0");
}

}  // namespace
}  // namespace engine

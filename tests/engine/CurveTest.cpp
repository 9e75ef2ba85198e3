/*
 * Checks curves first as plain values and then as component fields. The first tests evaluate
 * between the keys, beyond them under each wrap mode, and with few keys or odd times. The fixture
 * writes template JSON into a temporary folder and instantiates it, to see which curves are
 * accepted and how bad ones are reported. The last test sends curves through the field codec and
 * back. A key holds time, value, incoming slope and outgoing slope, and slopes left out are 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Curve.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

constexpr float kCurveEps = 1e-5f;

TEST(Curve, PassesThroughItsKeysWithTheirSlopesInBetween) {
  // Leaves 0 steeply (slope 3), arrives at 1 almost flat (slope 0.2).
  const Curve steep({{0.0f, 0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.2f, 0.0f}, {3.0f, -1.0f}});
  struct Case {
    const char* name;
    // Held by reference, so the curves must be declared before the table and outlive it.
    const Curve& curve;
    float time;
    float expected;
  };
  // Runs from (1, 2) to (3, 6), a slope of 2, so time 1.5 gives 2 + 0.5 * 2 = 3.
  const Curve linear = Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
  // Flat at both ends, so the value is 10 * (3u^2 - 2u^3), with u the share of the span. Time 0.5
  // is u = 0.25, which gives 10 * (0.1875 - 0.03125) = 1.5625.
  const Curve smooth = Curve::EaseInOut(0.0f, 0.0f, 2.0f, 10.0f);
  // The value comes first in this call, so the curve is 4 throughout.
  const Curve flat = Curve::Constant(4.0f, 0.0f, 5.0f);
  const Case cases[] = {
      {"first key", steep, 0.0f, 0.0f},
      {"middle key", steep, 1.0f, 1.0f},
      {"last key", steep, 3.0f, -1.0f},
      // 0.125 * 3 + 0.5 * 1 - 0.125 * 0.2: the Hermite basis at one half.
      {"tangents shape the middle", steep, 0.5f, 0.85f},
      // Flat at both ends of [1, 3]: smoothstep of one half is one half.
      {"flat keys meet halfway", steep, 2.0f, 0.0f},
      {"linear at a quarter", linear, 1.5f, 3.0f},
      {"linear halfway", linear, 2.0f, 4.0f},
      {"ease in-out starts slowly", smooth, 0.5f, 1.5625f},
      {"ease in-out halfway", smooth, 1.0f, 5.0f},
      {"ease in-out ends slowly", smooth, 1.5f, 8.4375f},
      {"constant", flat, 2.7f, 4.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, kCurveEps);
  }
}

// Wrapping works on the offset from the first key, over a span of 2. Loop takes the remainder and
// keeps it positive: time -2.5 is offset -3.5, which becomes 0.5. PingPong repeats every two spans
// and mirrors the second: time 3.5 is offset 2.5, which becomes 4 - 2.5 = 1.5. Each side has its
// own mode, so a time before the first key ignores the mode set for after the last.
TEST(Curve, OutsideItsKeysClampsLoopsOrPingPongsOnEachSide) {
  // A straight line from (1, 0) to (3, 2): the value is the time since the first key.
  struct Case {
    CurveWrap before;
    CurveWrap after;
    float time;
    float expected;
  };
  const Case cases[] = {
      {CurveWrap::Clamp, CurveWrap::Clamp, -4.0f, 0.0f},
      {CurveWrap::Clamp, CurveWrap::Clamp, 9.0f, 2.0f},
      {CurveWrap::Clamp, CurveWrap::Loop, 4.0f, 1.0f},
      {CurveWrap::Clamp, CurveWrap::Loop, 5.0f, 0.0f},  // a whole span on: the first key
      {CurveWrap::Clamp, CurveWrap::Loop, 0.0f, 0.0f},  // the other side still clamps
      {CurveWrap::Loop, CurveWrap::Clamp, 0.5f, 1.5f},
      {CurveWrap::Loop, CurveWrap::Clamp, -2.5f, 0.5f},
      {CurveWrap::Clamp, CurveWrap::PingPong, 3.5f, 1.5f},  // on the way back
      {CurveWrap::Clamp, CurveWrap::PingPong, 5.0f, 0.0f},  // back at the first key
      {CurveWrap::Clamp, CurveWrap::PingPong, 6.5f, 1.5f},  // forward again
      {CurveWrap::PingPong, CurveWrap::Clamp, 0.5f, 0.5f},
      {CurveWrap::PingPong, CurveWrap::Clamp, -1.5f, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "before " << static_cast<int>(c.before) << " after "
                                    << static_cast<int>(c.after) << " at " << c.time);
    Curve curve = Curve::Linear(1.0f, 0.0f, 3.0f, 2.0f);
    curve.SetWrap(c.before, c.after);
    EXPECT_NEAR(curve.Evaluate(c.time), c.expected, kCurveEps);
  }
}

TEST(Curve, FewKeysOddTimesAndUnsortedKeys) {
  EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
  // A single key spans no time, so there is nothing to wrap around and its value holds everywhere,
  // whatever the modes.
  const Curve one({{2.0f, 7.0f}}, CurveWrap::Loop, CurveWrap::PingPong);
  EXPECT_EQ(one.Evaluate(-100.0f), 7.0f);
  EXPECT_EQ(one.Evaluate(100.0f), 7.0f);

  Curve looping = Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  looping.SetWrap(CurveWrap::Loop, CurveWrap::PingPong);
  const float inf = std::numeric_limits<float>::infinity();
  // NaN and the infinities have no useful remainder. NaN gives 0 here, and the infinities give the
  // value of the key at their end instead of looping.
  EXPECT_EQ(looping.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  EXPECT_EQ(looping.Evaluate(inf), 1.0f);
  EXPECT_EQ(looping.Evaluate(-inf), 0.0f);

  // The constructor sorts keys by time, so callers may pass them in any order. Templates are
  // stricter and refuse keys that go backwards.
  const Curve unsorted({{1.0f, 10.0f}, {0.0f, 0.0f}});
  ASSERT_EQ(unsorted.keys().size(), 2u);
  EXPECT_EQ(unsorted.keys()[0].time, 0.0f);
  EXPECT_EQ(unsorted.Evaluate(1.0f), 10.0f);
  EXPECT_NEAR(unsorted.Evaluate(0.5f), 5.0f, kCurveEps);
}

// ---- in templates ----------------------------------------------------------

class CurveHolder : public Component {
  ENGINE_COMPONENT(CurveHolder)
  Curve flight;
  std::vector<Curve> spare;
  // Ties the names used in template JSON to the members, once for a single curve and once for a
  // list of them.
  template <typename F>
  static void Describe(F& f) {
    f.Add("flight", &CurveHolder::flight);
    f.Add("spare", &CurveHolder::spare);
  }
};

class CurveTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration has to precede Instantiate, which finds the component by its type name. The
    // text root is static, so each test points it at its own folder.
    ComponentRegistry::Instance().Register<CurveHolder>();
    TextAssets::SetRoot(content.path());
  }
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before a template is read. Writing the same path again replaces the old text.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(content.path() / (path + ".json")) << text;
  }
  // Wraps the fields in a template whose root has one component. The "root.components[0]" in the
  // expected errors comes from this shape.
  std::string HolderWith(const std::string& fields) {
    return R"({"components": [{"type": "CurveHolder", "fields": )" + fields + "}]}";
  }
  // Members are destroyed in reverse order, so the folder declared here outlives the world and the
  // log capture.
  testing_support::TempFolder content{"mf-curves"};
  World world;
  Templates& templates = world.Service<Templates>();
  LogCapture log;
};

TEST_F(CurveTemplates, ATemplateSetsKeysAndWrapModes) {
  // The key [0.25, 1] leaves out its slopes and "before" is missing, so the test expects slopes of
  // 0 and clamping. An empty object is a valid curve without keys.
  Write("Bullet", HolderWith(R"({"flight": {"keys": [[0, 0, 0, 3], [0.25, 1]], "after": "loop"},
                                 "spare": [{}, {"keys": [[1, 5]], "before": "pingpong"}]})"));
  GameObject* bullet = templates.Instantiate("Bullet");
  ASSERT_NE(bullet, nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  const auto* holder = bullet->GetComponent<CurveHolder>();
  ASSERT_NE(holder, nullptr);
  const Curve expected({{0.0f, 0.0f, 0.0f, 3.0f}, {0.25f, 1.0f, 0.0f, 0.0f}}, CurveWrap::Clamp,
                       CurveWrap::Loop);
  EXPECT_EQ(holder->flight, expected);
  ASSERT_EQ(holder->spare.size(), 2u);
  EXPECT_TRUE(holder->spare[0].keys().empty());
  EXPECT_EQ(holder->spare[1].before(), CurveWrap::PingPong);
  EXPECT_EQ(holder->spare[1].after(), CurveWrap::Clamp);
  EXPECT_EQ(holder->spare[1].Evaluate(0.0f), 5.0f);
}

TEST_F(CurveTemplates, BadCurvesAreRefusedWithTheReason) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  // Errors name the field, then the key by its index from 0, then the element within it where one
  // is at fault. Times must rise strictly, so an equal time is refused as well as an earlier one.
  // The value 1e39 is a valid JSON number but lies beyond the largest float, about 3.4e38.
  const Case cases[] = {
      {R"({"flight": [[0, 0], [1, 1]]})",
       "flight: expects a curve {\"keys\": [[time, value], ...]}"},
      {R"({"flight": {"keys": {"0": 1}}})", "flight: keys: expects a list"},
      {R"({"flight": {"keys": [[0, 0, 1]]}})",
       "flight: key 0: expects [time, value] or [time, value, inTangent, outTangent]"},
      {R"({"flight": {"keys": [[0, 0], [1, "up"]]}})", "flight: key 1 [1] is not a number"},
      {R"({"flight": {"keys": [[0, 1e39]]}})",
       "flight: key 0 [1] is not a number within the range of a float"},
      {R"({"flight": {"keys": [[0, 0], [0.5, 1], [0.5, 2]]}})",
       "flight: key 2: time 0.5 is not after 0.5"},
      {R"({"flight": {"keys": [[1, 0], [0, 1]]}})", "flight: key 1: time 0 is not after 1"},
      {R"({"flight": {"after": "bounce"}})",
       "flight: after: expects \"clamp\", \"loop\" or \"pingpong\""},
      {R"({"flight": {"before": 1}})",
       "flight: before: expects \"clamp\", \"loop\" or \"pingpong\""},
      {R"({"flight": {"key": []}})", "flight: unknown curve key key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    // Each case reuses the name Bad with new text, so templates and log are cleared first;
    // otherwise an earlier case's template or message could stand in for this one.
    templates.Clear();
    world.Frame();
    log.Clear();
    Write("Bad", HolderWith(c.fields));
    GameObject* bad = templates.Instantiate("Bad");
    // A bad field does not stop the build: the object still appears, and the reason goes to the
    // log.
    ASSERT_NE(bad, nullptr);
    EXPECT_TRUE(log.Contains(std::string("Template Bad: root.components[0].") + c.expected))
        << (log.Texts().empty() ? "" : log.Texts().front());
    // A refused curve leaves the field as it was.
    EXPECT_TRUE(bad->GetComponent<CurveHolder>()->flight.keys().empty());
  }
}

// The least context a codec can read with: it resolves no object, drops deferred work and keeps
// the errors. That is enough for curves, which hold no object references, but not for a field that
// finishes its reading in Defer.
class NoRefs : public FieldReadContext {
 public:
  GameObject* ResolveObject(std::string_view) override { return nullptr; }
  void Defer(std::function<void()>) override {}
  void Error(std::string message) override { errors.push_back(std::move(message)); }
  std::vector<std::string> errors;
};

TEST(CurveField, WhatIsWrittenReadsBackTheSame) {
  const Curve curves[] = {
      Curve(),
      Curve({{-1.0f, 2.5f, 0.25f, -4.0f}, {0.125f, 1e-7f, 8.0f, 0.5f}, {7.0f, -3.0f}},
            CurveWrap::PingPong, CurveWrap::Loop),
      Curve({{0.0f, 1.0f}}, CurveWrap::Loop, CurveWrap::Clamp),
  };
  for (const Curve& original : curves) {
    const Json written = FieldCodec<Curve>::Write(original, nullptr);
    SCOPED_TRACE(written.dump());
    // Starts with a different value, so a Read that left the target alone would fail, also for the
    // empty curve.
    Curve read = Curve::Constant(9.0f);
    NoRefs ctx;
    EXPECT_TRUE(FieldCodec<Curve>::Read(read, written, ctx));
    EXPECT_TRUE(ctx.errors.empty());
    // Compared exactly and not within a tolerance, so small values such as 1e-7 and both wrap
    // modes must survive. The JSON stays in memory; its text form serves only the trace.
    EXPECT_EQ(read, original);
  }
}

}  // namespace
}  // namespace engine

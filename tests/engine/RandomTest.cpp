/*
 * Checks the seeded generator by drawing from it many times: equal seeds must replay the same
 * numbers, integer ranges must leave out their top, and floats and vectors must stay within their
 * bounds.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <set>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  // One differing draw in 100 is enough, since two seeds may agree on single values by chance.
  EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeExcludesTheTopAndCoversEverything) {
  Random r(7);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int x = r.Range(2, 5);
    ASSERT_GE(x, 2);
    ASSERT_LT(x, 5);
    seen.insert(x);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
  EXPECT_EQ(r.Range(9, 3), 9);
  // The width of this range is 2^32 - 1, more than an int can hold.
  const int wide = r.Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FloatsAndVectorsStayInTheirShapes) {
  Random r(3);
  // Starting at the opposite ends lets the first draw replace both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 5000; ++i) {
    const float f = r.Range(-2.0f, 3.0f);
    ASSERT_GE(f, -2.0f);
    ASSERT_LE(f, 3.0f);
    const float v = r.Value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    ASSERT_NEAR(glm::length(r.OnUnitSphere()), 1.0f, 1e-4f);
    ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-5f);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace engine

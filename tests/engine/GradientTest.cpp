/*
 * Checks the colour a Gradient gives for a time, first with gradients built in code and then with
 * one read from JSON through FieldCodec, whose error messages GradientReadContext gathers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Gradient.h"

namespace engine {
namespace {

TEST(Gradient, BlendsStraightBetweenKeysAndHoldsTheEnds) {
  const Gradient glow({{0.25f, {1, 1, 1, 0}}, {0.5f, {1, 0, 0, 1}}, {1.0f, {0, 0, 1, 0.5f}}});
  struct Case {
    float time;
    glm::vec4 color;
  };
  // 0.375 is halfway from the key at 0.25 to the one at 0.5, so clear white and opaque red meet at
  // {1, 0.5, 0.5, 0.5}, alpha blended like the other channels; -1 and 2 lie outside the keys.
  const Case cases[] = {
      {-1.0f, {1, 1, 1, 0}},   {0.25f, {1, 1, 1, 0}},           {0.375f, {1, 0.5f, 0.5f, 0.5f}},
      {0.5f, {1, 0, 0, 1}},    {0.75f, {0.5f, 0, 0.5f, 0.75f}}, {1.0f, {0, 0, 1, 0.5f}},
      {2.0f, {0, 0, 1, 0.5f}},
  };
  for (const Case& c : cases) {
    const glm::vec4 got = glow.Evaluate(c.time);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.color[i], 1e-6f) << c.time << " " << i;
  }
  EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1.0f)) << "no keys: white";
  EXPECT_EQ(Gradient({{0.5f, {0, 1, 0, 1}}}).Evaluate(0.0f), glm::vec4(0, 1, 0, 1));
}

class GradientReadContext : public FieldReadContext {
 public:
  GameObject* ResolveObject(std::string_view) override { return nullptr; }
  void Defer(std::function<void()>) override {}
  void Error(std::string message) override { errors.push_back(std::move(message)); }
  std::vector<std::string> errors;
};

TEST(Gradient, TemplatesGiveItsKeysAsObjects) {
  const Json authored = Json::parse(
      R"({"keys": [{"time": 0, "color": "#FFFFFF00"}, {"time": 1, "color": [1, 0, 0, 1]}]})");
  Gradient read;
  GradientReadContext ctx;
  ASSERT_TRUE(FieldCodec<Gradient>::Read(read, authored, ctx));
  EXPECT_TRUE(ctx.errors.empty());
  ASSERT_EQ(read.keys.size(), 2u);
  EXPECT_EQ(read.Evaluate(0.0f), glm::vec4(1, 1, 1, 0));
  EXPECT_EQ(read.Evaluate(1.0f), glm::vec4(1, 0, 0, 1));

  Gradient refused;
  EXPECT_FALSE(FieldCodec<Gradient>::Read(refused, Json::parse(R"({"stops": []})"), ctx));
  // The same ctx served both reads, so the exact list also shows that only the refused one
  // reported anything.
  EXPECT_EQ(ctx.errors, std::vector<std::string>{"unknown field stops"});
}

}  // namespace
}  // namespace engine

// The flying reward icon, and the key that flies to the HUD's key mark when
// a key crate is broken.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <vector>

#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/SmartPool.h"
#include "game/data/DataController.h"
#include "game/props/ItemProp.h"
#include "game/props/Pickups.h"
#include "game/ui/KeyEffectHud.h"
#include "tests/game/WeaponTestSupport.h"

namespace game {
namespace {

using testing::FiringRange;

// Builds an icon by hand and wires the two references it works through: the image it shows and the
// rectangle whose size changes in flight. A parent, if given, is attached before the components
// are added.
ItemProp& MakeIcon(engine::World& world, engine::GameObject* parent = nullptr) {
  engine::GameObject& object = world.CreateObject("Icon");
  if (parent) object.GetTransform().SetParent(&parent->GetTransform(), false);
  auto& rect = object.AddComponent<engine::RectTransform>();
  auto& image = object.AddComponent<engine::Image>();
  auto& icon = object.AddComponent<ItemProp>();
  icon.icon = &image;
  icon.imageRectTrans = &rect;
  return icon;
}

float Distance2D(const glm::vec3& a, const glm::vec3& b) {
  return glm::length(glm::vec2(a) - glm::vec2(b));
}

// Runs the flight once straight from its start and once with a random hop first. With a 0.5 s
// delay and a duration of 1 s, the icon is still waiting at 0.3 s and is on its way at 0.7 s.
TEST(ItemPropTest, FliesFasterAndFasterToItsDestinationAndCallsBackOnce) {
  const glm::vec3 from(100, 200, 0);
  const glm::vec3 to(900, 1700, 0);
  for (bool randomPost : {false, true}) {
    SCOPED_TRACE(randomPost);
    FiringRange range;
    ItemProp& icon = MakeIcon(range.world);
    int calls = 0;
    // The destination comes before the start, followed by the first and last size, the duration
    // and the delay.
    icon.MoveTween(
        to, from, {200, 200}, {60, 60}, 1.0f, 0.5f, [&] { ++calls; }, randomPost);
    engine::Transform& trans = icon.GetTransform();
    EXPECT_EQ(icon.imageRectTrans->sizeDelta(), glm::vec2(200, 200));
    if (!randomPost) {
      EXPECT_EQ(glm::vec2(trans.position()), glm::vec2(from));
    }

    range.RunFor(0.3);  // the pop (when there is one) is over, the delay not yet
    const glm::vec3 launch = trans.position();
    if (randomPost) {
      EXPECT_GT(Distance2D(launch, from), 0.01f) << "it hops off its start";
      EXPECT_LE(std::abs(launch.x - from.x), ItemProp::kHopRange + 0.01f);
      EXPECT_LE(std::abs(launch.y - from.y), ItemProp::kHopRange + 0.01f);
    } else {
      EXPECT_EQ(glm::vec2(launch), glm::vec2(from)) << "it waits out its delay where it is";
    }
    range.RunFor(0.4);
    if (randomPost) {
      // The start is moved to the end of the hop; otherwise the icon would jump back when the
      // flight begins.
      EXPECT_EQ(glm::vec2(icon.start), glm::vec2(launch)) << "the flight starts where it hopped";
      EXPECT_NEAR(trans.localScale().x, 1.0f, 1e-3f) << "the punch settles back";
    }

    std::vector<float> steps;
    glm::vec3 last = trans.position();
    // Stops at the callback, or after 200 frames, so that a callback that never comes fails the
    // check below instead of looping for ever.
    for (int frame = 0; frame < 200 && calls == 0; ++frame) {
      range.Frames(1);
      steps.push_back(Distance2D(trans.position(), last));
      last = trans.position();
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(glm::vec2(trans.position()), glm::vec2(to));
    EXPECT_FLOAT_EQ(trans.position().z, 0.0f);
    // The indexes below need a long enough flight: with 11 steps they are 2, 5 and 9. The final
    // step is left out because reaching the destination can cut it short.
    ASSERT_GT(steps.size(), 10u);
    EXPECT_LT(steps[2], steps[steps.size() / 2]) << "it speeds up";
    EXPECT_LT(steps[steps.size() / 2], steps[steps.size() - 2]);
    // Another second past the landing shows that the callback is not repeated and the icon does
    // not drift on.
    range.RunFor(1.0);
    EXPECT_EQ(icon.imageRectTrans->sizeDelta(), glm::vec2(60, 60)) << "over the whole duration";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(glm::vec2(trans.position()), glm::vec2(to)) << "and stays there";
  }
}

// The route runs straight up, so x shows nothing but the curve. Halfway through, at y 500, the
// icon is 120 to the side, and at both ends the offset is 0.
TEST(ItemPropTest, DriftsSidewaysAlongItsCurve) {
  FiringRange range;
  ItemProp& icon = MakeIcon(range.world);
  icon.animationCurve = engine::Curve({{0, 0}, {0.5f, 120}, {1, 0}});
  const glm::vec3 from(0, 0, 0);
  const glm::vec3 to(0, 1000, 0);
  bool done = false;
  icon.MoveTween(
      to, from, {100, 100}, {100, 100}, 1.0f, 0.0f, [&] { done = true; }, false);
  float widest = 0.0f;
  for (int frame = 0; frame < 200 && !done; ++frame) {
    range.Frames(1);
    // Elapsed may run past the duration of 1 on the last frame, while the position stops at the
    // end.
    const float u = std::min(icon.Elapsed(), 1.0f);
    const glm::vec3 at = icon.GetTransform().position();
    if (!done) {
      EXPECT_NEAR(at.x, icon.animationCurve.Evaluate(u), 1e-3f);
    }
    EXPECT_NEAR(at.y, 1000.0f * u, 1e-2f);
    widest = std::max(widest, at.x);
  }
  EXPECT_TRUE(done);
  // This is half the curve's peak of 120; an icon that flew straight would stay at 0.
  EXPECT_GT(widest, 60.0f);
  EXPECT_NEAR(icon.GetTransform().position().x, 0.0f, 1e-3f);
}

// The mission HUD's key mark and its hidden icon, with a pool for the copies.
TEST(KeyEffectTest, ATakenKeyFliesToTheKeyMarkAndGoesBackToThePool) {
  FiringRange range;
  range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
  auto& data = range.world.CreateObject("Data").AddComponent<DataController>();
  engine::GameObject& hud = range.world.CreateObject("Hud");
  hud.GetTransform().SetPosition({540, 960, 0});
  hud.AddComponent<engine::RectTransform>().SetSizeDelta({1080, 1920});
  engine::GameObject& mark = range.world.CreateObject("KeyMark");
  mark.GetTransform().SetParent(&hud.GetTransform(), false);
  mark.AddComponent<engine::RectTransform>();
  mark.GetTransform().SetPosition({980, 1800, 0});
  ItemProp& original = MakeIcon(range.world, &hud);
  // The original stays inactive and serves only as a pattern; the search for flying icons skips
  // inactive objects, so it is not counted.
  original.GetGameObject().SetActive(false);
  auto& effect = hud.AddComponent<KeyEffectHud>();
  effect.iconTemplate = &original;
  effect.keyTarget = mark.GetComponent<engine::RectTransform>();
  auto& control = range.world.CreateObject("Crate").AddComponent<KeyCrateControl>();
  range.Frames(1);
  const std::int32_t keys = data.gameData.key;

  // The key is counted at once, before the icon has flown: no frame runs between this call and the
  // check.
  control.TakeKey();
  EXPECT_EQ(data.gameData.key, keys + 1);
  std::vector<ItemProp*> flying;
  hud.GetComponentsInChildren(flying, false);
  ASSERT_EQ(flying.size(), 1u) << "one copy flies; the hidden icon stays hidden";
  ItemProp* key = flying[0];
  EXPECT_NE(key, &original);
  EXPECT_EQ(glm::vec2(key->GetTransform().position()), glm::vec2(540, 960))
      << "it comes up in the middle of the screen";
  // The copy is switched off on landing, not destroyed, so it can still be read after the loop.
  // The limit of 300 frames ends the loop if the flight does not.
  for (int frame = 0; frame < 300 && key->GetGameObject().activeInHierarchy(); ++frame)
    range.Frames(1);
  EXPECT_FALSE(key->GetGameObject().activeInHierarchy()) << "back in the pool";
  EXPECT_EQ(glm::vec2(key->GetTransform().position()), glm::vec2(980, 1800)) << "where it landed";
  EXPECT_FALSE(original.GetGameObject().activeSelf());
}

// Uses the real HUD template, so positions are compared only with each other and not with fixed
// coordinates.
TEST(KeyEffectTest, TheMissionHudShowsTheKeyFlyingUpToTheTopRight) {
  FiringRange range;
  range.world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
  engine::GameObject* hud = range.world.Service<engine::Templates>().Instantiate("UI/MissionHud");
  ASSERT_NE(hud, nullptr);
  range.Frames(1);
  IKeyEffect* effect = PropLinks::Of(range.world).keyEffect.Get();
  ASSERT_NE(effect, nullptr) << "the HUD plugs its key effect in";
  effect->SpawmKeyEffect();
  std::vector<ItemProp*> flying;
  hud->GetComponentsInChildren(flying, false);
  ASSERT_EQ(flying.size(), 1u);
  ASSERT_NE(flying[0]->icon->sprite(), nullptr) << "it shows the key";
  const glm::vec3 from = flying[0]->GetTransform().position();
  // Three seconds outlast the whole flight; the position is then read from the switched-off copy,
  // which stays where it landed.
  range.RunFor(3.0);
  const glm::vec3 to = flying[0]->GetTransform().position();
  EXPECT_FALSE(flying[0]->GetGameObject().activeInHierarchy());
  EXPECT_GT(to.x, from.x);
  EXPECT_GT(to.y, from.y);
}

}  // namespace
}  // namespace game

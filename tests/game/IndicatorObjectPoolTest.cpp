/*
 * Checks how the indicator pools hand out arrow copies: which copy a request gets, what happens
 * when all are in use, and what a pool without a template does. The fixture puts a hidden template
 * and a pool of two into a world, and the first frame makes the copies, so the tests change the
 * pool's settings before calling Frame. A copy counts as in use only after Activate(true); being
 * returned by GetPooledObject does not claim it.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/core/IndicatorObjectPool.h"

namespace game {
namespace {

class IndicatorPoolTest : public ::testing::Test {
 protected:
  IndicatorPoolTest() {
    arrow.SetActive(false);
    pool.pooledObject = &arrow.AddComponent<TargetIndicator>();
    pool.pooledAmount = 2;
  }
  // Hands out copies until `count` are in use.
  void UseAll(int count) {
    // Activating each copy before the next request moves the loop on; otherwise it would get the
    // same idle copy again. Keep count within what the pool can hand out, since the result is used
    // at once.
    for (int i = 0; i < count; ++i) pool.GetPooledObject()->Activate(true);
  }

  // Declaration order matters: the scope and both objects are built from the world, so it must
  // come first.
  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  engine::GameObject& arrow = world.CreateObject("Arrow");
  OffScreenObjectPool& pool = world.CreateObject("OffScreen").AddComponent<OffScreenObjectPool>();
};

TEST_F(IndicatorPoolTest, TheFirstRunMakesTheCopiesInAdvanceHiddenUnderThePool) {
  EXPECT_EQ(OffScreenObjectPool::current(), &pool);
  EXPECT_EQ(OnScreenObjectPool::current(), nullptr) << "each kind has its own";
  world.Frame();
  ASSERT_EQ(pool.pooledObjects.size(), 2u);
  for (const auto& copy : pool.pooledObjects) {
    EXPECT_EQ(copy->GetGameObject().GetParent(), &pool.GetGameObject());
    EXPECT_FALSE(copy->Active);
    EXPECT_FALSE(copy->GetGameObject().activeSelf());
  }
}

TEST_F(IndicatorPoolTest, GetPooledObjectHandsOutTheFirstIdleCopy) {
  world.Frame();
  TargetIndicator* first = pool.GetPooledObject();
  EXPECT_EQ(first, pool.pooledObjects[0].Get());
  EXPECT_EQ(pool.GetPooledObject(), first) << "not in use until activated";
  first->Activate(true);
  EXPECT_EQ(pool.GetPooledObject(), pool.pooledObjects[1].Get());
}

struct GrowCase {
  bool willGrow;
  bool expectCopy;
  size_t copiesAfter;
};

class IndicatorPoolGrowth : public IndicatorPoolTest,
                            public ::testing::WithParamInterface<GrowCase> {};

TEST_P(IndicatorPoolGrowth, ARequestWithEveryCopyInUse) {
  const GrowCase c = GetParam();
  pool.willGrow = c.willGrow;
  world.Frame();
  UseAll(2);
  TargetIndicator* extra = pool.GetPooledObject();
  EXPECT_EQ(extra != nullptr, c.expectCopy);
  EXPECT_EQ(pool.pooledObjects.size(), c.copiesAfter);
  if (extra) {
    EXPECT_FALSE(extra->Active) << "a new copy comes hidden";
    EXPECT_EQ(extra->GetGameObject().GetParent(), &pool.GetGameObject());
  }
}

INSTANTIATE_TEST_SUITE_P(IndicatorPool, IndicatorPoolGrowth,
                         ::testing::Values(GrowCase{false, false, 2}, GrowCase{true, true, 3}));

TEST_F(IndicatorPoolTest, DeactivateAllPooledObjectsFreesEveryCopy) {
  pool.willGrow = false;
  world.Frame();
  UseAll(2);
  pool.DeactivateAllPooledObjects();
  for (const auto& copy : pool.pooledObjects) {
    EXPECT_FALSE(copy->Active);
    EXPECT_FALSE(copy->GetGameObject().activeSelf());
  }
  // With willGrow off, a result here can only be one of the two freed copies, not a new one.
  EXPECT_NE(pool.GetPooledObject(), nullptr);
}

TEST_F(IndicatorPoolTest, APoolWithoutATemplateHandsOutNothing) {
  // The template must go before the first frame, which would otherwise make the copies from it.
  pool.pooledObject.Reset();
  world.Frame();
  EXPECT_TRUE(pool.pooledObjects.empty());
  EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

}  // namespace
}  // namespace game

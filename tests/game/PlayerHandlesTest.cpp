/*
 * Tests the player's health and his grenade throw, each case on a firing range of its own. The
 * range stands in for the rest of the game: its player supplies the state that the health code
 * reads and counts deaths and hits, and its HUD records the texts. Time passes only while a test
 * runs frames, so a delay is checked by running up to it and then past it.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/physics/Rigidbody.h"
#include "game/player/PlayerGrenadeThrowHandle.h"
#include "game/player/PlayerHealth.h"
#include "tests/game/WeaponTestSupport.h"

namespace game {
namespace {

using testing::FiringRange;

// Heal adds 100 and stops at the maximum: 120 becomes 150 rather than 220, while 30 becomes 130.
// Revive sets a flat 100 whatever the maximum, for 60 as well as for 300.
TEST(PlayerHealthTest, HealCapsAtTheMaximumAndReviveRestoresAHundred) {
  struct Case {
    std::int32_t maxHealth, health, healed;
  };
  for (const Case c : {Case{150, 120, 150}, Case{150, 30, 130}}) {
    FiringRange range;
    auto& hp = range.world.CreateObject("Player").AddComponent<PlayerHealth>();
    hp.InitHP(c.maxHealth, 1.0f);
    hp.health = c.health;
    hp.Heal();
    EXPECT_EQ(hp.health, c.healed);
    EXPECT_EQ(range.hud.healthText, c.healed);
  }
  for (const std::int32_t maxHealth : {60, 300}) {
    FiringRange range;
    auto& hp = range.world.CreateObject("Player").AddComponent<PlayerHealth>();
    hp.InitHP(maxHealth, 1.0f);
    hp.TakeDamageBullet(maxHealth);
    ASSERT_TRUE(hp.isDead);
    hp.TakeDamageBullet(10);
    EXPECT_EQ(range.player.deaths, 1) << "damage after death is ignored";
    hp.Revive();
    EXPECT_FALSE(hp.isDead);
    EXPECT_EQ(hp.health, 100);
  }
}

// Leaning out and staying out: hittable once the alarm has filled, safe
// again for safeTime after each hit.
TEST(PlayerHealthTest, EachHitBuysAnotherSafeTime) {
  FiringRange range;
  auto& hp = range.world.CreateObject("Player").AddComponent<PlayerHealth>();
  hp.InitHP(200, 1.0f);
  range.player.state = PlayerState::Shoot;
  hp.DelayCanTakeDame();
  // The alarm takes 1 s, so the checks at 0.9 s and 1.1 s sit on either side of it.
  range.RunFor(0.9);
  EXPECT_FALSE(hp.canTakeDame);
  range.RunFor(0.2);
  ASSERT_TRUE(hp.canTakeDame);
  hp.TakeDamageBullet(10);
  EXPECT_FALSE(hp.canTakeDame);
  EXPECT_EQ(range.player.hits, 1);
  range.RunFor(0.9);
  EXPECT_FALSE(hp.canTakeDame);
  range.RunFor(0.2);
  EXPECT_TRUE(hp.canTakeDame);
  // Back in cover when the alarm fills: he stays safe.
  hp.DelayCanTakeDame();
  // The delay was started in Shoot; changing the state now shows that it is read when the alarm
  // fills.
  range.player.state = PlayerState::Cover;
  range.RunFor(1.2);
  EXPECT_FALSE(hp.canTakeDame);
}

TEST(PlayerGrenadeTest, ReachesATargetTenMetresAwayInHalfASecond) {
  FiringRange range(0.01);
  engine::GameObject& grenade = range.world.CreateObject("Grenade");
  grenade.AddComponent<engine::SphereCollider>(0.05f);
  auto& rb = grenade.AddComponent<engine::Rigidbody>();
  range.world.SetFixedDeltaTime(0.005f);
  auto& handle = range.world.CreateObject("Soldier").AddComponent<PlayerGrenadeThrowHandle>();
  handle.grenadeRb = &rb;
  handle.targetPoint = {0.0f, 0.0f, 10.0f};
  handle.GrenadeThow();
  EXPECT_FLOAT_EQ(handle.timeToTarget, 0.5f);
  EXPECT_EQ(range.hud.grenadeTexts, 1);
  // 49 frames of 0.01 s reach 0.49 s, just before the 0.5 s arrival; the two frames after that
  // pass it.
  for (int i = 0; i < 49; ++i) range.world.Frame();
  EXPECT_TRUE(grenade.activeSelf());
  EXPECT_LT(glm::distance(grenade.GetTransform().position(), handle.targetPoint), 0.15f);
  range.world.Frames(2);
  EXPECT_FALSE(grenade.activeSelf()) << "it goes off on arrival";
}

}  // namespace
}  // namespace game

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/core/GameEnums.h"
#include "game/core/LayerConfig.h"

namespace game {
namespace {

// The values that the save file and the data tables hold as integers.
static_assert(static_cast<std::int32_t>(CoverType::None) == 2, "no cover sorts highest");
static_assert(static_cast<std::int32_t>(WeaponType::Rocket) == 4);
static_assert(static_cast<std::int32_t>(BuyTag::Premium) == 2);
static_assert(static_cast<std::int32_t>(MissionType::OpenCrates) == 15);
static_assert(static_cast<std::int32_t>(EffectType::PressurisedSteam) == 16);
static_assert(static_cast<std::int32_t>(BoneType::Head) == 11);
// Spelled so in the animation assets.
static_assert(GameConstain::GRENADE_CANCER == "grenade_cancer");

TEST(GameLayers, StartUpNamesEveryGameLayerAndKeepsTheEngineOnes) {
  engine::World world;
  const engine::World::Scope current(world);
  RegisterGameLayers(world);
  std::set<int> indices;
  for (const GameLayer& layer : GameLayers::kAll) {
    EXPECT_EQ(engine::Layers::NameToLayer(layer.name), layer.index) << layer.name;
    EXPECT_TRUE(indices.insert(layer.index).second) << "one index per layer";
  }
  EXPECT_EQ(engine::Layers::NameToLayer("Player"), GameLayers::Player);
  EXPECT_EQ(engine::Layers::NameToLayer("Enemy"), GameLayers::Enemy);
  EXPECT_EQ(engine::Layers::NameToLayer("Obstacle"), GameLayers::Obstacle);
  EXPECT_EQ(engine::Layers::NameToLayer("UI"), engine::Layers::kUI);
  EXPECT_EQ(engine::Layers::NameToLayer("Ignore Raycast"), engine::Layers::kIgnoreRaycast);
}

bool Hits(std::uint32_t mask, int layer) {
  return (mask & GameLayers::Mask(layer)) != 0;
}

TEST(LayerConfig, TheSceneMasksHitWhatEachTestIsFor) {
  engine::World world;
  world.CreateObject("layers").AddComponent<LayerConfig>();
  const LayerConfig* config = LayerConfig::Instance();
  ASSERT_NE(config, nullptr);

  // Player bullets hit enemies, props and scenery, never the player, the
  // enemy sensors (the body parts inside them take the shot) or triggers.
  for (const int layer : {GameLayers::Enemy, GameLayers::Prop, GameLayers::Obstacle}) {
    EXPECT_TRUE(Hits(config->rayCastMask, layer)) << layer;
  }
  for (const int layer : {GameLayers::Player, GameLayers::EnemySensor, GameLayers::Trigger}) {
    EXPECT_FALSE(Hits(config->rayCastMask, layer)) << layer;
    EXPECT_FALSE(Hits(config->shootMask, layer)) << layer;
  }
  EXPECT_FALSE(Hits(config->shootMask, GameLayers::Obstacle)) << "a wall is not a target";
  // Enemy shots look for the player and stop at cover, never at their own.
  EXPECT_TRUE(Hits(config->enemyRayCastMask, GameLayers::Player));
  EXPECT_TRUE(Hits(config->enemyRayCastMask, GameLayers::Obstacle));
  EXPECT_FALSE(Hits(config->enemyRayCastMask, GameLayers::Enemy));
  // Area damage finds each enemy once, through its sensor.
  EXPECT_TRUE(Hits(config->explosionMask, GameLayers::EnemySensor));
  EXPECT_FALSE(Hits(config->explosionMask, GameLayers::Enemy));
  EXPECT_TRUE(Hits(config->poisonMask, GameLayers::EnemySensor));
  EXPECT_FALSE(Hits(config->poisonMask, GameLayers::Player));
  world.Quit();
}

}  // namespace
}  // namespace game

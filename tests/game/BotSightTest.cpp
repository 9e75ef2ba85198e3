// What hides an enemy from the bot: a look from the camera to a hit zone
// stops at scenery, props and other bodies, and passes the player's own
// colliders, the enemies' sensors and trigger volumes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/bot/HudScreenReader.h"
#include "game/core/LayerConfig.h"

namespace game::bot {
namespace {

TEST(BotSight, ScenerySomeLayersAndOtherBodiesHideAZone) {
  struct Case {
    std::string what;
    std::optional<int> wallLayer;  // a wall halfway, on this layer
    bool trigger;
    bool visible;
  };
  const Case cases[] = {
      {"nothing between", std::nullopt, false, true},
      {"scenery", GameLayers::Obstacle, false, false},
      {"an untagged wall", GameLayers::Default, false, false},
      {"a prop", GameLayers::Prop, false, false},
      {"another enemy's body", GameLayers::Enemy, false, false},
      {"the player's own collider", GameLayers::Player, false, true},
      {"an enemy's sensor", GameLayers::EnemySensor, false, true},
      {"a trigger volume", GameLayers::Obstacle, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    const engine::World::Scope scope(world);
    engine::GameObject& enemy = world.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    engine::GameObject& chest = world.CreateObject("Chest");
    chest.GetTransform().SetParent(&enemy.GetTransform(), false);
    chest.GetTransform().SetLocalPosition({0.0f, 1.3f, 0.0f});
    chest.SetLayer(GameLayers::Enemy);
    chest.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
    if (c.wallLayer) {
      engine::GameObject& wall = world.CreateObject("Wall");
      wall.SetLayer(*c.wallLayer);
      wall.GetTransform().SetPosition({0.0f, 1.3f, 10.0f});
      wall.AddComponent<engine::BoxCollider>(glm::vec3(4.0f, 4.0f, 0.5f)).SetIsTrigger(c.trigger);
    }
    world.Frame();
    const glm::vec3 eye{0.0f, 1.5f, 0.0f};
    EXPECT_EQ(InLineOfSight(world, eye, chest.GetTransform().position(), enemy.GetTransform()),
              c.visible);
  }
}

TEST(BotSight, ABodyDoesNotHideItselfAndWhatLiesBehindItHidesNothing) {
  engine::World world;
  const engine::World::Scope scope(world);
  engine::GameObject& enemy = world.CreateObject("Enemy");
  enemy.GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
  // Its arm in front of its chest, and a wall behind it.
  engine::GameObject& arm = world.CreateObject("Arm");
  arm.GetTransform().SetParent(&enemy.GetTransform(), false);
  arm.GetTransform().SetLocalPosition({0.0f, 1.3f, -0.8f});
  arm.SetLayer(GameLayers::Enemy);
  arm.AddComponent<engine::BoxCollider>(glm::vec3(0.4f));
  engine::GameObject& wall = world.CreateObject("Wall");
  wall.SetLayer(GameLayers::Obstacle);
  wall.GetTransform().SetPosition({0.0f, 1.3f, 22.0f});
  wall.AddComponent<engine::BoxCollider>(glm::vec3(4.0f, 4.0f, 0.5f));
  world.Frame();
  const glm::vec3 chest{0.0f, 1.3f, 20.0f};
  EXPECT_TRUE(InLineOfSight(world, {0.0f, 1.5f, 0.0f}, chest, enemy.GetTransform()));
  // The same arm hides that chest from a look meant for anyone else.
  const engine::GameObject& other = world.CreateObject("Other");
  EXPECT_FALSE(InLineOfSight(world, {0.0f, 1.5f, 0.0f}, chest, other.GetTransform()));
}

}  // namespace
}  // namespace game::bot

#pragma once
// The game's named physics layers and the scene-wide layer masks built from
// them.
//
// The layers are one list (GameLayers); RegisterGameLayers() gives them their
// names in engine::Layers and is called once by each program at start-up, so
// that "Player", "Enemy" and "Obstacle" mean the same index everywhere. The
// masks are the fields of LayerConfig, a scene singleton whose defaults are
// the masks every scene uses unless its template says otherwise (register
// it with engine::ComponentRegistry for templates to set them).

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Layers.h"
#include "game/core/Singleton.h"

namespace game {

struct GameLayer {
  int index;
  std::string_view name;
};

class GameLayers {
 public:
  GameLayers() = delete;

  static constexpr int Default = 0;
  // The player's colliders: what enemy rays look for and what the level's
  // trigger points (rocket and machine-gun points) react to.
  static constexpr int Player = 8;
  // Enemy body parts: what player bullets hit.
  static constexpr int Enemy = 9;
  // The one larger collider per enemy that explosions and poison clouds
  // find. On a layer of its own so that bullets pass it and reach the body
  // parts inside.
  static constexpr int EnemySensor = 10;
  // Scenery that stops bullets and shows impacts.
  static constexpr int Obstacle = 11;
  // Shootable battlefield objects: cars, barrels, key crates, balloons,
  // helmets. They stop bullets of both sides and take explosions.
  static constexpr int Prop = 12;
  // Trigger volumes that nothing shoots at (rocket and machine-gun points).
  static constexpr int Trigger = 13;

  // Every layer the game names, in index order.
  static constexpr std::array<GameLayer, 7> kAll = {{
      {Default, "Default"},
      {Player, "Player"},
      {Enemy, "Enemy"},
      {EnemySensor, "EnemySensor"},
      {Obstacle, "Obstacle"},
      {Prop, "Prop"},
      {Trigger, "Trigger"},
  }};

  static constexpr std::uint32_t Mask(int layer) { return engine::Layers::MaskOf(layer); }
};

// Names the game's layers in the world's layer names. Safe to call more than
// once.
void RegisterGameLayers(engine::World& world);

class LayerConfig : public Singleton<LayerConfig> {
  ENGINE_COMPONENT(LayerConfig)

  // The camera's aim ray and every bullet scan of the player's weapons.
  std::uint32_t rayCastMask =
      GameLayers::Mask(GameLayers::Default) | GameLayers::Mask(GameLayers::Enemy) |
      GameLayers::Mask(GameLayers::Obstacle) | GameLayers::Mask(GameLayers::Prop);
  // Whether the aim ray rests on something shootable (crosshair colour,
  // tutorial hints).
  std::uint32_t shootMask =
      GameLayers::Mask(GameLayers::Enemy) | GameLayers::Mask(GameLayers::Prop);
  // The overlap test of an explosion: enemies (through their sensors) and
  // the props that burn or blow up in turn.
  std::uint32_t explosionMask =
      GameLayers::Mask(GameLayers::EnemySensor) | GameLayers::Mask(GameLayers::Prop);
  // The overlap test of a poison cloud: enemies and dummies.
  std::uint32_t poisonMask = GameLayers::Mask(GameLayers::EnemySensor);
  // The aim rays of enemy soldiers, enemy shotguns and tank guns: they look
  // for the player and are stopped by scenery and props.
  std::uint32_t enemyRayCastMask =
      GameLayers::Mask(GameLayers::Default) | GameLayers::Mask(GameLayers::Player) |
      GameLayers::Mask(GameLayers::Obstacle) | GameLayers::Mask(GameLayers::Prop);

  // A scene template may set any mask (as its integer).
  template <typename F>
  static void Describe(F& f) {
    f.Add("rayCastMask", &LayerConfig::rayCastMask);
    f.Add("shootMask", &LayerConfig::shootMask);
    f.Add("explosionMask", &LayerConfig::explosionMask);
    f.Add("poisonMask", &LayerConfig::poisonMask);
    f.Add("enemyRayCastMask", &LayerConfig::enemyRayCastMask);
  }
};

}  // namespace game

#pragma once
// Reads the screen of a running mission into a ScreenView: the HUD's
// controls where they are drawn and what its labels say, and the enemies
// the main camera shows. An enemy counts as in sight when one of its hit
// zones (the chest first, then the head, then the rest) is in front of the
// camera, on the screen, and a ray from the camera reaches it before any
// scenery; only where it is is read, never its state.

#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/Object.h"
#include "game/bot/ScreenView.h"

namespace engine {
class Camera;
class Transform;
class World;
}  // namespace engine

namespace game {
class BodyPartControl;
class EnemyBase;
}  // namespace game

namespace game::bot {

// Whether a look from `from` reaches the point `to` of `body` (an object and
// its children): nothing lies between but the body itself. Scenery, props
// and other bodies hide it; the player's own colliders, the enemies' sensors
// and trigger volumes do not.
bool InLineOfSight(engine::World& world, glm::vec3 from, glm::vec3 to,
                   const engine::Transform& body);

class HudScreenReader {
 public:
  // Fills `view` (its vectors keep their room from frame to frame).
  void Read(engine::World& world, ScreenView& view);

 private:
  struct Body {
    engine::Handle<EnemyBase> enemy;
    std::vector<engine::Handle<BodyPartControl>> parts;  // in the order they are tried
  };
  void ReadHud(engine::World& world, ScreenView& view);
  void ReadEnemies(engine::World& world, const engine::Camera& camera, ScreenView& view);
  Body& BodyOf(EnemyBase& enemy);
  // Adds `point` of `body` to the enemies in sight when it is on screen and
  // nothing hides it; whether it did.
  bool See(engine::World& world, const engine::Camera& camera, glm::vec3 eye, glm::vec3 point,
           const engine::Transform& body, ScreenView& view) const;

  std::vector<Body> bodies_;
  std::vector<BodyPartControl*> parts_;
};

}  // namespace game::bot

#pragma once
// What every enemy kind tells the rest of the mission: badges, sounds, the
// bus's kill messages, and the report of its death to the level controller
// (which ends a group when the last enemy of it dies).

#include <glm/vec3.hpp>

#include <functional>
#include <string_view>

#include "game/core/GameEnums.h"
#include "game/core/Message.h"

namespace engine {
class World;
}

namespace game {

class EnemyBase;
class LevelControl;

// The player's weapon kind now (SMG without a player).
WeaponType PlayerWeapon(engine::World& world);
void ShowBadge(engine::World& world, BadgeType type);
// A sound effect by name at volume 1.
void PlayEnemySfx(engine::World& world, std::string_view name);
// Sends `kind` with [enemy, the player's weapon kind].
void SendEnemyMessage(engine::World& world, VellMessageType kind, EnemyType enemy);
// The unit vector along v; zero for a vector shorter than 0.00001.
glm::vec3 NormalisedOrZero(const glm::vec3& v);

// The mission's level controller (the game manager's), or null.
LevelControl* MissionLevel(engine::World& world);

// How the level slows down when a death leaves it without enemies.
struct LastKillSlowMotion {
  float targetScale = 0.5f;
  float duration = 0.2f;
  float hold = 0.5f;
};

// Tells the level of a death, in the order it expects: the enemy leaves the
// list, the player may move on to his next cover, one of the three death
// sounds plays; when no enemy is left, the slow motion runs, `lastOfMission`
// runs if this was the last group of the last wave, and the next group (or
// wave, or the win) is released.
void ReportEnemyDeath(EnemyBase& enemy, LevelControl* level, const LastKillSlowMotion& slowMotion,
                      const std::function<void()>& lastOfMission);

}  // namespace game

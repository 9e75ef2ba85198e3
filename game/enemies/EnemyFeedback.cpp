/*
 * Looks up the mission's services through the world on each call, so a service that is absent
 * means a skipped effect or a fallback value. ReportEnemyDeath builds on these helpers: it removes
 * the enemy from the level first and reads the count afterwards, so a count of 0 means this death
 * emptied the group.
 */
#include "game/enemies/EnemyFeedback.h"

#include <glm/geometric.hpp>

#include <string>

#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/core/MessageManager.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/TimeController.h"

namespace game {

WeaponType PlayerWeapon(engine::World& world) {
  const IFightPlayer* player = FightLinks::Of(world).player.Get();
  return player ? player->CurrentWeaponType() : WeaponType::SMG;
}

void ShowBadge(engine::World& world, BadgeType type) {
  if (IFightHud* hud = FightLinks::Of(world).hud.Get()) hud->ShowBadge(type);
}

void PlayEnemySfx(engine::World& world, std::string_view name) {
  if (IAudioPlayer* audio = MissionLinks::Of(world).audio.Get()) audio->PlaySfx(name, 1.0f);
}

void SendEnemyMessage(engine::World& world, VellMessageType kind, EnemyType enemy) {
  if (MessageManager* bus = RegisteredIn<MessageManager>(&world))
    bus->SendMessage(Message(kind, MessageData{enemy, PlayerWeapon(world)}));
}

glm::vec3 NormalisedOrZero(const glm::vec3& v) {
  // Normalising divides by the length, so a zero vector would give NaN; a zero result instead
  // means no push in any direction.
  return glm::length(v) < 0.00001f ? glm::vec3(0.0f) : glm::normalize(v);
}

LevelControl* MissionLevel(engine::World& world) {
  const GameManager* manager = RegisteredIn<GameManager>(&world);
  return manager ? manager->levelControl.Get() : nullptr;
}

void ReportEnemyDeath(EnemyBase& enemy, LevelControl* level, const LastKillSlowMotion& slowMotion,
                      const std::function<void()>& lastOfMission) {
  engine::World& world = enemy.GetWorld();
  if (level) {
    level->RemoveEnemy(enemy);
    level->ChangePlayerCoverPoint();
  }
  PlayEnemySfx(
      world, std::string(GameConstain::ENEMY_DEAD) + std::to_string(world.GetRandom().Range(1, 4)));
  // Without a level the death ends with its sound: no slow motion, no callback.
  if (!level || level->GetEnemyCount() != 0) return;
  if (TimeController* time = RegisteredIn<TimeController>(&world))
    time->DoSlowMotion(slowMotion.targetScale, slowMotion.duration, slowMotion.hold, true);
  // Asked before the next group is released, since that call may move the level on to another
  // wave.
  if (level->IsLastWave() && lastOfMission) lastOfMission();
  level->ActiveNextEnemiesWave();
}

}  // namespace game

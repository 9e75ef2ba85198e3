/*
 * Answers a hit with a flinch animation and a randomly picked sound, holding back both while a
 * flinch is playing.
 */
#include "game/enemies/HitReaction.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/mission/MissionInterfaces.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {

void PlayHitReaction(EnemyBase& enemy, CharactorAnimatorController* animator,
                     std::int32_t hitType) {
  // Without an animator no flinch can be seen to be playing, so each hit goes on to the sound.
  if (animator && animator->IsInState(kHitReactionState, kHitReactionLayer)) return;
  if (animator) animator->GetHit(hitType);
  if (enemy.sfxHitBodys.empty()) return;
  engine::World& world = enemy.GetWorld();
  // The empty list has already returned, so there is at least one sound to pick.
  const int pick = world.GetRandom().Range(0, static_cast<int>(enemy.sfxHitBodys.size()));
  PlayEnemySfx(world, enemy.sfxHitBodys[static_cast<std::size_t>(pick)]);
}

}  // namespace game

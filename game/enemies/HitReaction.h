#pragma once
// A character enemy's flinch when a bullet lands: the hit animation (1 on
// the head, 0 elsewhere) and one of its hit sounds, unless the flinch is
// already playing.

#include <cstdint>
#include <string_view>

namespace game {

class CharactorAnimatorController;
class EnemyBase;

// The layer and state of the hit animation, which is not restarted while it plays.
inline constexpr std::int32_t kHitReactionLayer = 5;
inline constexpr std::string_view kHitReactionState = "GetHit";

void PlayHitReaction(EnemyBase& enemy, CharactorAnimatorController* animator, std::int32_t hitType);

}  // namespace game

#pragma once
// What every enemy with a soldier's body does when hit and when it falls:
// soldiers, officers, flamethrower troops and the training targets share it.
//
//   PlayHitReaction: the "GetHit" animation (layer 5) with the hit type, and
//   one of the enemy's hit sounds; not restarted while it plays, so rapid
//   hits do not stutter.
//   FallAndReport: frees the enemy's point, marks it dead, turns the body
//   into a ragdoll along `impulse`, reports the death to the level (the kill
//   camera on the last enemy of the mission) and sends the kill message.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

namespace game {

class CharactorAnimatorController;
class EnemyBase;
class EnemyPoint;
class LevelControl;

// The animation layer and state of the hit reaction.
inline constexpr std::int32_t kHitReactionLayer = 5;
inline constexpr std::string_view kHitReactionState = "GetHit";
// Seconds the camera takes to ease over to the kill camera.
inline constexpr float kKillCameraBlend = 0.25f;

void PlayHitReaction(EnemyBase& enemy, CharactorAnimatorController* body, std::int32_t hitType);

void FallAndReport(EnemyBase& enemy, EnemyPoint* point, CharactorAnimatorController* body,
                   LevelControl* level, const glm::vec3& impulse);

}  // namespace game

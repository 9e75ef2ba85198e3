#pragma once
// The last kill of a mission: the camera eases over to the kill camera,
// standing at the enemy point's kill-camera point (or at the enemy), and
// looks at the enemy's first body part; a raised sniper scope comes down.

#include "engine/core/Transform.h"

namespace engine {
class World;
}

namespace game {

class CharactorAnimatorController;
class EnemyPoint;

void ShowKillCamera(engine::World& world, engine::Transform& enemy, const EnemyPoint* point,
                    const CharactorAnimatorController* body, float blendSeconds);

}  // namespace game

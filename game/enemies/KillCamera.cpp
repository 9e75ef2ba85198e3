/*
 * Moves the fight's camera to the kill view, choosing where it stands and what it looks at from
 * whatever the enemy and his point provide, and then puts away the sniper scope. Without a camera
 * nothing happens, and the scope is left alone too.
 */
#include "game/enemies/KillCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/mission/FightLinks.h"
#include "game/mission/Points.h"
#include "game/player/BodyPartControl.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {

void ShowKillCamera(engine::World& world, engine::Transform& enemy, const EnemyPoint* point,
                    const CharactorAnimatorController* body, float blendSeconds) {
  FightLinks& fight = FightLinks::Of(world);
  IAimCamera* camera = fight.camera.Get();
  if (!camera) return;
  // Set ahead of ChangeCamera, so the blend is in place when the switch is made.
  camera->SetBlend(engine::BlendStyle::EaseIn, blendSeconds);
  engine::GameObject* stand = point ? point->killCamPoint.Get() : nullptr;
  camera->ChangeCamera(CameraType::KillEnemy, stand ? stand->GetTransform() : enemy);
  // The enemy's own transform stays the target if the body has no parts or its first handle is
  // empty.
  engine::Transform* lookAt = &enemy;
  if (body && !body->bodyPartControls.empty())
    if (BodyPartControl* first = body->bodyPartControls.front().Get())
      lookAt = &first->GetTransform();
  camera->SetLookAt(lookAt);
  const IFightPlayer* player = fight.player.Get();
  if (player && player->CurrentWeaponType() == WeaponType::Sniper) {
    if (IScopeCamera* scope = fight.scope.Get()) scope->OnDeActive();
    camera->SetActiveLensRenderCamera(false);
  }
}

}  // namespace game

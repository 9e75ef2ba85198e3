/*
 * Makes ten component types from the player, weapon and enemy code known to the engine's component
 * registry, with one Register call per type.
 */
#include "game/player/RegisterBodyComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/enemies/EnemyHealth.h"
#include "game/enemies/EnemySensor.h"
#include "game/enemies/TrainingTarget.h"
#include "game/player/BodyPartControl.h"
#include "game/player/CharactorAnimatorController.h"
#include "game/player/Flash.h"
#include "game/player/FootStepAudio.h"
#include "game/weapons/BulletHitEffect.h"
#include "game/weapons/Explosion.h"
#include "game/weapons/Grenade.h"

namespace game {

void RegisterBodyComponents() {
  // Taken by reference, so the entries go into the shared registry and not into a local copy. A
  // new body component needs its own line here.
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<BodyPartControl>();
  r.Register<CharactorAnimatorController>();
  r.Register<FootStepAudio>();
  r.Register<Flash>();
  r.Register<Explosion>();
  r.Register<BulletHitEffect>();
  r.Register<Grenade>();
  r.Register<EnemySensor>();
  r.Register<TrainingTarget>();
  r.Register<EnemyHealth>();
}

}  // namespace game

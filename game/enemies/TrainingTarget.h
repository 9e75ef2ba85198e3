#pragma once
// The training target: a soldier's figure that stands at its enemy point,
// takes hits like a soldier and dies like one, but never moves or shoots.
// Until the real troops exist every enemy kind of a mission spawns one, so a
// mission can be played through: each kill tells the level controller, sends
// the kill messages and shows the badges exactly as a soldier's would.
//
// The figure (content/Enemy/TrainingTarget.json) has a body part on each
// bone on the "Enemy" layer, a sensor on "EnemySensor" for explosions and
// poison, an EnemyHealth, and optionally a health bar on a child.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/enemies/EnemyHealth.h"
#include "game/mission/FightLinks.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {

class TrainingTarget : public EnemyBase {
  ENGINE_COMPONENT(TrainingTarget)

  engine::Handle<CharactorAnimatorController> animatorController;
  // The level told of the death; the game manager's when empty.
  engine::Handle<LevelControl> levelControl;
  engine::Handle<EnemyPoint> patrolPoint;  // where it stands

  template <typename F>
  static void Describe(F& f) {
    EnemyBase::Describe(f);
    f.Add("animatorController", &TrainingTarget::animatorController);
  }

  // Stands on the point, in its cover pose, and holds it.
  void StartWave(EnemyPoint* targetPoint) override;
  // Falls as a ragdoll and reports to the level: RemoveEnemy,
  // ChangePlayerCoverPoint, and ActiveNextEnemiesWave once none is left
  // (after a short slow motion); then the kill message.
  void Dead(const glm::vec3& direction) override;
  void GetHit(std::int32_t hitType) override;

 private:
  LevelControl* Level() const;
};

}  // namespace game

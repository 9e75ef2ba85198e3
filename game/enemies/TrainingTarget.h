#pragma once
// The training target: a soldier's figure that stands at its enemy point,
// takes hits like a soldier and dies like one, but never moves or shoots.
// Until the real troops exist every enemy kind of a mission spawns one, so a
// mission can be played through: each kill tells the level controller, sends
// the kill messages and shows the badges exactly as a soldier's would.
//
// The figure (content/Enemy/TrainingTarget.json) has a body part on each
// bone on the "Enemy" layer, a sensor on "EnemySensor" for explosions and
// poison, a TrainingTargetHealth, and optionally a health bar on a child.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/enemies/BaseHealth.h"
#include "game/mission/FightLinks.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {

class TrainingTarget;

// The training target's health: a soldier's damage intake without the
// soldier's state machine around it.
class TrainingTargetHealth : public BaseHealth {
  ENGINE_COMPONENT(TrainingTargetHealth)

  // Seconds from death until the figure's object is switched off.
  static constexpr float kRemovalDelay = 5.0f;
  // A bullet's death impulse: its direction at this speed.
  static constexpr float kBulletImpulse = 10.0f;

  engine::Handle<TrainingTarget> enemyController;

  template <typename F>
  static void Describe(F& f) {
    BaseHealth::Describe(f);
    f.Add("enemyController", &TrainingTargetHealth::enemyController);
  }

  // Loses `damage`; with isGetHit the hit reaction plays (1 on the head);
  // the health bar shows the hit. At 0: death along the bullet, the
  // Eliminated badge and, for a head shot, the head-shot count, sound, badge
  // and message.
  using BaseHealth::TakeDamageBullet;
  void TakeDamageBullet(BodyPartControl* bodyPart, const glm::vec3& direction, std::int32_t damage,
                        bool isGetHit) override;
  // As a bullet without hit reaction or head shot; death along `direction`
  // at `force`.
  void TakeDamageExplosion(const glm::vec3& direction, std::int32_t damage, float force) override;
  // As an explosion, and the body collapses where it stands.
  void TakeDamagePoison(std::int32_t damage) override;

  // The health bar on a child, or null.
  IHealthBarView* HealthBar() const;

 protected:
  void OnCreate() override;

 private:
  // Shows the hit on the health bar, switching the bar on if it was off.
  void ShowHit(std::int32_t damage, bool isHeadShot);
  // The shared part of the explosion and poison intakes; false when the hit
  // was ignored.
  bool Hit(std::int32_t damage, std::string_view part, bool isHeadShot);
  void Die(const glm::vec3& impulse);
  engine::Routine RemoveLater();
  engine::Handle<engine::Component> healthBar_;
};

class TrainingTarget : public EnemyBase {
  ENGINE_COMPONENT(TrainingTarget)

  // The layer and state of the hit reaction, which is not restarted while it plays.
  static constexpr std::int32_t kHitLayer = 5;
  static constexpr std::string_view kHitState = "GetHit";

  engine::Handle<TrainingTargetHealth> enemyHealth;
  engine::Handle<CharactorAnimatorController> animatorController;
  std::vector<std::string> sfxHitBodys;  // hit-reaction sounds
  // The level told of the death; the game manager's when empty.
  engine::Handle<LevelControl> levelControl;
  engine::Handle<EnemyPoint> patrolPoint;  // where it stands

  template <typename F>
  static void Describe(F& f) {
    EnemyBase::Describe(f);
    f.Add("enemyHealth", &TrainingTarget::enemyHealth);
    f.Add("animatorController", &TrainingTarget::animatorController);
    f.Add("sfxHitBodys", &TrainingTarget::sfxHitBodys);
  }

  // Keeps the id and the flag and fills the health from maxHP.
  void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
            WeaponType weaponType, std::int32_t damage, float fireRate) override;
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

#pragma once
// The health of an enemy that has a body: soldiers, officers, flamethrower
// troops (and, through TankHealth, tanks). Bullets reach it through the body
// parts (which have already applied the head-shot rule), explosions and poison
// through the enemy's sensor. The last hit kills: the enemy dies along the hit
// (EnemyBase::Dead), the badges show, a head shot is counted, sounded and
// announced, and five seconds later the enemy's object is switched off.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/enemies/BaseHealth.h"
#include "game/ui/HealthBar.h"

namespace game {

class EnemyBase;
class IHealthBarView;

class EnemyHealth : public BaseHealth {
  ENGINE_COMPONENT(EnemyHealth)

  // Seconds from death until the enemy's object is switched off.
  static constexpr float kRemovalDelay = 5.0f;
  // A bullet's death impulse: its direction at this speed.
  static constexpr float kBulletImpulse = 10.0f;

  engine::Handle<EnemyBase> enemyController;
  // The floating health bar; when empty, the first bar view among the children.
  engine::Handle<HealthBar> healthBar;

  template <typename F>
  static void Describe(F& f) {
    BaseHealth::Describe(f);
    f.Add("enemyController", &EnemyHealth::enemyController);
    f.Add("healthBar", &EnemyHealth::healthBar);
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

  IHealthBarView* HealthBarView() const;

 protected:
  void OnCreate() override;

  // Takes the hit off the health and shows it on the bar; false (and nothing
  // done) once dead.
  bool Hit(std::int32_t damage, std::string_view part, bool isHeadShot);
  // Shows the hit on the health bar, switching the bar on if it was off.
  void ShowHit(std::int32_t damage, bool isHeadShot);
  // Marks the death, tells the enemy (impulse for its ragdoll) and starts the
  // removal routine.
  void Die(const glm::vec3& impulse);

 private:
  engine::Routine RemoveLater();
  engine::Handle<engine::Component> barView_;  // the bar the hits show on
};

}  // namespace game

#pragma once
// The training dummy: a wooden board with a soldier painted on it, on a
// hinge. It lies flat until its wave starts, flips up to face the player,
// takes hits (twice on the painted head) and falls back flat when its health
// runs out. It never moves or shoots, and it sends no messages and shows no
// badges: the training mission counts it only to release the next group.
//
// The board (content/Enemy/Dummy.json) carries an EnemyDummyBodyPart on each
// hit zone and an EnemyDummySensor for explosions and poison.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "game/mission/MissionInterfaces.h"
#include "game/props/PropActions.h"
#include "game/ui/HealthBar.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

class LevelControl;

class EnemyDummyController : public EnemyBase {
  ENGINE_COMPONENT(EnemyDummyController)

  // Seconds the board takes to flip up, and to fall.
  static constexpr float kRaiseTime = 0.5f;
  static constexpr float kFallTime = 0.35f;
  // Seconds from the last dummy's fall to the next group.
  static constexpr float kNextGroupDelay = 0.5f;
  // Seconds from the fall until the dummy is switched off.
  static constexpr float kRemovalDelay = 5.0f;
  // The board's pitch when it stands (it lies flat at 0).
  static constexpr float kStandingPitch = 90.0f;

  engine::Handle<engine::GameObject> goModel;  // the board's hinge
  engine::Handle<HealthBar> healthBar;
  std::int32_t health = 0;
  std::int32_t totalHealth = 0;
  bool isDead = false;
  std::vector<PropAction> OnDead;
  // The objects of the hit zones and the sensor: their colliders are off
  // while the board lies flat and once it fell.
  std::vector<engine::Handle<engine::GameObject>> colliders;
  // The level told of the fall; the game manager's when empty.
  engine::Handle<LevelControl> levelControl;

  template <typename F>
  static void Describe(F& f) {
    EnemyBase::Describe(f);
    f.Add("goModel", &EnemyDummyController::goModel);
    f.Add("healthBar", &EnemyDummyController::healthBar);
    f.Add("totalHealth", &EnemyDummyController::totalHealth);
    f.Add("OnDead", &EnemyDummyController::OnDead);
    f.Add("colliders", &EnemyDummyController::colliders);
  }

  void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
            WeaponType weaponType, std::int32_t damage, float fireRate) override;
  // Flips the board up; its hit zones come on once it stands. A dummy has
  // no point to go to: it stands where it was placed.
  void StartWave(EnemyPoint* targetPoint) override;

  // A bullet on one of the board's zones (the head rule already applied).
  void TakeDamageBullet(BoneType boneType, std::int32_t damage);
  // An explosion or a poison cloud.
  void TakeDamage(std::int32_t damage);

 protected:
  void OnCreate() override;

 private:
  void Hurt(std::int32_t damage, std::string_view part);
  void SetCollidersEnabled(bool enabled);
  void Fall();
  LevelControl* Level() const;
  engine::Routine NextGroupLater(engine::Handle<LevelControl> level);
  engine::Routine RemoveLater();
};

// A hit zone of the dummy's board. The sniper's bullet camera may follow the
// last shot of the training onto it, as onto a soldier.
class EnemyDummyBodyPart : public engine::Component,
                           public ITakeDameBullet,
                           public IBulletCameraTarget {
  ENGINE_COMPONENT(EnemyDummyBodyPart)

  BoneType boneType = BoneType::Spine;
  engine::Handle<EnemyDummyController> enemyDummyController;

  template <typename F>
  static void Describe(F& f) {
    f.Add("boneType", &EnemyDummyBodyPart::boneType);
    f.Add("enemyDummyController", &EnemyDummyBodyPart::enemyDummyController);
  }

  // Twice the damage on the head, at most maxDamage; stops the bullet; a
  // splinter of metal sparks where the bullet went in.
  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;

  std::int32_t GetDame(std::int32_t damage, std::int32_t maxDamage) const override;
  bool IsDead() const override;
  std::int32_t CurrentHealth() const override;
  void FreezeAnimation() override {}  // a board has no animation to hold
  void TakeTrackedBullet(const glm::vec3& direction, std::int32_t damage) override;
};

// The board's larger collider, found by explosions and poison clouds.
class EnemyDummySensor : public engine::Component,
                         public ITakeDameExplosion,
                         public ITakeDamePoison {
  ENGINE_COMPONENT(EnemyDummySensor)

  engine::Handle<EnemyDummyController> enemyDummyController;

  template <typename F>
  static void Describe(F& f) {
    f.Add("enemyDummyController", &EnemyDummySensor::enemyDummyController);
  }

  void TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) override;
  void TakeDamagePoison(std::int32_t damage) override;
};

}  // namespace game

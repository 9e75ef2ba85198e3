#pragma once
// A hit zone of a character: a bone with a kinematic rigid body and a
// collider on the "Enemy" layer that follows the animation while its
// character lives, and turns into a loose ragdoll piece when it dies.
//
// Bullets become health damage here with the head-shot rule: twice the
// bullet's damage on the head, at most the weapon's cap, and nothing passes
// on to whatever lies behind. The sniper's bullet camera reads the same
// figure before the bullet flies (GetDame) and deals it when it arrives.

#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "game/core/GameEnums.h"
#include "game/enemies/BaseHealth.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

// The head-shot rule of every hit zone: twice the bullet's damage on the
// head, never more than the weapon's cap on this target.
std::int32_t HeadShotDamage(BoneType boneType, std::int32_t damage, std::int32_t maxDamage);

class BodyPartControl : public engine::Component,
                        public ITakeDameBullet,
                        public IBulletCameraTarget {
  ENGINE_COMPONENT(BodyPartControl)

  BoneType boneType = BoneType::Pelvis;
  engine::Handle<BaseHealth> health;  // its character's
  engine::Handle<engine::Rigidbody> rb;
  // The collider on this object, found when the part is created.
  engine::Handle<engine::Collider> collider;
  bool deactiveWhenDead = false;  // the collider goes off at death

  template <typename F>
  static void Describe(F& f) {
    f.Add("boneType", &BodyPartControl::boneType);
    f.Add("health", &BodyPartControl::health);
    f.Add("rb", &BodyPartControl::rb);
    f.Add("deactiveWhenDead", &BodyPartControl::deactiveWhenDead);
  }

  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;

  // IBulletCameraTarget
  std::int32_t GetDame(std::int32_t damage, std::int32_t maxDamage) const override;
  bool IsDead() const override;
  std::int32_t CurrentHealth() const override;
  void FreezeAnimation() override;
  void TakeTrackedBullet(const glm::vec3& direction, std::int32_t damage) override;

  // The character died: the collider goes off at once when deactiveWhenDead;
  // one frame later the body stops being kinematic and, on the spine and the
  // head, takes `direction` as an instant change of velocity (the rest of the
  // body only follows them).
  void OnDead(const glm::vec3& direction);

 protected:
  void OnCreate() override;

 private:
  engine::Routine LetGo(glm::vec3 direction);
};

}  // namespace game

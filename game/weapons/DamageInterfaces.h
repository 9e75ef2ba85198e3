#pragma once
// The three ways anything hittable receives harm. A receiver is a component
// that also derives from one or more of these; attackers find it on the
// collider's object with GetComponent<ITakeDameBullet>() and so on.

#include <glm/vec3.hpp>

#include <cstdint>

namespace game {

// Hit scans of the player's weapons (and the tracked sniper bullet).
class ITakeDameBullet {
 public:
  virtual ~ITakeDameBullet() = default;
  // location and normal: the hit point and the surface normal there;
  // direction: the bullet's. damage is what the bullet carries, maxDamage its
  // cap on this receiver. damageRemain is set to what the bullet still carries
  // past this receiver (0 stops it).
  virtual void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                                const glm::vec3& direction, std::int32_t damage,
                                std::int32_t maxDamage, std::int32_t& damageRemain) = 0;
};

// Explosion effects: flat damage to every receiver in range.
class ITakeDameExplosion {
 public:
  virtual ~ITakeDameExplosion() = default;
  virtual void TakeDamageExplosion(const glm::vec3& location, std::int32_t damage, float force) = 0;
};

// Poison clouds: one tick of damage.
class ITakeDamePoison {
 public:
  virtual ~ITakeDamePoison() = default;
  virtual void TakeDamagePoison(std::int32_t damage) = 0;
};

// A character's body part as the sniper's bullet camera sees it
// (BodyPartControl): the last enemy's kill is decided before the bullet
// flies, and dealt when it arrives.
class IBulletCameraTarget {
 public:
  virtual ~IBulletCameraTarget() = default;
  // What a bullet of `damage` would deal here (the head-shot rule), unapplied.
  virtual std::int32_t GetDame(std::int32_t damage, std::int32_t maxDamage) const = 0;
  virtual bool IsDead() const = 0;                 // its character's health
  virtual std::int32_t CurrentHealth() const = 0;  // its character's health points
  virtual void FreezeAnimation() = 0;              // its character's animation speed to 0
  // The tracked bullet arrived: its character's health takes the hit on
  // this part, as a bullet along `direction`.
  virtual void TakeTrackedBullet(const glm::vec3& direction, std::int32_t damage) = 0;
};

}  // namespace game

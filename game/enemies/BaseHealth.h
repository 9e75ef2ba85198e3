#pragma once
// The base of every health component: enemies, tanks, cars, the training
// target and the player. It holds the health points and the death flag; each
// kind overrides the intakes it has (a body part calls the first, an
// explosion's receiver the fourth, a poison cloud's the fifth). The base
// intakes do nothing, so a kind that cannot be poisoned simply ignores it.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class BodyPartControl;

class BaseHealth : public engine::Component {
 public:
  static constexpr std::string_view StaticTypeName() { return "BaseHealth"; }

  bool isDead = false;
  std::int32_t health = 0;
  std::int32_t totalHealth = 0;  // the maximum, what a full health bar shows

  // Full health and alive again.
  void InitHP(std::int32_t maxHP) {
    health = maxHP;
    totalHealth = maxHP;
    isDead = false;
  }
  // The share of health left, 0 to 1 (0 without a maximum).
  float HealthFraction() const {
    return totalHealth > 0 ? static_cast<float>(health) / static_cast<float>(totalHealth) : 0.0f;
  }

  // A bullet on one of the character's body parts; the part has already
  // applied the head-shot rule. isGetHit asks for the hit reaction.
  virtual void TakeDamageBullet([[maybe_unused]] BodyPartControl* bodyPart,
                                [[maybe_unused]] const glm::vec3& direction,
                                [[maybe_unused]] std::int32_t damage,
                                [[maybe_unused]] bool isGetHit) {}
  // A bullet with no body part (vehicles, the player).
  virtual void TakeDamageBullet([[maybe_unused]] std::int32_t damage) {}
  virtual void TakeDamageFlameThrower([[maybe_unused]] std::int32_t damage) {}
  // direction: from the explosion towards the body, for the death impulse.
  virtual void TakeDamageExplosion([[maybe_unused]] const glm::vec3& direction,
                                   [[maybe_unused]] std::int32_t damage,
                                   [[maybe_unused]] float force) {}
  virtual void TakeDamagePoison([[maybe_unused]] std::int32_t damage) {}

  template <typename F>
  static void Describe(F& f) {
    f.Add("health", &BaseHealth::health);
    f.Add("totalHealth", &BaseHealth::totalHealth);
  }

 protected:
  // Takes `damage` off the health, never below 0, and records the hit in the
  // trace. Returns the damage as dealt. Every intake of a kind starts here.
  std::int32_t LoseHealth(std::int32_t damage, std::string_view part);
};

}  // namespace game

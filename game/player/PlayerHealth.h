#pragma once
// The player's health, healing, revival, and the protection that makes
// leaning out safe for a moment: after leaning out, and after each hit,
// enemy soldiers cannot hurt him for `safeTime` seconds (the HUD's alarm bar
// fills meanwhile).

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class PlayerHealth : public engine::Component {
  ENGINE_COMPONENT(PlayerHealth)

  static constexpr std::int32_t kHealAmount = 100;
  static constexpr std::int32_t kReviveHealth = 100;

  bool isDead = false;
  std::int32_t health = 0;
  bool canTakeDame = false;  // enemy hits may hurt now
  std::int32_t maxHealth = 0;
  float safeTime = 0.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("health", &PlayerHealth::health);
    f.Add("maxHealth", &PlayerHealth::maxHealth);
    f.Add("safeTime", &PlayerHealth::safeTime);
  }

  void InitHP(std::int32_t maxHP, float protection);
  // An enemy soldier's hit: the hit reaction, and another safeTime of protection.
  void TakeDamageBullet(std::int32_t damage);
  void TakeDamageFlameThrower(std::int32_t damage);
  void TakeDamageTank(std::int32_t damage);
  void Heal();
  void Revive();
  // Safe now; hittable once the alarm has filled, if still exposed.
  void DelayCanTakeDame();
  void CanTakeDame(bool value);
  // The alarm filled: hittable when shooting or on the machine gun.
  void CanTakeDame();
  float GetRateHealth() const;

 private:
  // Every kind of hit; only an enemy soldier's plays the hit reaction,
  // restarts the protection and is logged. Nothing once dead.
  void Hurt(std::int32_t damage, bool isSoldierHit);
  void LogDamaged();
};

}  // namespace game

#pragma once
// Things a shot knocks off or breaks: a helmet on an enemy's head, a crate
// holding a key (given once per mission level and crate, for good), and a
// balloon.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/props/PropActions.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

// A helmet on its wearer's head, kinematic until knocked off. A sniper
// bullet goes through it on to the head; any other bullet stops at it.
class Hat : public engine::Component, public ITakeDameBullet, public IPropCall {
  ENGINE_COMPONENT(Hat)

  static constexpr float kShotForce = 100.0f;  // along the bullet
  static constexpr float kDropForce = 1.0f;    // upward, when its wearer dies

  engine::Handle<engine::Rigidbody> rb;

  template <typename F>
  static void Describe(F& f) {
    f.Add("rb", &Hat::rb);
  }

  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;
  // Falls off, unless already off.
  void Drop();
  bool Call(std::string_view name) override;

  // Still on its wearer.
  bool IsAttached() const { return GetGameObject().GetParent() != nullptr; }

 protected:
  // Worn, it rides on the head: its body follows the head until knocked off.
  void OnCreate() override;

 private:
  void Detach();
};

// The crate's memory of its key: "Key_Crate_<level>_<id>" is 1 once taken.
class KeyCrateControl : public engine::Component {
  ENGINE_COMPONENT(KeyCrateControl)

  std::int32_t id = 0;  // unique among a mission's crates

  template <typename F>
  static void Describe(F& f) {
    f.Add("id", &KeyCrateControl::id);
  }

  // "Key_Crate_{level}_{id}".
  static std::string PrefKey(std::int32_t level, std::int32_t id);
  // Remembers the key as taken, adds one to the player's keys and shows a
  // key flying to them (through PropLinks, when a screen is plugged in).
  void TakeKey();

 protected:
  // A crate whose key was taken on an earlier run of the mission is not there.
  void OnStart() override;

 private:
  std::int32_t Level() const;
};

class KeyCrate : public engine::Component,
                 public ITakeDameBullet,
                 public IPropCall,
                 public engine::PhysicsEvents {
  ENGINE_COMPONENT(KeyCrate)

  static constexpr float kPieceForce = 5.0f;

  engine::Handle<KeyCrateControl> keyCrateControl;
  engine::Handle<engine::GameObject> goBreakFx;
  engine::Handle<engine::GameObject> goCrate;  // the whole model, hidden on breaking
  std::vector<engine::Handle<engine::Rigidbody>> cratePartRbs;  // pieces, hidden until then
  engine::Handle<engine::GameObject> collider;                  // its colliders are switched off
  engine::Handle<engine::Rigidbody> rb;
  std::vector<PropAction> onBreak;
  bool isBreak = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("keyCrateControl", &KeyCrate::keyCrateControl);
    f.Add("goBreakFx", &KeyCrate::goBreakFx);
    f.Add("goCrate", &KeyCrate::goCrate);
    f.Add("cratePartRbs", &KeyCrate::cratePartRbs);
    f.Add("collider", &KeyCrate::collider);
    f.Add("rb", &KeyCrate::rb);
    f.Add("onBreak", &KeyCrate::onBreak);
    f.Add("isBreak", &KeyCrate::isBreak);
  }

  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;
  // Once: the key is taken and the crate flies apart.
  void Break();
  // Lets it fall, to break where it lands.
  void Drop();
  bool Call(std::string_view name) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  // It rests where it was placed until dropped: any collision breaks it.
  void OnCreate() override;
};

class Balloon : public engine::Component, public ITakeDameBullet, public IPropCall {
  ENGINE_COMPONENT(Balloon)

  static constexpr float kRise = 10.0f;
  static constexpr float kRiseTime = 3.0f;

  engine::Handle<engine::GameObject> goBreakFx;
  engine::Handle<engine::GameObject> goBalloon;
  engine::Handle<engine::GameObject> collider;  // its colliders are switched off
  std::vector<PropAction> onBreak;
  bool isBreak = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goBreakFx", &Balloon::goBreakFx);
    f.Add("goBalloon", &Balloon::goBalloon);
    f.Add("collider", &Balloon::collider);
    f.Add("onBreak", &Balloon::onBreak);
    f.Add("isBreak", &Balloon::isBreak);
  }

  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;
  void Break();
  // Rises 10 m on its own up axis over 3 s, then bursts; not once broken.
  void FlyUp();
  bool Call(std::string_view name) override;

 private:
  engine::Tween rise_;
};

}  // namespace game

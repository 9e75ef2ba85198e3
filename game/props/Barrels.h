#pragma once
// The three barrels a mission scatters about, and the poison cloud one of
// them lets out:
// - a fuel barrel blows up in a big explosion once its health is shot away;
// - a gas barrel is not hurt by bullets but leaks through each hole (at most
//   three jets of steam show), catches fire when nearly empty and then
//   explodes: one hole empties it in about 30 s, three in about 10 s;
// - a poison barrel leaks from at most three holes and, once shot through,
//   lets out a cloud that poisons every enemy in reach for a minute and
//   sags empty.

#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/props/PropActions.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

class FuelBarrel : public engine::Component, public ITakeDameBullet {
  ENGINE_COMPONENT(FuelBarrel)

  static constexpr float kPieceForce = 50.0f;

  bool isDestruction = false;
  engine::Handle<engine::GameObject> originBarrel;             // the intact model
  engine::Handle<engine::GameObject> destructionBarrel;        // the broken one, hidden until then
  std::vector<engine::Handle<engine::Rigidbody>> rigidbodies;  // its pieces
  float health = 50.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("isDestruction", &FuelBarrel::isDestruction);
    f.Add("originBarrel", &FuelBarrel::originBarrel);
    f.Add("destructionBarrel", &FuelBarrel::destructionBarrel);
    f.Add("rigidbodies", &FuelBarrel::rigidbodies);
    f.Add("health", &FuelBarrel::health);
  }

  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;
};

class GasBarrel : public engine::Component, public ITakeDameBullet {
  ENGINE_COMPONENT(GasBarrel)

  static constexpr int kMaxSteams = 3;
  static constexpr float kLeakInterval = 0.1f;
  static constexpr float kLeakPerHole = 0.1f;   // health lost per hole each interval
  static constexpr float kFlameHealth = 15.0f;  // the flame shows from here down

  bool isDestruction = false;
  float health = 30.0f;
  std::int32_t numberHit = 0;
  engine::Handle<engine::GameObject> goExplosive;  // an explosion effect, hidden until then
  engine::Handle<engine::GameObject> goFlameBurn;
  std::vector<PropAction> onDestruction;
  std::vector<engine::Handle<engine::GameObject>> pressurisedSteams;  // the jets spawned

  template <typename F>
  static void Describe(F& f) {
    f.Add("isDestruction", &GasBarrel::isDestruction);
    f.Add("health", &GasBarrel::health);
    f.Add("numberHit", &GasBarrel::numberHit);
    f.Add("goExplosive", &GasBarrel::goExplosive);
    f.Add("goFlameBurn", &GasBarrel::goFlameBurn);
    f.Add("onDestruction", &GasBarrel::onDestruction);
  }

  // A new hole: the leak speeds up, and a jet shows while fewer than three do.
  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;
  void Destruction();

 private:
  engine::Routine Leak();
  bool leaking_ = false;
};

class PoisonBarrel : public engine::Component, public ITakeDameBullet {
  ENGINE_COMPONENT(PoisonBarrel)

  // Below this fullness no more leaks show.
  static constexpr float kLeakWeight = 20.0f;
  static constexpr float kEmptyTime = 10.0f;
  // The sagging barrel's height at empty, as a share of its full height.
  static constexpr float kEmptyHeight = 0.35f;

  float health = 50.0f;
  engine::Handle<engine::MeshRenderer> renderer;  // the barrel's shell, which sags
  std::int32_t maxHit = 3;                        // leak effects left
  bool isDestruction = false;
  float currentWeight = 100.0f;  // the shell's fullness, 0 to 100

  template <typename F>
  static void Describe(F& f) {
    f.Add("health", &PoisonBarrel::health);
    f.Add("renderer", &PoisonBarrel::renderer);
    f.Add("maxHit", &PoisonBarrel::maxHit);
    f.Add("isDestruction", &PoisonBarrel::isDestruction);
    f.Add("currentWeight", &PoisonBarrel::currentWeight);
  }

  void TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                        const glm::vec3& direction, std::int32_t damage, std::int32_t maxDamage,
                        std::int32_t& damageRemain) override;

 private:
  // The fullness applied to the shell: it shrinks in height from the ground up.
  void ApplyWeight();
  engine::Tween empty_;
};

// On the pooled poison cloud effect: waits, spreads to `rad` over 5 s and
// then poisons everything in reach once a second until its life is spent.
class PoisonCloud : public engine::Component {
  ENGINE_COMPONENT(PoisonCloud)

  static constexpr float kSpreadTime = 5.0f;
  static constexpr float kTick = 1.0f;
  // The cloud's particles stop this long before its life ends, and it lingers
  // as long after the last tick before going back to the pool.
  static constexpr float kFadeTime = 5.0f;

  std::int32_t damage = 100;
  float startDelay = 2.0f;
  float rad = 20.0f;
  float lifeTime = 60.0f;
  float duration = 1.0f;
  float currentLifeTime = 0.0f;
  float currentRad = 0.0f;
  engine::Handle<engine::ParticleSystem> particle;

  template <typename F>
  static void Describe(F& f) {
    f.Add("damage", &PoisonCloud::damage);
    f.Add("startDelay", &PoisonCloud::startDelay);
    f.Add("rad", &PoisonCloud::rad);
    f.Add("lifeTime", &PoisonCloud::lifeTime);
    f.Add("duration", &PoisonCloud::duration);
    f.Add("particle", &PoisonCloud::particle);
  }

  // Poisons every receiver within currentRad once; returns how many.
  int Tick();

 protected:
  void OnEnable() override;

 private:
  engine::Routine Run();
  engine::Tween spread_;
  std::vector<engine::Collider*> found_;
};

}  // namespace game

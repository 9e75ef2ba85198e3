#pragma once
// The visible side of the player's shots: the tracer of a bullet, the rocket,
// and the tracked sniper bullet of the last kill's bullet camera. All three
// are pooled and give themselves back.

#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/TrailRenderer.h"

namespace game {

class IBulletCameraTarget;

// A tracer. It never deals damage: the weapon's hit check does.
class Projectile : public engine::Component {
  ENGINE_COMPONENT(Projectile)

  // The trail shows for this long, then fades out for kTrailFade more before
  // the tracer goes back to its pool, whether or not it arrived.
  static constexpr float kTrailTime = 0.5f;
  static constexpr float kTrailFade = 0.1f;

  engine::Handle<engine::TrailRenderer> trail;
  float speed = 500.0f;  // metres per second
  glm::vec3 target{0.0f};
  bool isTarget = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("trail", &Projectile::trail);
    f.Add("speed", &Projectile::speed);
    f.Add("target", &Projectile::target);
    f.Add("isTarget", &Projectile::isTarget);
  }

  // Flies from initPos along direction.
  virtual void Init(const glm::vec3& initPos, const glm::vec3& direction);
  virtual void Init(const glm::vec3& initPos, const glm::vec3& direction, float newSpeed);
  // Flies from initPos to targetPoint and stops there; its facing is kept.
  virtual void Init(const glm::vec3& initPos, const glm::vec3& targetPoint, bool targeted);

 protected:
  // A tracer spawned and never started still goes back on time.
  void OnEnable() override { returnClock_ = 0.0f; }
  void Update() override;
  void OnDisable() override { returnClock_ = -1.0f; }
  void SetTrail(bool on);
  // One step of `speed` towards the target, never past it.
  void MoveTowardsTarget(float deltaTime);

 private:
  // Seconds since Init; negative while no return is due.
  float returnClock_ = -1.0f;
};

// The rocket: flies to the aim point, turning towards it, and explodes there.
class RocketProjectile : public Projectile {
  ENGINE_COMPONENT(RocketProjectile)

  static constexpr float kArrived = 0.00001f;

  float rotationSpeed = 50.0f;  // degrees per second

  template <typename F>
  static void Describe(F& f) {
    Projectile::Describe(f);
    f.Add("rotationSpeed", &RocketProjectile::rotationSpeed);
  }

  using Projectile::Init;
  // The launcher has placed the rocket: off to `targetPoint`.
  void Init(const glm::vec3& targetPoint);

 protected:
  void Update() override;
};

// The last enemy's bullet, followed by the bullet camera in slow motion. Its
// damage was decided when it was fired and is dealt on arrival.
class SniperProjectile : public Projectile {
  ENGINE_COMPONENT(SniperProjectile)

  static constexpr float kStartWait = 0.01f;
  // Game seconds of flight; the curve is read at 4 t, so 0 to 1 over it.
  static constexpr float kFlightTime = 0.25f;

  engine::Handle<engine::GameObject> bulletTrans;  // the spinning bullet model
  engine::Handle<engine::GameObject> camTarget;    // what the bullet camera follows
  engine::Curve animationCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  float rotationSpeed = 20.0f;  // degrees of spin per frame
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  std::int32_t damage = 0;

  template <typename F>
  static void Describe(F& f) {
    Projectile::Describe(f);
    f.Add("bulletTrans", &SniperProjectile::bulletTrans);
    f.Add("camTarget", &SniperProjectile::camTarget);
    f.Add("animationCurve", &SniperProjectile::animationCurve);
    f.Add("rotationSpeed", &SniperProjectile::rotationSpeed);
  }

  using Projectile::Init;
  void Init(IBulletCameraTarget& bodyPart, std::int32_t bulletDamage, const glm::vec3& initPos,
            const glm::vec3& targetPoint, const glm::vec3& hitNormal);
  // The body part it flies to; null once that part is gone.
  IBulletCameraTarget* BodyPart() const { return bodyPartOwner_.Get() ? bodyPart_ : nullptr; }

 protected:
  // Hides the mission camera's aim and the HUD's controls while it flies.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Arrive();

  IBulletCameraTarget* bodyPart_ = nullptr;
  engine::Handle<engine::Object> bodyPartOwner_;
  glm::vec3 start_{0.0f};
  float waited_ = 0.0f;
  float t_ = 0.0f;
  bool flying_ = false;  // the start wait is over
};

}  // namespace game

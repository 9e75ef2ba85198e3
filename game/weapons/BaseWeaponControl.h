#pragma once
// A weapon the player holds. The SMG is this class itself; the shotgun, the
// sniper rifle, the machine gun and the rocket launcher derive from it.
//
// A shot spends a round, draws its tracer and muzzle effects, kicks the
// camera and the soldier, and queues the bullet's hit check, which resolves
// what it struck a tenth of a second later. The queue is a fixed buffer
// drained in Update, so a fight's shots never touch the heap; the checks of a
// weapon put away (deactivated) are dropped with it.

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/core/GameEnums.h"
#include "game/core/GameTimeDelay.h"
#include "game/data/GameDataSave.h"

namespace game {

class IAimCamera;
class MagazinHandle;

class BaseWeaponControl : public engine::Component {
  ENGINE_COMPONENT(BaseWeaponControl)

  // Seconds between a shot and its hit check.
  static constexpr float kHitCheckDelay = 0.1f;
  static constexpr float kShotVolume = 0.5f;
  static constexpr float kCameraRayLength = 200.0f;
  static constexpr float kMuzzleScanLength = 100.0f;
  static constexpr float kMuzzleScanRadius = 0.1f;
  static constexpr int kHitBuffer = 5;
  // Hit checks that may wait at once: a few tenths of a second of the
  // fastest fire, all eight pellets of a shell several times over.
  static constexpr int kPendingChecks = 48;

  WeaponInGameData data;
  WeaponType type = WeaponType::SMG;
  engine::Handle<engine::GameObject> muzzleTrans;
  engine::Handle<engine::GameObject> leftHandIKTarget;
  engine::Handle<MagazinHandle> magazinHandle;
  float startTime = 0.5f;  // from leaning out to the first shot
  float spread = 0.1f;     // half-angle of the shot cone, degrees
  std::int32_t amountAmmo = 0;
  std::vector<std::string> audioClips;  // shot sounds, one at random per shot
  std::array<engine::RaycastHit, kHitBuffer> hitResults{};
  engine::Handle<engine::ParticleSystem> casingFx;

  template <typename F>
  static void Describe(F& f) {
    f.Add("data", &BaseWeaponControl::data);
    f.Add("type", &BaseWeaponControl::type);
    f.Add("muzzleTrans", &BaseWeaponControl::muzzleTrans);
    f.Add("leftHandIKTarget", &BaseWeaponControl::leftHandIKTarget);
    f.Add("magazinHandle", &BaseWeaponControl::magazinHandle);
    f.Add("startTime", &BaseWeaponControl::startTime);
    f.Add("spread", &BaseWeaponControl::spread);
    f.Add("amountAmmo", &BaseWeaponControl::amountAmmo);
    f.Add("audioClips", &BaseWeaponControl::audioClips);
    f.Add("casingFx", &BaseWeaponControl::casingFx);
  }

  // Fills the magazine and tells the HUD.
  virtual void ReloadAmmo();
  // Fires one shot; every kind reports true.
  virtual bool Shooting();
  virtual void DrawShoot(const glm::vec3& direction);
  virtual void PlayMuzzleEffect();
  // Seconds between two shots: 60 / fireRate.
  virtual float GetShootDelay() const;
  // Seconds from leaning out until the first shot.
  virtual float StartDelay() const { return startTime; }
  virtual void SetActiveScope(bool /*isActive*/) {}
  virtual bool IsActiveScope() const { return false; }

  // `forward` turned by up to `spread` degrees in a random direction; zero
  // when the result is degenerate.
  glm::vec3 GetRandomDirectionInCone(const glm::vec3& forward);

  // The muzzle's position, or the weapon's own without a muzzle.
  glm::vec3 MuzzlePosition() const;
  std::int32_t Damage() const { return data.specification.damage; }
  int PendingChecks() const { return static_cast<int>(pending_.size()); }

 protected:
  // One bullet's hit check, waiting kHitCheckDelay.
  struct HitCheck {
    GameTimeDelay delay;
    engine::RaycastHit defaultHit;  // the camera's aim hit when the shot fired
    glm::vec3 defaultOrigin{0.0f};  // the camera rig
    glm::vec3 defaultDirection{0.0f};
    glm::vec3 origin{0.0f};  // the muzzle, or the rig for the sniper
    glm::vec3 direction{0.0f};
    bool isIgnoreEnemy = false;
  };

  void OnCreate() override { pending_.reserve(kPendingChecks); }
  // The owned weapon of this kind and a full magazine.
  void OnStart() override;
  void Update() override;
  void OnDisable() override { pending_.clear(); }

  // Queues a check; the oldest is resolved at once when the queue is full.
  void QueueHitCheck(const HitCheck& check);
  // The SMG's and machine gun's check: the camera's ray first, else the
  // sphere swept from the muzzle.
  virtual void DelayCheckDame(const HitCheck& check);

  // Spends a round and tells the HUD.
  void SpendRound();
  void SendAmmoChange();
  void KickPlayer();
  // One bullet's kick: the haptic tap, the camera's SMG recoil, the soldier's recoil.
  void KickBullet(IAimCamera* camera);
  // Where the camera aims, or straight ahead of the weapon without a camera.
  glm::vec3 AimPoint(const IAimCamera* camera) const;
  // The flash of `flash` at the muzzle, and one case.
  void PlayMuzzleFlash(EffectType flash);
  void StartTracer(const glm::vec3& origin, const glm::vec3& direction);

 private:
  std::vector<HitCheck> pending_;
};

}  // namespace game

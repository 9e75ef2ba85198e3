/*
 * Lets weapon code run unchanged in a simulated world and leaves behind numbers a test can check.
 * FiringRange owns the world and the fakes and publishes the fakes through FightLinks, where game
 * code looks them up. A test places boxes, calls Sync, sets fields such as the camera's aim point,
 * fires, and then steps time with Frames or RunFor. Each step runs the world first and the HUD
 * alarm second. Afterwards the test reads the counters in the fakes and the hits stored in the
 * targets.
 */
#pragma once
// A small firing range for the weapon and handle tests: a world with
// physics, the game's layers, a bus, fakes of the camera, the player, the
// HUD and the crosshair, and targets that record the bullets they take.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameComponents.h"
#include "game/core/LayerConfig.h"
#include "game/core/MessageManager.h"
#include "game/data/ContentRoot.h"
#include "game/mission/FightLinks.h"
#include "game/weapons/DamageInterfaces.h"

namespace game::testing {

// A target: takes bullets, passes on `passOn` of each, and can stand in for
// an enemy body part of the bullet camera.
class RecordingTarget : public engine::Component,
                        public ITakeDameBullet,
                        public IBulletCameraTarget {
  ENGINE_COMPONENT(RecordingTarget)
  std::vector<std::int32_t> hits;
  // Filled together with hits, so points[i] is where the bullet of hits[i] struck.
  std::vector<glm::vec3> points;
  // A fixed amount handed on whatever the bullet's damage was. Zero leaves nothing for whatever
  // stands behind.
  std::int32_t passOn = 0;
  // Only tracked bullets lower this. Ordinary hits are recorded in hits and leave it at its
  // starting value.
  std::int32_t health = 100;
  std::int32_t tracked = 0;
  bool frozen = false;

  std::int32_t Total() const {
    std::int32_t sum = 0;
    for (std::int32_t h : hits) sum += h;
    return sum;
  }
  void TakeDamageBullet(const glm::vec3& location, const glm::vec3&, const glm::vec3&,
                        std::int32_t damage, std::int32_t, std::int32_t& remain) override {
    hits.push_back(damage);
    points.push_back(location);
    remain = passOn;
  }
  // Answers what a shot would do without recording it: 200 against a maximum of 100 gives 100.
  std::int32_t GetDame(std::int32_t damage, std::int32_t maxDamage) const override {
    return std::min(damage, maxDamage);
  }
  // Health is not clamped at zero, so a tracked bullet of 200 on the default 100 leaves -100,
  // which still counts as dead.
  bool IsDead() const override { return health <= 0; }
  std::int32_t CurrentHealth() const override { return health; }
  void FreezeAnimation() override { frozen = true; }
  void TakeTrackedBullet(const glm::vec3&, std::int32_t damage) override {
    tracked += damage;
    health -= damage;
  }
};

// The aim camera: where it aims, what lies under its centre ray (as a layer
// mask) and how unsteady the view is; it counts the SMG kicks.
class FakeCamera final : public IAimCamera {
 public:
  glm::vec3 aimPoint{0.0f, 0.0f, 20.0f};
  engine::RaycastHit aimHit;
  engine::Transform* rig = nullptr;
  std::uint32_t underRay = 0;
  float stability = 0.0f;
  glm::quat targetRotation = glm::identity<glm::quat>();
  int smgKicks = 0;
  bool active = true;

  glm::vec3 GetAimTargetPosition() const override { return aimPoint; }
  const engine::RaycastHit& AimHit() const override { return aimHit; }
  // One shared bit is enough: underRay 4 matches a mask of 6 but not one of 3. With the default of
  // 0 no mask matches.
  bool IsAimTarget(std::uint32_t mask) const override { return (mask & underRay) != 0; }
  glm::quat GetTargetRotation() override { return targetRotation; }
  float GetStability() const override { return stability; }
  engine::Transform* RigTransform() override { return rig; }
  engine::Camera* MainCamera() override { return nullptr; }
  std::vector<CameraType> modes;  // every camera chosen, in order
  engine::Transform* lookAt = nullptr;
  void ChangeCamera(CameraType type) override { modes.push_back(type); }
  void ChangeCamera(CameraType type, engine::Transform&) override { modes.push_back(type); }
  void FollowPlayer(engine::Transform&) override {}
  void SetBlend(engine::BlendStyle, float) override {}
  void SetActive(bool isActive) override { active = isActive; }
  void SetActiveLensRenderCamera(bool) override {}
  void MoveState() override {}
  void CoverState(CoverType, CoverDirection) override {}
  void CoverSunCamState(CoverType, CoverDirection, float) override {}
  void AimState(CoverType, CoverDirection) override {}
  // The only impulse that is counted. The other recoil and explosion impulses do nothing here, so
  // smgKicks is not a total of all weapons.
  void TriggerRecoilSMGImpulse() override { ++smgKicks; }
  void TriggerRecoilSniperImpulse() override {}
  void TriggerRecoilMachinegunImpulse() override {}
  void TriggerRecoilRocketImpulse() override {}
  void TriggerSmallExplosionImpulse() override {}
  void TriggerBigExplosionImpulse() override {}
  void TriggerDeadImpulse() override {}
  void SetCamSideUseTween(float, float) override {}
  void SetVerticalArmLengthUseTween(float, float) override {}
  void SetVerticalFOVUseTween(float, float, std::function<void()>) override {}
  void SetCamDistanceUseTween(float, float) override {}
  void SetDamping(const glm::vec3&, float) override {}
  void SetLookAt(engine::Transform* target) override { lookAt = target; }
};

// Answers with whatever the test put in its fields and never changes state by itself. The chest
// and health pointers are not owned and stay null until a test sets them.
class FakePlayer final : public IFightPlayer {
 public:
  PlayerState state = PlayerState::Shoot;
  WeaponType weapon = WeaponType::SMG;
  int hits = 0;
  int deaths = 0;
  int recoils = 0;
  engine::Transform* chest = nullptr;  // what enemies aim at
  PlayerHealth* health = nullptr;      // what enemy fire hurts
  PlayerState CurrentState() const override { return state; }
  WeaponType CurrentWeaponType() const override { return weapon; }
  CoverType GetCoverType() const override { return CoverType::LowCover; }
  CoverDirection GetCoverDirection() const override { return CoverDirection::Left; }
  engine::Transform* GetHeadTargetTrans() override { return chest; }
  PlayerHealth* GetPlayerHealth() override { return health; }
  void OnSwap() override {}
  void OnGrenade() override {}
  void OnEndSwap() override {}
  void OnEndGrenade() override {}
  void GetHit() override { ++hits; }
  void OnDead() override { ++deaths; }
  void Revive() override {}
  void Recoil(WeaponType) override { ++recoils; }
};

// The HUD's alarm fills over its time and then calls back, as the real bar.
class FakeHud final : public IFightHud, public IPlayerControls {
 public:
  std::function<void()> alarmDone;
  double alarmDue = -1.0;
  engine::World* world = nullptr;
  int reloadRequests = 0;
  int grenadeTexts = 0;
  std::int32_t healthText = -1;

  // A new alarm replaces the pending one, and switching the alarm off drops its callback without
  // calling it. Started at 2.0 s with a time of 1.5, it falls due at 3.5 s. The world pointer must
  // be set before an alarm is started.
  void SetAlarm(bool isActive, float time, std::function<void()> onComplete) override {
    alarmDone = isActive ? std::move(onComplete) : nullptr;
    alarmDue = isActive ? world->GetTime().time + time : -1.0;
  }
  // Called once a frame by the fixture.
  void Tick() {
    // The small tolerance absorbs rounding in the summed frame times. Without it an alarm due
    // exactly on a frame could fire one frame late.
    if (alarmDone && world->GetTime().time + 1e-6 >= alarmDue) {
      // The callback is taken out and the slot cleared before the call, so that a callback may
      // start the next alarm. Clearing afterwards would wipe out the alarm it had just set.
      auto done = std::move(alarmDone);
      alarmDone = nullptr;
      done();
    }
  }
  void UpdateHealthText(std::int32_t health) override { healthText = health; }
  void UpdateGrenadeText() override { ++grenadeTexts; }
  void UpdateMedKitText() override {}
  void ShowBadge(BadgeType) override {}
  void OnFail() override {}

  bool IsAim() const override { return false; }
  void SetAim(bool) override {}
  // Stays true from the first reload request until the test sets reloadRequests back to 0, as no
  // reload ever finishes here.
  bool IsReloading() const override { return reloadRequests > 0; }
  bool IsHeal() const override { return false; }
  void OnClickReloadBtn() override { ++reloadRequests; }
  void Reloading(float) override {}
  void SetDisplay(bool) override {}
  void HideState() override {}
  void DisplayState() override {}
  void ShootState() override {}
  void MachineState() override {}
  void RoketState() override {}
  void SetUpWeaponUIEquipments(std::span<const WeaponInGameData>) override {}
  void TakeDameEffect() override {}
  void HealEffect() override {}
};

class FakeCrosshairs final : public ICrosshairs {
 public:
  int hitMarkers = 0;
  int shots = 0;
  void ChangeCrosshair(std::int32_t) override {}
  void ToggleCrossHair(bool) override {}
  void OnShoot() override { ++shots; }
  void GetHitCrosshair() override { ++hitMarkers; }
};

class FiringRange {
 public:
  explicit FiringRange(double step = 0.02) : world(std::make_unique<engine::VirtualClock>(step)) {
    RegisterGameComponents();
    RegisterGameLayers(world);
    UseContentRoot(world);
    hud.world = &world;
    auto& links = FightLinks::Of(world);
    // The links take shared pointers, but the fakes are members of this object. The empty deleter
    // keeps a link from deleting them when it lets go. The HUD is published twice below because it
    // serves both interfaces.
    links.camera.Set(std::shared_ptr<IAimCamera>(&camera, [](IAimCamera*) {}));
    links.player.Set(std::shared_ptr<IFightPlayer>(&player, [](IFightPlayer*) {}));
    links.hud.Set(std::shared_ptr<IFightHud>(&hud, [](IFightHud*) {}));
    links.controls.Set(std::shared_ptr<IPlayerControls>(&hud, [](IPlayerControls*) {}));
    links.crosshairs.Set(std::shared_ptr<ICrosshairs>(&crosshairs, [](ICrosshairs*) {}));
    camera.rig = &world.CreateObject("Rig").GetTransform();
    world.CreateObject("Bus").AddComponent<MessageManager>();
    Frames(1);  // the bus registers on its first run
  }
  // A box of `size` at `position` on `layer`, carrying a recording target
  // unless it is plain scenery.
  RecordingTarget* Box(const glm::vec3& position, const glm::vec3& size, int layer,
                       bool isTarget = true, const char* tag = "Untagged") {
    // The world owns the box and the returned target, so the pointer must not be kept beyond the
    // range. It is null for plain scenery.
    engine::GameObject& box = world.CreateObject("Box");
    box.GetTransform().SetPosition(position);
    box.SetLayer(layer);
    box.SetTag(tag);
    box.AddComponent<engine::BoxCollider>(size);
    return isTarget ? &box.AddComponent<RecordingTarget>() : nullptr;
  }
  // Call this after placing or moving boxes, so that ray casts made before the next physics step
  // find them where they now stand.
  void Sync() { world.Service<engine::PhysicsWorld>().SyncTransforms(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The world goes first so that the alarm is compared with the time this frame has reached.
      world.Frame();
      hud.Tick();
    }
  }
  // Counts in steps of 0.02 s, the constructor's default. Adding 0.5 rounds to the nearest frame:
  // 0.12 s gives 6.5 and so 6 frames, where plain truncation could yield 5 if the division came
  // out just under 6.
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  // The fakes outlive the world, whose objects may call them as they go.
  FakeCamera camera;
  FakePlayer player;
  FakeHud hud;
  FakeCrosshairs crosshairs;
  engine::World world;
  // Declared after the world, so it is entered once the world exists and left before the world is
  // destroyed.
  engine::World::Scope scope{world};
};

}  // namespace game::testing

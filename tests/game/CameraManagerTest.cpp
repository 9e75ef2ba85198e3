/*
 * Drives a CameraManager through mode changes, finger drags, impulses, aiming and framing presets,
 * and checks what the cameras then show. The fixture builds a whole rig in a world whose clock
 * moves by fixed steps, so a test acts, runs frames and reads back angles, noise or lens values.
 * The player's state comes from a fake that tests edit between frames. Impulses, presets and mode
 * changes are called on the manager directly, while looking goes through the input service.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraService.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "game/cameras/CameraManager.h"
#include "game/core/LayerConfig.h"

namespace game {
namespace {

// Reports fixed values for everything but the state, which a test rewrites to change how drags are
// treated. The event methods do nothing.
class FakePlayer final : public IFightPlayer {
 public:
  PlayerState state = PlayerState::Cover;
  PlayerState CurrentState() const override { return state; }
  WeaponType CurrentWeaponType() const override { return WeaponType::SMG; }
  CoverType GetCoverType() const override { return CoverType::HightCover; }
  CoverDirection GetCoverDirection() const override { return CoverDirection::Right; }
  engine::Transform* GetHeadTargetTrans() override { return nullptr; }
  void OnSwap() override {}
  void OnGrenade() override {}
  void OnEndSwap() override {}
  void OnEndGrenade() override {}
  void GetHit() override {}
  void OnDead() override {}
  void Revive() override {}
  void Recoil(WeaponType) override {}
};

// A main camera with its brain and one virtual camera per mode, each on a
// pivot of its own, as the mission's rig has them.
class MissionCamera : public ::testing::Test {
 protected:
  MissionCamera() {
    world.CreateObject("LayerConfig").AddComponent<LayerConfig>();
    engine::GameObject& main = world.CreateObject("MainCamera");
    main.AddComponent<engine::Camera>();
    // A cut of zero seconds leaves no blend to wait for after a change of mode.
    main.AddComponent<engine::CameraBrain>().defaultBlend = {engine::BlendStyle::Cut, 0.0f};
    main.AddComponent<engine::ImpulseSource>();
    manager = &main.AddComponent<CameraManager>();
    // The index doubles as the CameraType value: controls are appended in enum order, and the mode
    // test compares i with the enum again. Another order would pair a mode with the wrong camera.
    for (int i = 0; i < 7; ++i) {
      engine::GameObject& pivot = world.CreateObject("Pivot" + std::to_string(i));
      pivot.GetTransform().SetPosition({0.0f, 1.6f, -4.0f});
      engine::GameObject& o = world.CreateObject("Camera" + std::to_string(i));
      auto& vc = o.AddComponent<engine::VirtualCamera>();
      vc.aim = engine::AimMode::None;
      // Noise starts at zero, so the amplitude read in the explosion test was put there by the
      // trigger.
      vc.noise.amplitudeGain = 0.0f;
      // Both branches yield a CameraBaseControl reference, so the machine gun's subclass goes into
      // the same list as the other controls.
      CameraBaseControl& c = i == static_cast<int>(CameraType::Machinegun)
                                 ? o.AddComponent<CameraMachineGunControl>()
                                 : o.AddComponent<CameraBaseControl>();
      c.SetTarget(&pivot);
      manager->virtualCameras.emplace_back(&c);
    }
    FightLinks::Of(world).player.Set(player);
    manager->ChangeCamera(CameraType::Base);
    world.Frame();
  }

  CameraBaseControl& Control(CameraType type) { return *manager->GetControl(type); }
  engine::Transform& Pivot(CameraType type) { return Control(type).targetTrans->GetTransform(); }
  // A finger goes down, moves by `delta` pixels in one frame and lifts:
  // three frames.
  void Drag(glm::vec2 delta) {
    // Each step gets a frame of its own, so the press, the move and the lift arrive separately. At
    // 0.01 s a frame, one drag costs 0.03 s, which a test with exact timing has to count.
    engine::Input& input = world.Service<engine::Input>();
    const glm::vec2 start{500.0f, 500.0f};
    input.Press(0, start);
    world.Frame();
    input.Move(0, start + delta);
    world.Frame();
    input.Release(0, start + delta);
    world.Frame();
  }
  // Rounds instead of truncating, because a quotient such as 0.97 / 0.01 may land a hair below 97
  // and lose a frame. The divisor must stay equal to the clock step given to the world.
  void Seconds(double s) { world.Frames(static_cast<int>(std::lround(s / 0.01))); }
  int Impulses() { return world.Service<engine::CameraService>().RunningImpulseCount(); }

  // Members are initialised in this order before the constructor body runs, so the world and the
  // player exist by the time the rig is built.
  engine::World world{std::make_unique<engine::VirtualClock>(0.01)};
  std::shared_ptr<FakePlayer> player = std::make_shared<FakePlayer>();
  CameraManager* manager = nullptr;
};

TEST_F(MissionCamera, RecoilsWaitForAnExplosionsNoiseToDieAway) {
  const int before = Impulses();
  manager->TriggerBigExplosionImpulse();
  EXPECT_EQ(Impulses(), before + 1);
  // Twelve frames end just past the 0.1 s rise, where the gain is still within 0.02 of its peak of
  // 1.
  Seconds(0.12);
  EXPECT_NEAR(Control(CameraType::Base).GetVirtualCamera()->noise.amplitudeGain, 1.0f, 0.02f);
  // Six passes trigger from about 0.12 s to 0.62 s, all inside the 0.85 s that the shake lasts.
  // The count is read afresh in each pass because a running impulse may end between passes, and no
  // frame runs between reading and checking it.
  for (double t = 0.0; t < 0.6; t += 0.1) {
    const int running = Impulses();
    manager->TriggerRecoilSMGImpulse();
    manager->TriggerDeadImpulse();
    manager->TriggerSmallExplosionImpulse();
    EXPECT_EQ(Impulses(), running) << "nothing outranks a big explosion while it shakes";
    Seconds(0.1);
  }
  Seconds(0.3);  // 0.1 s up and 0.75 s down are over
  EXPECT_FLOAT_EQ(Control(CameraType::Base).GetVirtualCamera()->noise.amplitudeGain, 0.0f);
  const int quiet = Impulses();
  manager->TriggerRecoilSMGImpulse();
  EXPECT_EQ(Impulses(), quiet + 1);

  // A big explosion breaks into a small one's shake, never the reverse.
  manager->TriggerSmallExplosionImpulse();
  const int small = Impulses();
  manager->TriggerBigExplosionImpulse();
  EXPECT_EQ(Impulses(), small + 1);
}

TEST_F(MissionCamera, TheLookIsClampedToItsLimits) {
  // A drag far larger than the range pushes both angles onto their limits. Moving towards positive
  // y lowers angleV, hence -45.
  Drag({10000.0f, 10000.0f});
  CameraBaseControl& c = Control(CameraType::Base);
  EXPECT_FLOAT_EQ(c.angleH, 110.0f);
  EXPECT_FLOAT_EQ(c.angleV, -45.0f);
  EXPECT_GT(c.stability, 1.0f) << "the smoothed view lags the finger";
  Seconds(3.0);
  const glm::vec3 euler = Pivot(CameraType::Base).localEulerAngles();
  EXPECT_NEAR(euler.y, 110.0f, 0.5f);
  // The pivot reports its angles from 0 upwards, so a pitch of -45 reads as 315.
  EXPECT_NEAR(euler.x, 360.0f - 45.0f, 0.5f);
  EXPECT_LT(c.stability, 0.5f) << "and catches up once the finger rests";
}

TEST_F(MissionCamera, MovingRecentresAtRotationLerpDegreesASecondAndForgetsTheAngles) {
  Drag({100.0f, 0.0f});
  CameraBaseControl& c = Control(CameraType::Base);
  // A nonzero angle is needed first, or the zero checked below would prove nothing.
  ASSERT_GT(c.angleH, 0.0f);
  Pivot(CameraType::Base).SetLocalEulerAngles({0.0f, 20.0f, 0.0f});
  player->state = PlayerState::Move;
  Drag({300.0f, 0.0f});  // a drag while moving does not look
  EXPECT_FLOAT_EQ(c.angleH, 0.0f);
  // The drag above already used 0.03 s of the move, so this completes one second. Turning at 5
  // degrees a second takes the yaw from 20 to 15.
  Seconds(1.0 - 0.03);
  EXPECT_NEAR(Pivot(CameraType::Base).localEulerAngles().y, 15.0f, 0.1f);
}

TEST_F(MissionCamera, AGrenadeDragTurnsTheBaseCameraButNotTheMachineGun) {
  player->state = PlayerState::Grenade;
  Drag({100.0f, 0.0f});
  // 100 pixels give 0.01 * 100 * 6 = 6 degrees.
  EXPECT_NEAR(Control(CameraType::Base).angleH, 0.01f * 100.0f * 6.0f, 1e-3f);

  manager->ChangeCamera(CameraType::Machinegun);
  world.Frame();
  Drag({100.0f, 0.0f});
  EXPECT_FLOAT_EQ(Control(CameraType::Machinegun).angleH, 0.0f);
  // The same drag now turns this camera, which shows that the zero above came from the grenade
  // state and not from the camera itself.
  player->state = PlayerState::Cover;
  Drag({100.0f, 0.0f});
  EXPECT_GT(Control(CameraType::Machinegun).angleH, 0.0f);
}

TEST_F(MissionCamera, TheCentreRayFindsWhatLiesWithinFiftyMetresAhead) {
  struct Case {
    const char* what;
    float distance;  // of a 1 m box straight ahead; negative: none
    int layer;
    bool hit;
  };
  const std::vector<Case> cases = {
      {"nothing ahead", -1.0f, GameLayers::Enemy, false},
      {"an enemy at 10 m", 10.0f, GameLayers::Enemy, true},
      {"a wall at 20 m", 20.0f, GameLayers::Obstacle, true},
      {"an enemy at 60 m", 60.0f, GameLayers::Enemy, false},
  };
  const engine::Camera& camera = *manager->MainCamera();
  const glm::vec3 origin = camera.position();
  const glm::vec3 forward = camera.forward();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* box = nullptr;
    if (c.distance > 0.0f) {
      box = &world.CreateObject("Box");
      box->SetLayer(c.layer);
      box->GetTransform().SetPosition(origin + forward * c.distance);
      // Turned with the camera, the box presents its near face squarely to the ray, half a metre
      // before its centre.
      box->GetTransform().SetRotation(camera.rotation());
      box->AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
    }
    world.Frame();
    const glm::vec3 aim = manager->GetAimTargetPosition();
    // A box at 10 m is met at 9.5 m. With no hit, including the enemy at 60 m, the aim point falls
    // back to kAimDistance along the ray.
    const float expected = c.hit ? c.distance - 0.5f : CameraManager::kAimDistance;
    EXPECT_NEAR(glm::length(aim - origin), expected, 0.01f);
    EXPECT_EQ(manager->AimHit().collider != nullptr, c.hit);
    const bool enemy = c.hit && c.layer == GameLayers::Enemy;
    EXPECT_EQ(manager->IsAimTarget(GameLayers::Mask(GameLayers::Enemy)), enemy);
    // The box must be gone before the next case, or a nearer one would hide the one behind it.
    if (box) world.Destroy(*box);
    world.Frame();
  }
}

TEST_F(MissionCamera, FramingPresetsTweenTheCurrentCamera) {
  // NaN marks a value the preset must leave alone. It equals nothing, itself included, so it has
  // to be tested with isnan.
  constexpr float kSame = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* preset;
    std::function<void(CameraManager&)> apply;
    float side, arm, distance, fov;
  };
  using T = CoverType;
  using D = CoverDirection;
  const std::vector<Case> cases = {
      {"high cover right", [](auto& m) { m.CoverState(T::HightCover, D::Right); }, 0.8f, 0.2f, 2.5f,
       60.0f},
      {"high cover left", [](auto& m) { m.CoverState(T::HightCover, D::Left); }, 0.2f, 0.25f, 2.5f,
       60.0f},
      {"low cover right", [](auto& m) { m.CoverState(T::LowCover, D::Right); }, 0.7f, 0.4f, 2.5f,
       60.0f},
      {"low cover left", [](auto& m) { m.CoverState(T::LowCover, D::Left); }, 0.45f, 0.4f, 2.5f,
       60.0f},
      {"no cover", [](auto& m) { m.CoverState(T::None, D::Right); }, kSame, kSame, kSame, 60.0f},
      {"support camera", [](auto& m) { m.CoverSunCamState(T::HightCover, D::Right, 4.0f); }, 0.8f,
       0.2f, 4.0f, 60.0f},
      {"aim from high cover", [](auto& m) { m.AimState(T::HightCover, D::Left); }, kSame, kSame,
       2.0f, 35.0f},
      {"aim from low cover", [](auto& m) { m.AimState(T::LowCover, D::Left); }, kSame, kSame, 1.5f,
       35.0f},
      {"aim without cover", [](auto& m) { m.AimState(T::None, D::Left); }, kSame, kSame, kSame,
       kSame},
      {"move", [](auto& m) { m.MoveState(); }, 0.5f, kSame, kSame, 60.0f},
  };
  player->state = PlayerState::Ready;  // no look, so the pivot stays as the preset leaves it
  CameraBaseControl& c = Control(CameraType::Base);
  engine::VirtualCamera& vc = *c.GetVirtualCamera();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.preset);
    // None of these starting values appears in the table, so a field that was left alone cannot be
    // mistaken for one that was set.
    vc.thirdPersonFollow.cameraSide = 0.33f;
    vc.thirdPersonFollow.verticalArmLength = 0.77f;
    vc.thirdPersonFollow.cameraDistance = 3.3f;
    vc.lens.fieldOfView = 50.0f;
    Pivot(CameraType::Base).SetLocalEulerAngles({10.0f, 30.0f, 0.0f});
    k.apply(*manager);
    // Long enough for the tweens to settle to within 1e-4, and for one case not to run into the
    // next.
    Seconds(0.6);
    auto expect = [](float actual, float wanted, float before) {
      EXPECT_NEAR(actual, std::isnan(wanted) ? before : wanted, 1e-4f);
    };
    expect(vc.thirdPersonFollow.cameraSide, k.side, 0.33f);
    expect(vc.thirdPersonFollow.verticalArmLength, k.arm, 0.77f);
    expect(vc.thirdPersonFollow.cameraDistance, k.distance, 3.3f);
    expect(vc.lens.fieldOfView, k.fov, 50.0f);
    // The row is recognised by its text, so renaming "move" breaks this check. Every other preset
    // must leave the pivot turned.
    const bool recentred = std::string(k.preset) == "move";
    EXPECT_EQ(glm::length(Pivot(CameraType::Base).localEulerAngles()) < 1e-3f, recentred);
  }
}

TEST_F(MissionCamera, EachChangeOfModeIsTracedOnceAndShowsOnlyThatCamera) {
  std::vector<std::string> modes;
  // The sink writes to a local vector by reference, so it is removed below before the vector goes
  // out of scope; the world outlives the test body.
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    if (kind == "camera") modes.push_back(fields.at("mode").get<std::string>());
  });
  manager->ChangeCamera(CameraType::Base);  // already the mode
  manager->ChangeCamera(CameraType::Sniper);
  manager->ChangeCamera(CameraType::Sniper);
  manager->ChangeCamera(CameraType::KillEnemy);
  world.GetTrace().SetSink({});
  // Four calls leave two entries, since asking for the current mode again traces nothing.
  EXPECT_EQ(modes, (std::vector<std::string>{"Sniper", "KillEnemy"}));
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(manager->virtualCameras[i]->GetGameObject().activeSelf(),
              i == static_cast<int>(CameraType::KillEnemy));
  EXPECT_EQ(manager->Current(), &Control(CameraType::KillEnemy));
}

}  // namespace
}  // namespace game

// The player's cover cycle on a small range: a soldier model with its real
// animation, a weapon in his hand, and controls the test holds and lets go.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/resources/Templates.h"
#include "game/mission/Points.h"
#include "game/player/CharactorAnimatorController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerShootController.h"
#include "game/weapons/BaseWeaponControl.h"
#include "game/weapons/SniperControl.h"
#include "tests/game/WeaponTestSupport.h"

namespace game {
namespace {

using testing::FiringRange;

// The fire button, the reload request with its 2 s ring, the heal flag.
class Controls final : public IPlayerControls {
 public:
  engine::World* world = nullptr;
  bool aim = false;
  bool reloading = false;
  double reloadEnds = -1.0;
  int rings = 0;

  bool IsAim() const override { return aim; }
  void SetAim(bool isAim) override { aim = isAim; }
  bool IsReloading() const override { return reloading; }
  bool IsHeal() const override { return false; }
  void OnClickReloadBtn() override { reloading = true; }
  void Reloading(float time) override {
    ++rings;
    reloadEnds = world->GetTime().time + time;
  }
  void Tick() {
    if (reloadEnds >= 0.0 && world->GetTime().time + 1e-6 >= reloadEnds) {
      reloadEnds = -1.0;
      reloading = false;
    }
  }
  void SetDisplay(bool) override {}
  void HideState() override { aim = false; }
  void DisplayState() override {}
  void ShootState() override {}
  void MachineState() override {}
  void RoketState() override {}
  void SetUpWeaponUIEquipments(std::span<const WeaponInGameData>) override {}
  void TakeDameEffect() override {}
  void HealEffect() override {}
};

float LocalYaw(const engine::Transform& t) {
  const glm::vec3 f = t.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(f.x, f.z));
}

class CoverRange {
 public:
  template <typename W = BaseWeaponControl>
  explicit CoverRange(WeaponType type, std::int32_t magazine = 30, std::int32_t fireRate = 600) {
    controls.world = &range.world;
    FightLinks::Of(range.world)
        .controls.Set(std::shared_ptr<IPlayerControls>(&controls, [](IPlayerControls*) {}));
    engine::World& world = range.world;
    engine::GameObject& root = world.CreateObject("Player");
    shoot = &root.AddComponent<PlayerShootController>();
    root.AddComponent<PlayerHealth>();
    player = &root.AddComponent<PlayerController>();
    player->playerShootController = shoot;
    engine::GameObject* model =
        world.Service<engine::Templates>().Instantiate("Soldier/Soldier_Rifleman", &root);
    player->playerModel = model;
    player->animatorController = model->GetComponentInChildren<CharactorAnimatorController>();
    engine::GameObject& gun = model->FindDescendant("WeaponSocket")->CreateChild("Gun");
    engine::GameObject& muzzle = gun.CreateChild("Muzzle");
    muzzle.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.6f});
    weapon = type == WeaponType::Sniper ? &gun.AddComponent<SniperControl>()
                                        : &gun.AddComponent<BaseWeaponControl>();
    weapon->type = type;
    weapon->muzzleTrans = &muzzle;
    weapon->data.specification = {10, magazine, fireRate};
    shoot->currentWeaponControl = weapon;
    shoot->mainWeaponControl = weapon;
    player->currentweaponType = type;
    cover = &AddPoint("Cover", {0.0f, 0.0f, 0.0f});
    Frames(2);
    Leg(*cover);  // he stands on it: he arrives at once
    Frames(1);
  }

  PlayerPoint& AddPoint(const char* name, const glm::vec3& at) {
    engine::GameObject& o = range.world.CreateObject(name);
    o.GetTransform().SetPosition(at);
    PlayerPoint& p = o.AddComponent<PlayerPoint>();
    p.coverType = CoverType::HightCover;
    p.coverDirection = CoverDirection::Right;
    return p;
  }
  void Leg(PlayerPoint& point) {
    TargetCover leg;
    leg.targetPoint = &point;
    player->StartWave(leg);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      range.Frames(1);
      controls.Tick();
    }
  }
  void RunFor(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }
  // Runs until the player is in `state`, at most `limit` seconds; the time
  // it took, or a negative number.
  double Until(PlayerState state, double limit = 5.0) {
    const double start = range.world.GetTime().time;
    while (range.world.GetTime().time - start < limit) {
      if (player->currentState == state) return range.world.GetTime().time - start;
      Frames(1);
    }
    return -1.0;
  }

  FiringRange range;
  Controls controls;
  PlayerController* player = nullptr;
  PlayerShootController* shoot = nullptr;
  BaseWeaponControl* weapon = nullptr;
  PlayerPoint* cover = nullptr;
};

// Every change of state is traced with the weapon in hand and the health.
TEST(PlayerControllerTest, ArrivingAtTheCoverPointPutsHimInCoverAndEachChangeIsTraced) {
  CoverRange r(WeaponType::SMG, 2, 600);
  EXPECT_EQ(r.player->currentState, PlayerState::Cover);
  std::vector<std::string> lines;
  r.range.world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& f) {
    if (kind == "player") lines.push_back(f.dump());
  });
  r.controls.aim = true;
  r.Until(PlayerState::Reload);
  r.range.world.GetTrace().SetSink(nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"state":"Shoot","weapon":"SMG","health":0})",
                       R"({"state":"Reload","weapon":"SMG","health":0})",
                   }));
}

// Holding fire through a whole magazine: the weapon runs dry, the empty
// magazine asks for a reload, he goes from Shoot to Reload on that frame,
// and the 2 s ring brings him back into cover.
TEST(PlayerControllerTest, AnSmgBurstEmptiesTheMagazineAndReloadsIntoCoverAfterTheRing) {
  CoverRange r(WeaponType::SMG, 10, 600);
  r.controls.aim = true;
  r.Frames(1);
  ASSERT_EQ(r.player->currentState, PlayerState::Shoot);
  EXPECT_GT(r.Until(PlayerState::Reload), 0.0);
  EXPECT_EQ(r.weapon->amountAmmo, 0);
  EXPECT_EQ(r.controls.rings, 1);
  r.controls.aim = false;
  const double reload = r.Until(PlayerState::Cover);
  EXPECT_NEAR(reload, 2.0, 0.05);
}

// The rifle fires on release: let go before it is ready and he goes back
// without a shot as soon as the lean-out has settled; let go after and one
// shot goes, and he stays out 0.5 s more.
TEST(PlayerControllerTest, TheSniperReleaseBeforeAndAfterItsReadyDelay) {
  struct Case {
    const char* name;
    double holdFor;
    int shots;
    double outAfterRelease;  // seconds still in Shoot after the release
  };
  for (const Case c : {Case{"early", 0.36, 0, 0.0}, Case{"ready", 0.7, 1, 0.5}}) {
    SCOPED_TRACE(c.name);
    CoverRange r(WeaponType::Sniper, 5, 60);
    r.controls.aim = true;
    r.RunFor(c.holdFor);
    ASSERT_EQ(r.player->currentState, PlayerState::Shoot);
    r.controls.aim = false;
    r.Frames(1);
    EXPECT_EQ(5 - r.weapon->amountAmmo, c.shots);
    const double back = r.Until(PlayerState::Cover);
    EXPECT_GE(back, c.outAfterRelease - 0.03);
    EXPECT_LE(back, c.outAfterRelease + 0.45);
  }
}

// Pressing fire again within the return delay of a shot on release keeps
// him out and ready.
TEST(PlayerControllerTest, FireAgainWithinTheReturnDelayKeepsHimOutAndReady) {
  CoverRange r(WeaponType::Sniper, 5, 60);
  r.controls.aim = true;
  r.RunFor(0.7);
  r.controls.aim = false;
  r.Frames(1);
  ASSERT_EQ(r.weapon->amountAmmo, 4);
  r.RunFor(0.2);
  r.controls.aim = true;
  r.RunFor(0.5);
  EXPECT_EQ(r.player->currentState, PlayerState::Shoot);
  EXPECT_TRUE(r.player->isCanShoot);
  EXPECT_FALSE(r.player->isOutShoot);
}

// A new leg while shooting: with the rifle he walks only once back in
// cover; with any other weapon he walks at once.
TEST(PlayerControllerTest, ANewLegDuringASniperShotWaitsForCover) {
  for (const WeaponType type : {WeaponType::Sniper, WeaponType::SMG}) {
    SCOPED_TRACE(static_cast<int>(type));
    CoverRange r(type, 30, 60);
    r.controls.aim = true;
    r.RunFor(0.7);
    PlayerPoint& next = r.AddPoint("Next", {0.0f, 0.0f, 10.0f});
    r.Leg(next);
    r.Frames(2);
    if (type == WeaponType::SMG) {
      EXPECT_EQ(r.player->currentState, PlayerState::Move);
      continue;
    }
    r.RunFor(1.0);
    EXPECT_EQ(r.player->currentState, PlayerState::Shoot) << "still aiming: no walk yet";
    r.controls.aim = false;
    EXPECT_GT(r.Until(PlayerState::Move, 3.0), 0.0);
  }
}

// However far he turned to aim, the default bounds bring the model's yaw
// back to -10 degrees when he returns to cover.
TEST(PlayerControllerTest, TheYawReturnsToMinusTenWithTheDefaultBounds) {
  for (const float aimYaw : {40.0f, -60.0f, 100.0f}) {
    SCOPED_TRACE(aimYaw);
    CoverRange r(WeaponType::SMG);
    r.range.camera.targetRotation = glm::angleAxis(glm::radians(aimYaw), glm::vec3(0, 1, 0));
    r.controls.aim = true;
    r.RunFor(1.0);
    EXPECT_NEAR(LocalYaw(r.player->playerModel->GetTransform()), aimYaw, 1.0f);
    r.controls.aim = false;
    r.RunFor(0.5);
    EXPECT_NEAR(LocalYaw(r.player->playerModel->GetTransform()), -10.0f, 0.5f);
  }
}

// A leg to the point he already holds, or to none, is refused.
TEST(PlayerControllerTest, ALegToTheSamePointOrToNoneIsRefused) {
  CoverRange r(WeaponType::SMG);
  r.Leg(*r.cover);
  TargetCover none;
  r.player->StartWave(none);
  r.Frames(1);
  EXPECT_EQ(r.player->currentState, PlayerState::Cover);
}

// Leaning out opens his chest, where enemies aim: he stands up over a low
// cover and steps past the end of a high one; letting go brings it back.
TEST(PlayerControllerTest, LeaningOutRaisesOrStepsHisChestOutOfCoverAndBack) {
  struct Case {
    const char* name;
    CoverType type;
    glm::vec3 minMove;  // at least this far along each axis with a non-zero bound
  };
  const Case cases[] = {
      {"low cover: he stands up", CoverType::LowCover, {0.0f, 0.3f, 0.0f}},
      {"high cover, right: he steps out", CoverType::HightCover, {0.7f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoverRange r(WeaponType::SMG);
    PlayerPoint& here = r.AddPoint("Here", {0.0f, 0.0f, 0.0f});
    here.coverType = c.type;
    r.Leg(here);
    r.RunFor(1.5);
    const engine::Transform& chest =
        r.player->playerModel.Get()->FindDescendant("Chest")->GetTransform();
    const glm::vec3 inCover = chest.position();
    r.controls.aim = true;
    r.RunFor(1.0);
    const glm::vec3 out = chest.position() - inCover;
    if (c.minMove.y > 0.0f) {
      EXPECT_GE(out.y, c.minMove.y);
    }
    if (c.minMove.x > 0.0f) {
      EXPECT_GE(std::abs(out.x), c.minMove.x);
    }
    r.controls.aim = false;
    r.RunFor(1.5);
    EXPECT_LT(glm::length(chest.position() - inCover), 0.1f);
  }
}

}  // namespace
}  // namespace game

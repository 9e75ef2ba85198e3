/*
 * Runs the tank as a state machine: Move drives it to its point, then Reload and Shoot alternate
 * until Dead. Init sets Move, StartWave picks the point, and Drive hands over to Arrive once the
 * point is reached. HoldFire and the countdown in Update decide when the gun may fire, while the
 * burst timer decides when Shoot ends. OnCreate and Dead belong together: the pieces frozen and
 * hidden by the first are released by the second.
 */
#include "game/enemies/EnemyTankController.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/enemies/EnemyTrace.h"
#include "game/enemies/PointTravel.h"
#include "game/mission/FightLinks.h"
#include "game/mission/LevelControl.h"

namespace game {

namespace {

// The turn from `from` to `to` degrees, the short way: -180 to 180.
float DeltaAngle(float from, float to) {
  // The remainder lies between -360 and 360, so one correction is enough: from 350 to 10 gives
  // -340, then 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// The time scale the mission's last tank leaves the world in for a moment.
constexpr LastKillSlowMotion kTankSlowMotion{0.2f, 1.0f, 0.5f};

}  // namespace

void EnemyTankController::OnCreate() {
  // The wreck waits, hidden, inside the tank.
  for (const auto& piece : destructionRbs)
    if (engine::Rigidbody* rb = piece.Get()) {
      rb->SetIsKinematic(true);
      rb->SetMass(kWreckPieceMass);
      rb->GetGameObject().SetActive(false);
    }
}

void EnemyTankController::Init(std::int32_t enemyId, MoveType height, bool canChange,
                               std::int32_t maxHP, WeaponType weaponType, std::int32_t damage,
                               float fireRate) {
  EnemyBase::Init(enemyId, height, canChange, maxHP, weaponType, damage, fireRate);
  SetEnemyState(*this, EnemyState::Move);
}

void EnemyTankController::StartWave(EnemyPoint* targetPoint) {
  if (!targetPoint) {
    // Nowhere to go: it fights from where it was placed.
    Arrive();
    return;
  }
  SetOffToPoint(*this, nav.Get(), targetPoint, patrolPoint);
}

void EnemyTankController::Update() {
  engine::World& world = GetWorld();
  // The timers stop along with the driving and firing once the fight is over.
  if (IsFightOver(world)) return;
  const float dt = world.GetTime().deltaTime;
  if (!isCanShoot && canShootIn_ > 0.0f) {
    canShootIn_ -= dt;
    if (canShootIn_ <= 0.0f) isCanShoot = true;
  }
  switch (currentState) {
    case EnemyState::Move:
      Drive(dt);
      break;
    case EnemyState::Reload:
      timerToReload += dt;
      if (timerToReload >= kReloadTime) {
        timerToReload = 0.0f;
        // The burst timer runs during this hold too, so of the 5 s in Shoot only about the last 3
        // can see shots.
        HoldFire(kReadyTime);
        SetEnemyState(*this, EnemyState::Shoot);
      }
      break;
    case EnemyState::Shoot: {
      timerToShoot += dt;
      // Tested before firing, so the frame that ends the burst fires nothing.
      if (timerToShoot >= kBurstEnd) {
        timerToShoot = 0.0f;
        timerToReload = 0.0f;
        SetEnemyState(*this, EnemyState::Reload);
        break;
      }
      MainGunControl* gun = mainGunControl.Get();
      IFightPlayer* player = FightLinks::Of(world).player.Get();
      engine::Transform* chest = player ? player->GetHeadTargetTrans() : nullptr;
      if (isCanShoot && gun && chest) {
        gun->Shooting(chest->position());
        // A fireRate of 2 waits 0.5 s between shots. A rate of 0 waits as long as the whole burst,
        // which leaves one shot in it.
        HoldFire(gun->fireRate > 0.0f ? 1.0f / gun->fireRate : kBurstEnd);
      }
      break;
    }
    default:
      break;
  }
}

void EnemyTankController::HoldFire(float seconds) {
  isCanShoot = false;
  canShootIn_ = seconds;
}

void EnemyTankController::Drive(float dt) {
  // Wrapped at one picture length so that the offset stays small: 0.95 plus 0.1 becomes 0.05.
  offsetY = std::fmod(offsetY + moveSpeed * dt, 1.0f);
  for (const auto& track : material)
    if (engine::MeshRenderer* shape = track.Get()) shape->textureOffset.y = offsetY;
  if (engine::NavMeshAgent* agent = nav.Get()) agent->speed = moveSpeed;
  const EnemyPoint* point = patrolPoint.Get();
  if (!point || !IsAtPoint(*this, *point)) return;
  // The agent goes off before the slide starts, so that the two don't both move the tank.
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(false);
  engine::TweenMove(GetTransform(), point->GetTransform().position(), kPointSettleTime)
      .SetEase(engine::Ease::OutSine)
      .SetTarget(GetGameObject());
  // Leaves Move at once, while the slide is still running, so Drive isn't called again and the
  // slide starts only once.
  Arrive();
}

void EnemyTankController::Arrive() {
  timerToReload = 0.0f;
  timerToShoot = 0.0f;
  SetEnemyState(*this, EnemyState::Reload);
  // The turn starts along with the reload, so it has 4 s, reloading plus making ready, before the
  // first shot.
  AimTurret();
}

void EnemyTankController::AimTurret() {
  MainGunControl* gun = mainGunControl.Get();
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  engine::Transform* chest = player ? player->GetHeadTargetTrans() : nullptr;
  if (!gun || !chest) return;
  const glm::vec3 target = chest->position();

  engine::Transform& turret = gun->GetTransform();
  const glm::vec3 flat = target - GetTransform().position();
  // Yaw is 0 along +z and 90 along +x, hence x before z: a target 3 along both gives 45.
  const float yaw = glm::degrees(std::atan2(flat.x, flat.z));
  const float turn = std::fabs(DeltaAngle(turret.eulerAngles().y, yaw));
  // A turn of 90 degrees at a rotationSpeed of 45 takes 2 s; a speed of 0 snaps the turret round.
  const float turnTime = rotationSpeed > 0.0f ? turn / rotationSpeed : 0.0f;
  engine::TweenRotate(turret, glm::vec3(0.0f, yaw, 0.0f), turnTime).SetTarget(gun->GetGameObject());

  if (engine::GameObject* barrel = gun->barrelTrans.Get()) {
    const glm::vec3 towards = target - barrel->GetTransform().position();
    // The distance over the ground keeps the pitch independent of the heading: a target 3 up and 3
    // away gives -45, a raised barrel.
    const float horizontal = glm::length(glm::vec2(towards.x, towards.z));
    // A positive pitch lowers the barrel.
    const float pitch = DeltaAngle(0.0f, -glm::degrees(std::atan2(towards.y, horizontal)));
    engine::TweenLocalRotate(barrel->GetTransform(), glm::vec3(pitch, 0.0f, 0.0f), kBarrelAimTime)
        .SetTarget(*barrel);
  }
}

LevelControl* EnemyTankController::Level() const {
  return levelControl ? levelControl.Get() : MissionLevel(GetWorld());
}

void EnemyTankController::Dead(const glm::vec3& direction) {
  engine::World& world = GetWorld();
  RunActions(OnDead);
  const glm::vec3 where = GetTransform().position();
  if (ResourceHelper* helper = RegisteredIn<ResourceHelper>(&world))
    helper->GetEffect(EffectType::BigExplosion, where, glm::identity<glm::quat>());
  // Frees the point for another enemy.
  if (EnemyPoint* point = patrolPoint.Get()) point->isTargeted = false;
  for (const auto& piece : destructionRbs) {
    engine::Rigidbody* rb = piece.Get();
    if (!rb) continue;
    engine::GameObject& part = rb->GetGameObject();
    part.SetActive(true);
    // Detached from the tank, or switching the tank off at the end would hide the pieces as well.
    part.SetParent(nullptr, true);
    // Must come before the push, since a kinematic body ignores forces.
    rb->SetIsKinematic(false);
    rb->AddForce(direction, engine::ForceMode::Impulse);
  }
  SetEnemyState(*this, EnemyState::Dead);
  if (engine::NavMeshAgent* agent = nav.Get()) agent->SetEnabled(false);
  engine::Handle<MainGunControl> turret = mainGunControl;
  // The callback runs inside this call or not at all, so holding the world by reference is fine;
  // the turret goes in as a handle and is tested before use.
  ReportEnemyDeath(*this, Level(), kTankSlowMotion, [&world, turret] {
    IAimCamera* camera = FightLinks::Of(world).camera.Get();
    if (camera && turret) camera->SetLookAt(&turret->GetTransform());
  });
  SendBus(world, VellMessageType::OnDestroyVehicles);
  // Comes last, after the reports are made. EnemyHealth::Die then finds an inactive object and
  // starts no removal routine.
  GetGameObject().SetActive(false);
}

}  // namespace game

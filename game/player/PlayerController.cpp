/*
 * Drives the player's soldier as a state machine: Update dispatches on currentState, and timed
 * steps between states run as routines. StartWave supplies a leg, FollowPath walks it and
 * MoveToCover ends it; from cover he goes on to shooting, reloading, healing, grenades or swaps.
 * Three flags pace a shot: canOutToShoot lets him go back, isCanShoot lets him fire, and
 * isOutShoot marks a return already begun. Init has to run before the rest, since it creates the
 * model and finds the animation and weapon parts the other methods use.
 */
#include "game/player/PlayerController.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Ease.h"
#include "engine/tween/FieldTween.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/GameEnumNames.h"
#include "game/data/DataController.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/SceneController.h"
#include "game/mission/TimeController.h"
#include "game/player/CharactorAnimatorController.h"
#include "game/player/MagazinHandle.h"
#include "game/player/ModelBoneRefrences.h"
#include "game/player/PlayerGrenadeThrowHandle.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerIK.h"
#include "game/player/PlayerShootController.h"
#include "game/player/PlayerSwapHandle.h"
#include "game/weapons/BaseWeaponControl.h"
#include "game/weapons/MachinegunControl.h"
#include "game/weapons/RocketControl.h"

namespace game {

namespace {

// The socket in the soldier model's right hand that holds the weapon.
constexpr std::string_view kHandSocket = "WeaponSocket";

// The reload ring, the speed ramp and the framing tweens of the cover cycle.
constexpr float kSpeedRampSeconds = 1.0f;
constexpr float kMoveCamSide = 0.5f;
constexpr float kMoveCamSideSeconds = 0.5f;
constexpr float kAimWeightSeconds = 0.5f;
constexpr float kYawReturnSeconds = 0.25f;
constexpr float kActiveUiDelay = 0.75f;
constexpr float kGrenadeHolsterSeconds = 0.7f;
constexpr float kGrenadeTurnSeconds = 0.75f;
constexpr float kSwapHolsterSeconds = 0.5f;
constexpr float kCancelEquipSeconds = 0.6f;
constexpr float kRocketStepSeconds = 1.0f;
constexpr float kReleaseShotDelay = 0.5f;
constexpr float kMachineGunFovOut = 60.0f;
constexpr float kMachineGunFovOutSeconds = 0.35f;

// Degrees in [0, 360).
float Wrap360(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and is lifted to 270, while 450 becomes 90.
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d;
}

// The yaw of a rotation, degrees in [0, 360): the heading of its forward.
float YawOf(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  // Forward is +Z, so a forward of (1, 0, 0) gives atan2(1, 0), a yaw of 90; (-1, 0, 0) gives -90,
  // which wraps to 270.
  return Wrap360(glm::degrees(std::atan2(f.x, f.z)));
}

// The pitch of a rotation, degrees in [0, 360) (looking down is positive).
float PitchOf(const glm::quat& q) {
  const glm::vec3 f = q * glm::vec3(0.0f, 0.0f, 1.0f);
  const float horizontal = std::sqrt(f.x * f.x + f.z * f.z);
  // Looking 45 degrees down makes f.y negative and yields 45; looking 45 degrees up yields -45,
  // returned as 315.
  return Wrap360(glm::degrees(std::atan2(-f.y, horizontal)));
}

glm::quat Yaw(float degrees) {
  return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f));
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
  // Height is dropped, so a way point whose marker floats above the ground can still be reached.
  const glm::vec2 d(a.x - b.x, a.z - b.z);
  return glm::length(d);
}

}  // namespace

// ---------------------------------------------------------------- lifetime

void PlayerController::OnRegistration() {
  // The navigation agent walks him; his body only follows, so the points'
  // triggers see him without physics pushing him about.
  if (engine::Rigidbody* body = GetGameObject().GetComponent<engine::Rigidbody>()) {
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
  }
  MissionLinks::Of(GetWorld()).player.Set(*this, *this);
  FightLinks::Of(GetWorld()).player.Set(*this, *this);
}

void PlayerController::OnDestroy() {
  MissionLinks::Of(GetWorld()).player.ClearIf(this);
  FightLinks::Of(GetWorld()).player.ClearIf(this);
  // The tween's update callback holds a raw pointer to speedRamp_, so it must not outlive this
  // component.
  navSpeedTween.Kill();
}

BaseWeaponControl* PlayerController::CurrentWeapon() const {
  const PlayerShootController* shoot = playerShootController.Get();
  return shoot ? shoot->currentWeaponControl.Get() : nullptr;
}

bool PlayerController::IsAim() const {
  const IPlayerControls* controls = Controls();
  return controls && controls->IsAim();
}

void PlayerController::SetState(PlayerState state) {
  const bool changed = state != currentState;
  currentState = state;
  // Callers may set the same state again without a second trace line. Weapon changes that keep the
  // state call TraceState themselves.
  if (changed) TraceState();
}

void PlayerController::TraceState() {
  engine::Trace& trace = GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  trace.Emit("player", {{"state", ToString(currentState)},
                        {"weapon", ToString(currentweaponType)},
                        {"health", Health()}});
}

void PlayerController::PlaySfx(std::string_view name) const {
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get()) audio->PlaySfx(name, 1.0f);
}

std::int32_t PlayerController::Health() const {
  const PlayerHealth* health = playerHealth.Get();
  return health ? health->health : 0;
}

// ------------------------------------------------------------ initialisation

void PlayerController::Init(const engine::Transform& spawnPoint, WeaponType mainType,
                            float safeTime) {
  engine::World& world = GetWorld();
  DataController* store = DataController::Instance();
  if (!store) {
    engine::Log::Error("No save to arm the player from");
    return;
  }
  // Without a soldier in the save, data keeps the values it already had.
  if (const SoldierInGameData* soldier = store->GetCurrentSoldierIngameData()) data = *soldier;
  engine::Transform& self = GetTransform();
  self.SetPosition(spawnPoint.position());
  self.SetRotation(spawnPoint.rotation());
  safeTime_ = safeTime;

  // The fixed machine gun stands at its point: the soldier comes with his
  // SMG and takes the gun when he walks into the point. Holding the SMG, he
  // counts as armed with it until then.
  const WeaponType carried = mainType == WeaponType::Machinegun ? WeaponType::SMG : mainType;
  // It must not be Machinegun yet: ChangeToStateMachinegun returns at once for a soldier who
  // already counts as holding it, and he would not get the gun.
  currentweaponType = carried;
  if (IAimCamera* camera = Camera()) camera->FollowPlayer(self);
  if (IAimCamera* camera = Camera(); camera && mainType != WeaponType::Machinegun)
    camera->ChangeCamera(mainType == WeaponType::Sniper ? CameraType::Sniper : CameraType::Base);

  if (PlayerHealth* health = playerHealth.Get()) health->InitHP(data.soldierStat.health, safeTime);
  PlayerShootController* shoot = playerShootController.Get();
  if (shoot) shoot->handStability = static_cast<float>(data.soldierStat.handStability);

  engine::GameObject* model =
      world.Service<engine::Templates>().Instantiate("Soldier/" + data.ID, &GetGameObject());
  // A missing model ends the setup here, with position, health and camera already set but no
  // weapon or animator.
  if (!model) {
    engine::Log::Error("No soldier model Soldier/{}", data.ID);
    return;
  }
  model->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  model->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
  playerModel = model;

  // The weapons go into the soldier's right hand.
  if (shoot && !shoot->weaponContainerTrans)
    shoot->weaponContainerTrans = model->FindDescendant(kHandSocket);
  const WeaponInGameData* mainWeapon = store->GetCurrentWeaponInGameData(carried);
  // The hand socket is looked up before this call because the weapon goes into it. A container
  // that was already set is kept.
  if (shoot && mainWeapon) shoot->SpawmMainWeapon(mainWeapon->ID);

  PlayerIK* ik = model->GetComponentInChildren<PlayerIK>(true);
  animatorController = model->GetComponentInChildren<CharactorAnimatorController>(true);
  if (ModelBoneRefrences* bones = boneRefrences.Get()) bones->playerIK = ik;
  // The weapon has to be spawned by now, because its own target tells the left hand where to hold
  // it.
  if (BaseWeaponControl* weapon = CurrentWeapon(); ik && weapon)
    ik->leftHandIKTarget = weapon->leftHandIKTarget;

  std::vector<WeaponInGameData> carriedList;
  if (mainWeapon) carriedList.push_back(*mainWeapon);
  const WeaponInGameData* shotgun = store->GetCurrentWeaponInGameData(WeaponType::ShotGun);
  // The test uses mainType, not carried: a machine gun mission also starts with the SMG but gets
  // no shotgun to swap to.
  if (mainType == WeaponType::SMG && store->gameData.level >= 2 && shotgun) {
    swapHandle = model->GetComponentInChildren<PlayerSwapHandle>(true);
    if (PlayerSwapHandle* swap = swapHandle.Get()) {
      swap->SpawmWeapon(*shotgun);
      carriedList.push_back(*shotgun);
    }
  }
  // The list holds the main weapon first, then the shotgun if he carries one.
  if (IPlayerControls* controls = Controls()) controls->SetUpWeaponUIEquipments(carriedList);

  if (IAimCamera* camera = Camera()) camera->SetDamping(glm::vec3(0.1f, 0.5f, 1.5f), 0.1f);
  if (SceneController* loader = SceneController::Instance())
    loader->allowLoadingDeactivation = true;
  TraceState();
}

void PlayerController::EquipWeapon(WeaponType type) {
  DataController* store = DataController::Instance();
  if (const WeaponInGameData* weapon = store ? store->GetCurrentWeaponInGameData(type) : nullptr)
    TryWeapon(weapon->ID);
  currentweaponType = type;
}

void PlayerController::TryWeapon(std::string_view weaponId) {
  if (PlayerShootController* shoot = playerShootController.Get()) shoot->ChangeMainWeapon(weaponId);
}

// ---------------------------------------------------------------- per frame

void PlayerController::Update() {
  const float dt = GetWorld().GetTime().deltaTime;
  switch (currentState) {
    case PlayerState::Move:
      FollowPath(dt);
      break;
    case PlayerState::Cover:
      CoverInputs();
      break;
    case PlayerState::Heal:
      // While IsHeal is true he stays in this state; the health comes at the end, once IsHeal
      // turns false or there are no controls to ask.
      if (const IPlayerControls* controls = Controls(); controls && controls->IsHeal()) break;
      if (PlayerHealth* health = playerHealth.Get()) health->Heal();
      SetState(PlayerState::Cover);
      ShowWeaponState();
      break;
    case PlayerState::Reload:
      // Two ends are possible, this poll of the controls or a call to OnEndReload; whichever comes
      // first returns him to cover.
      if (const IPlayerControls* controls = Controls(); !controls || !controls->IsReloading())
        SetState(PlayerState::Cover);
      break;
    case PlayerState::Shoot:
      ShootInputs(dt);
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------------- legs

void PlayerController::SendAgentTo(const glm::vec3& point) {
  if (engine::NavMeshAgent* agent = nav.Get()) {
    agent->SetEnabled(true);
    agent->SetDestination(point);
  }
}

void PlayerController::StartWave(const TargetCover& leg) {
  PlayerPoint* next = leg.targetPoint.Get();
  if (!next || next == coverPoint.Get()) {
    engine::Log::Warning("ReTurm");
    return;
  }
  // The old point is read before coverPoint is replaced below: its support camera belongs to the
  // place he leaves, so the base camera takes over.
  if (const PlayerPoint* current = coverPoint.Get(); current && current->supCamPoint)
    if (IAimCamera* camera = Camera()) camera->ChangeCamera(CameraType::Base);
  targetCover = leg;
  coverPoint = next;
  patrolPath.clear();
  reachNode.clear();
  for (const auto& way : leg.paths) {
    patrolPath.push_back(way);
    reachNode.push_back(false);
  }
  currentPathIndex = 0;
  const engine::GameObject* first = patrolPath.empty() ? nullptr : patrolPath.front().Get();
  // After an earlier leg the agent's speed is still the 0 that MoveToCover left, so setting the
  // destination now does not move him yet; the ramp in StartMove does.
  SendAgentTo(first ? first->GetTransform().position() : next->GetTransform().position());

  switch (currentState) {
    case PlayerState::Ready:
    case PlayerState::Cover:
      StartMove();
      break;
    case PlayerState::Shoot:
      // Marks a return as begun, which keeps ShootInputs from starting its own while the routine
      // takes him out of the shot.
      isOutShoot = true;
      StartRoutine(DelayShootToMove());
      break;
    default:
      // A swap, a heal or a throw finishes first. A reload does not hold him, since
      // WaitCoverToMove accepts Reload as well as Cover.
      StartRoutine(WaitCoverToMove());
      break;
  }
}

void PlayerController::FollowPath(float dt) {
  if (engine::GameObject* model = playerModel.Get()) {
    engine::Transform& t = model->GetTransform();
    // Turns by a share of what is left: at a rate of 10 and a frame of 0.02 s the share is 0.2.
    // The clamp keeps a long frame from overshooting.
    t.SetLocalRotation(glm::slerp(t.localRotation(), glm::identity<glm::quat>(),
                                  std::clamp(rotationSlerp * dt, 0.0f, 1.0f)));
  }
  const glm::vec3 here = GetTransform().position();
  const PlayerPoint* point = coverPoint.Get();
  const auto count = static_cast<std::int32_t>(patrolPath.size());
  if (currentPathIndex < count) {
    const auto i = static_cast<std::size_t>(currentPathIndex);
    const engine::GameObject* way = patrolPath[i].Get();
    // A way point that vanished counts as reached.
    if (!reachNode[i] &&
        (!way || FlatDistance(here, way->GetTransform().position()) < kReachDistance)) {
      reachNode[i] = true;
      // With two way points the index goes 0, 1, 2; at 2 the agent is sent to the cover point, and
      // the check after this block takes over.
      ++currentPathIndex;
      const engine::GameObject* nextWay =
          currentPathIndex < count ? patrolPath[i + 1].Get() : nullptr;
      // If the next way point has vanished he heads for the cover point meanwhile; the following
      // frame counts the gap as reached and moves on to what comes after it.
      if (nextWay)
        SendAgentTo(nextWay->GetTransform().position());
      else if (point)
        SendAgentTo(point->GetTransform().position());
    }
    // At most one way point is ticked off per frame, and the cover point is not tested until they
    // are done, even if the path runs close by it.
    return;
  }
  if (!point || FlatDistance(here, point->GetTransform().position()) >= kReachDistance) return;
  if (SupCamPoint* sup = point->supCamPoint.Get())
    if (IAimCamera* camera = Camera())
      camera->ChangeCamera(CameraType::Support, sup->GetTransform());
  MoveToCover();
}

void PlayerController::StartMove() {
  const float factor = targetCover.moveType == MoveType::Sprint ? 1.0f : 0.5f;
  // A ramp still running from an earlier leg would write the same field.
  navSpeedTween.Kill();
  const engine::Handle<engine::NavMeshAgent> agent = nav;
  const float full = moveSpeed;
  // The callback reads the ramp through this pointer and scales moveSpeed by it: a sprint ends at
  // the full speed, other moves at half. Starting from 0 makes him speed up over one second.
  float* ramp = &speedRamp_;
  *ramp = 0.0f;
  navSpeedTween =
      engine::TweenField(*this, &PlayerController::speedRamp_, factor, kSpeedRampSeconds)
          .OnUpdate([agent, full, ramp] {
            if (engine::NavMeshAgent* a = agent.Get()) a->speed = full * *ramp;
          });
  if (engine::NavMeshAgent* a = nav.Get()) a->SetEnabled(true);
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Move(factor);
  if (IAimCamera* camera = Camera()) camera->SetCamSideUseTween(kMoveCamSide, kMoveCamSideSeconds);
  SetState(PlayerState::Move);
  if (IPlayerControls* controls = Controls()) controls->HideState();
}

void PlayerController::CoverCamera() {
  IAimCamera* camera = Camera();
  const PlayerPoint* point = coverPoint.Get();
  if (!camera || !point) return;
  if (const SupCamPoint* sup = point->supCamPoint.Get())
    camera->CoverSunCamState(point->coverType, point->coverDirection, sup->distance);
  else
    camera->CoverState(point->coverType, point->coverDirection);
}

void PlayerController::MoveToCover() {
  // The ramp must stop first, or its next update would overwrite the zero speed set below.
  navSpeedTween.Kill();
  if (engine::NavMeshAgent* agent = nav.Get()) {
    agent->speed = 0.0f;
    agent->SetEnabled(false);
  }
  CharactorAnimatorController* anim = animatorController.Get();
  if (anim) anim->StopMove(true);
  const PlayerPoint* point = coverPoint.Get();
  // At the machine gun he takes neither the cover pose nor the cover camera;
  // ChangeToStateMachinegun has already asked for a camera of its own.
  if (currentweaponType != WeaponType::Machinegun && point) {
    if (anim) anim->Cover(point->coverType, point->coverDirection);
    CoverCamera();
  }
  SetState(PlayerState::Cover);
  if (point) {
    // The turn and the slide take as long as the turn needs at the turning
    // rate, so a soldier already facing the cover settles at once.
    engine::Transform& self = GetTransform();
    const glm::quat to = point->GetTransform().rotation();
    // The dot of two unit quaternions is the cosine of half the angle between them: 0.7071 gives
    // 45 degrees, doubled to 90. The absolute value is needed because q and -q are the same
    // rotation, and the cap keeps a value rounded above 1 from making acos return NaN.
    const float dot = std::min(1.0f, std::abs(glm::dot(self.rotation(), to)));
    const float angle = glm::degrees(2.0f * std::acos(dot));
    // At a rate of 180 a turn of 90 degrees takes 0.5 s. A rate of 0 would divide by zero, so the
    // move then gets no duration.
    const float seconds = rotationSlerp > 0.0f ? angle / rotationSlerp : 0.0f;
    engine::TweenRotateQuaternion(self, to, seconds).SetEase(engine::Ease::OutSine);
    engine::TweenMove(self, point->GetTransform().position(), seconds)
        .SetEase(engine::Ease::OutSine);
  }
  StartRoutine(DelayActiveUI());
}

engine::Routine PlayerController::DelayActiveUI() {
  co_await engine::WaitForSeconds(kActiveUiDelay);
  IPlayerControls* controls = Controls();
  // The weapon is read after the wait, so a gun taken up within those 0.75 s gets its own
  // controls.
  if (currentweaponType == WeaponType::Rocket) {
    if (controls) controls->RoketState();
  } else if (currentweaponType == WeaponType::Machinegun) {
    if (controls) controls->MachineState();
    if (PlayerHealth* health = playerHealth.Get()) health->DelayCanTakeDame();
  } else if (controls) {
    controls->DisplayState();
  }
}

engine::Routine PlayerController::WaitCoverToMove() {
  // If he is already in one of the two states the loop ends without a wait and the walk starts at
  // once.
  while (currentState != PlayerState::Reload && currentState != PlayerState::Cover)
    co_await engine::WaitForSeconds(kPollInterval);
  StartMove();
}

engine::Routine PlayerController::DelayShootToMove() {
  // Lowered together with stopping the routine that would raise it again, so a sniper who lets go
  // now returns without firing.
  isCanShoot = false;
  StopRoutine(delayCanShoot);
  if (PlayerHealth* health = playerHealth.Get()) health->CanTakeDame(false);
  if (currentweaponType == WeaponType::Sniper) {
    // The rifle returns on release, and only while no return has begun:
    // the leg must not count as one, or a soldier still aiming would never
    // come back to cover to walk it.
    isOutShoot = false;
    // The wait ends once the release has brought him back to Cover, and WaitCoverToMove then calls
    // StartMove itself.
    co_await engine::WaitForRoutine(StartRoutine(WaitCoverToMove()));
    co_return;
  }
  // StartMove leaves the Shoot state first, so the next Update follows the path instead of reading
  // the fire input.
  StartMove();
  StopAim();
  if (PlayerHealth* health = playerHealth.Get()) health->CanTakeDame(false);
  if (IAimCamera* camera = Camera()) camera->MoveState();
  if (IPlayerControls* controls = Controls()) controls->HideState();
  EndSlowMotion();
  isOutShoot = false;
}

// ------------------------------------------------------------- cover cycle

void PlayerController::CoverInputs() {
  IPlayerControls* controls = Controls();
  if (!controls) return;
  if (controls->IsReloading()) CoverToReload();
  if (controls->IsAim()) {
    // Aiming with an empty weapon asks the controls for a reload instead; once IsReloading reports
    // it, the check above enters the reload state.
    const BaseWeaponControl* weapon = CurrentWeapon();
    if (weapon && weapon->amountAmmo > 0)
      CoverToShoot();
    else
      controls->OnClickReloadBtn();
  }
  if (controls->IsHeal()) {
    SetState(PlayerState::Heal);
    controls->HideState();
  }
}

engine::Routine PlayerController::SetOutAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  canOutToShoot = true;
}

void PlayerController::CoverToShoot() {
  CharactorAnimatorController* anim = animatorController.Get();
  if (anim) anim->Aim(true, currentweaponType);
  // Lowered so that a quick tap cannot turn him back in the middle of the step: the return waits
  // until the timer or tween of his weapon raises it, 0.45 s in the default case.
  canOutToShoot = false;
  IAimCamera* camera = Camera();
  ICrosshairs* crosshairs = Crosshairs();
  BaseWeaponControl* weapon = CurrentWeapon();
  switch (currentweaponType) {
    case WeaponType::Sniper:
      if (crosshairs) crosshairs->ToggleCrossHair(false);
      if (weapon) weapon->SetActiveScope(true);
      StartRoutine(SetOutAfter(0.3f));
      break;
    case WeaponType::Rocket: {
      if (crosshairs) crosshairs->ChangeCrosshair(2);
      // A direction valued 1 puts the camera side at 0.7; one valued 0 leaves it at 0.5.
      const float side = 0.5f + 0.2f * static_cast<float>(GetCoverDirection());
      // The tween may finish after this component is gone, so the callback holds a handle and not
      // a raw pointer.
      const engine::Handle<PlayerController> self(this);
      if (camera) {
        camera->SetCamSideUseTween(side, 0.35f);
        camera->SetVerticalArmLengthUseTween(0.5f, 0.35f);
        camera->SetVerticalFOVUseTween(30.0f, 0.35f, [self] {
          if (PlayerController* p = self.Get()) p->canOutToShoot = true;
        });
      } else {
        // No tween will run to raise the flag, and without it he could not return to cover.
        canOutToShoot = true;
      }
      break;
    }
    case WeaponType::Machinegun:
      if (crosshairs) crosshairs->ChangeCrosshair(4);
      if (camera) camera->SetVerticalFOVUseTween(40.0f, 0.25f, nullptr);
      StartRoutine(SetOutAfter(0.1f));
      break;
    default:
      if (crosshairs) crosshairs->ChangeCrosshair(currentweaponType == WeaponType::ShotGun ? 3 : 2);
      if (camera) camera->AimState(GetCoverType(), GetCoverDirection());
      StartRoutine(SetOutAfter(0.45f));
      break;
  }
  SetState(PlayerState::Shoot);
  if (IPlayerControls* controls = Controls()) controls->ShootState();
  if (ModelBoneRefrences* bones = boneRefrences.Get())
    if (PlayerIK* ik = bones->playerIK.Get()) ik->UpperChestIKWeight(1.0f, kAimWeightSeconds);
  // The routine is remembered so that a return, a reload or a new leg can cancel it before it
  // makes him ready to fire.
  delayCanShoot = StartRoutine(StartDelayCanShoot());
}

engine::Routine PlayerController::StartDelayCanShoot() {
  const BaseWeaponControl* weapon = CurrentWeapon();
  co_await engine::WaitForSeconds(weapon ? weapon->StartDelay() : 0.0f);
  isCanShoot = true;
  // At the machine gun DelayActiveUI makes this call after he arrives, so it is not repeated for a
  // shot.
  if (currentweaponType != WeaponType::Machinegun)
    if (PlayerHealth* health = playerHealth.Get()) health->DelayCanTakeDame();
}

void PlayerController::ShootInputs(float dt) {
  if (engine::GameObject* model = playerModel.Get()) {
    float yaw = 0.0f;
    if (IAimCamera* camera = Camera()) yaw = YawOf(camera->GetTargetRotation());
    engine::Transform& t = model->GetTransform();
    // The same share-per-frame turn as in FollowPath, but towards the camera's yaw plus the
    // model's own offset.
    t.SetLocalRotation(glm::slerp(t.localRotation(), Yaw(yaw + rotationYOffset),
                                  std::clamp(rotationSlerp * dt, 0.0f, 1.0f)));
  }
  const bool held = IsAim();
  PlayerShootController* shoot = playerShootController.Get();
  switch (currentweaponType) {
    case WeaponType::Sniper:
    case WeaponType::Rocket:
      // These two weapons fire on release. If he lets go before isCanShoot is up, he returns
      // without a shot and without a delay; otherwise the shot is started and the return follows
      // 0.5 s later.
      if (!held && canOutToShoot && !isOutShoot) {
        isOutShoot = true;
        float delay = 0.0f;
        if (isCanShoot) {
          if (shoot) shoot->ShootDelay(currentweaponType);
          delay = kReleaseShotDelay;
        }
        ShootToCover(delay);
      }
      break;
    default: {
      if (!held && canOutToShoot) {
        // With fire let go and a return under way, neither a shot nor a reload may start from
        // here.
        if (isOutShoot) return;
        isOutShoot = true;
        ShootToCover(0.0f);
      }
      // The call repeats on each frame while isCanShoot is up; nothing here spaces the shots. On
      // the frame of release ShootToCover has just lowered the flag, so no further shot starts.
      if (isCanShoot && shoot) shoot->ShootDelay(currentweaponType);
      const IPlayerControls* controls = Controls();
      if (controls && controls->IsReloading()) {
        EndSlowMotion();
        ShootToReload();
      }
      break;
    }
  }
}

void PlayerController::ShootToCover(float timeDelay) {
  isCanShoot = false;
  // Without this, a routine still waiting would raise isCanShoot again during the return.
  StopRoutine(delayCanShoot);
  delayShootToCover = StartRoutine(DelayShootToCover(timeDelay));
}

void PlayerController::StopAim() {
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Aim(false);
  if (ModelBoneRefrences* bones = boneRefrences.Get())
    if (PlayerIK* ik = bones->playerIK.Get()) ik->UpperChestIKWeight(0.0f, kAimWeightSeconds);
}

void PlayerController::ShowCoverCrosshair() {
  if (ICrosshairs* crosshairs = Crosshairs())
    crosshairs->ChangeCrosshair(currentweaponType == WeaponType::ShotGun ? 1 : 0);
}

void PlayerController::EndSlowMotion() {
  if (TimeController* time = TimeController::Instance(); time && time->isSlowMotion)
    time->DoKillSlowMotion();
}

void PlayerController::ShowWeaponState() {
  if (IPlayerControls* controls = Controls()) {
    if (currentweaponType == WeaponType::Machinegun)
      controls->MachineState();
    else
      controls->DisplayState();
  }
}

void PlayerController::SetHorizontalYaw(float degrees) {
  engine::GameObject* model = playerModel.Get();
  if (!model) return;
  // The model only ever turns about the vertical.
  engine::TweenLocalRotateQuaternion(model->GetTransform(), Yaw(degrees), kYawReturnSeconds);
}

engine::Routine PlayerController::DelayShootToCover(float timeDelay) {
  if (timeDelay > 0.0f) co_await engine::WaitForSeconds(timeDelay);
  BaseWeaponControl* weapon = CurrentWeapon();
  if (IsAim() && weapon && weapon->amountAmmo > 0) {
    // Fire pressed again within the delay: he stays out, ready at once.
    isOutShoot = false;
    isCanShoot = true;
    co_return;
  }
  if (CharactorAnimatorController* anim = animatorController.Get())
    anim->Aim(false, GetCoverType(), GetCoverDirection());
  if (weapon) weapon->SetActiveScope(false);
  if (ModelBoneRefrences* bones = boneRefrences.Get())
    if (PlayerIK* ik = bones->playerIK.Get()) ik->UpperChestIKWeight(0.0f, kAimWeightSeconds);

  if (currentweaponType == WeaponType::Machinegun) {
    if (IPlayerControls* controls = Controls()) controls->MachineState();
    if (IAimCamera* camera = Camera())
      camera->SetVerticalFOVUseTween(kMachineGunFovOut, kMachineGunFovOutSeconds, nullptr);
    // No cover pose is awaited at the machine gun, so the end of the zoom decides when he is back
    // in cover.
    co_await engine::WaitForSeconds(kMachineGunFovOutSeconds);
    isOutShoot = false;
    SetState(PlayerState::Cover);
    if (ICrosshairs* crosshairs = Crosshairs()) crosshairs->ChangeCrosshair(0);
    co_return;
  }

  if (PlayerHealth* health = playerHealth.Get()) health->CanTakeDame(false);
  if (IPlayerControls* controls = Controls()) controls->DisplayState();
  CoverCamera();
  EndSlowMotion();
  if (engine::GameObject* model = playerModel.Get()) {
    const float yaw = YawOf(model->GetTransform().localRotation());
    if (yaw > maxHorizontalAngle)
      SetHorizontalYaw(maxHorizontalAngle);
    else if (yaw < minHorizontalAngle)
      SetHorizontalYaw(minHorizontalAngle);
  }
  // He counts as back once the cover pose has settled on layer 0. Until then isOutShoot stays up
  // and holds off a second return. A missing controller ends the wait at once.
  for (;;) {
    const CharactorAnimatorController* anim = animatorController.Get();
    if (!anim || anim->IsInState("Cover", 0)) break;
    co_await engine::WaitForSeconds(kPollInterval);
  }
  isOutShoot = false;
  SetState(PlayerState::Cover);
  ShowCoverCrosshair();
}

// ---------------------------------------------------------------- reloads

void PlayerController::StartReload() {
  // A routine still waiting would otherwise raise isCanShoot in the middle of the reload.
  StopRoutine(delayCanShoot);
  BaseWeaponControl* weapon = CurrentWeapon();
  if (IPlayerControls* controls = Controls()) controls->Reloading(kReloadTime);
  if (currentweaponType == WeaponType::Machinegun) {
    // The gun goes along as a handle, so the refill reaches the one being reloaded even if he
    // holds another by then, and is dropped if it is gone.
    StartRoutine(ReloadMachineGun(engine::Handle<BaseWeaponControl>(weapon)));
    PlaySfx("PlayerReloadMachineGun");
  } else {
    if (CharactorAnimatorController* anim = animatorController.Get())
      anim->Reload(weapon && weapon->magazinHandle ? 0 : 1);
    PlaySfx("PlayerReloadSMG");
  }
}

engine::Routine PlayerController::ReloadMachineGun(engine::Handle<BaseWeaponControl> weapon) {
  co_await engine::WaitForSeconds(kReloadTime);
  if (BaseWeaponControl* w = weapon.Get()) w->ReloadAmmo();
}

void PlayerController::CoverToReload() {
  SetState(PlayerState::Reload);
  StartReload();
}

void PlayerController::ShootToReload() {
  SetState(PlayerState::Reload);
  StartReload();
  isCanShoot = false;
  if (PlayerHealth* health = playerHealth.Get()) health->CanTakeDame(false);
  StopAim();
  ShowCoverCrosshair();
  if (currentweaponType == WeaponType::Machinegun) {
    if (IPlayerControls* controls = Controls()) controls->MachineState();
    if (IAimCamera* camera = Camera())
      camera->SetVerticalFOVUseTween(kMachineGunFovOut, kMachineGunFovOutSeconds, nullptr);
  } else {
    if (IPlayerControls* controls = Controls()) controls->DisplayState();
    CoverCamera();
  }
}

void PlayerController::OnEndReload() {
  // A late call, say once a leg has begun and the state is Move, must not pull him back into
  // cover.
  if (currentState == PlayerState::Reload) SetState(PlayerState::Cover);
}

// ------------------------------------------------------ grenades and swaps

void PlayerController::OnGrenade() {
  const GameManager* manager = GameManager::Instance();
  const LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
  const engine::Transform* enemy = level ? level->FindClosestEnemy() : nullptr;
  // Without an enemy, or outside cover, the request is dropped before the animator or the state is
  // touched.
  if (!enemy || currentState != PlayerState::Cover) return;
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Holster();
  SetState(PlayerState::Swap);
  // The position is copied now, so 0.7 s later he still aims at where the enemy stood when the
  // throw was asked for.
  StartRoutine(DelayChangeToGrenadeState(enemy->position(), true));
}

void PlayerController::CoverToGrenade() {
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Holster();
  SetState(PlayerState::Swap);
  // The zero vector is a filler: with hasTarget false the routine takes the camera's direction
  // instead.
  StartRoutine(DelayChangeToGrenadeState(glm::vec3(0.0f), false));
}

engine::Routine PlayerController::DelayChangeToGrenadeState(glm::vec3 target, bool hasTarget) {
  co_await engine::WaitForSeconds(kGrenadeHolsterSeconds);
  engine::GameObject* model = playerModel.Get();
  // Searched for on the first throw and then kept; a later throw searches again only if the handle
  // has become empty.
  if (!grenadeThrowHandle && model)
    grenadeThrowHandle = model->GetComponentInChildren<PlayerGrenadeThrowHandle>(true);
  float pitch = 0.0f;
  if (hasTarget) {
    if (PlayerGrenadeThrowHandle* handle = grenadeThrowHandle.Get())
      handle->targetPoint = target + glm::vec3(0.0f, 1.0f, 0.0f);
    // quatLookAt points -Z along its direction, so the negated vector makes +Z, the forward that
    // PitchOf reads, face the target. A target at his own position has no direction and leaves the
    // pitch at 0.
    const glm::vec3 to = target - GetTransform().position();
    if (glm::length(to) > 1e-5f)
      pitch = PitchOf(glm::quatLookAt(-glm::normalize(to), glm::vec3(0.0f, 1.0f, 0.0f)));
  } else if (IAimCamera* camera = Camera()) {
    pitch = PitchOf(camera->GetTargetRotation());
  }
  SetState(PlayerState::Grenade);
  if (CharactorAnimatorController* anim = animatorController.Get())
    anim->ThrowGrenade(GetCoverDirection());
  if (model)
    engine::TweenLocalRotateQuaternion(model->GetTransform(), Yaw(pitch - 45.0f),
                                       kGrenadeTurnSeconds);
}

void PlayerController::OnEndGrenade() {
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    anim->Equip();
    // Lowers the AIM flag that ThrowGrenade raised.
    anim->Aim(false);
  }
  // He stays in Swap while the weapon comes back up; OnEndSwap then moves him to Cover.
  SetState(PlayerState::Swap);
  if (IPlayerControls* controls = Controls()) controls->DisplayState();
}

void PlayerController::OnSwap() {
  CharactorAnimatorController* anim = animatorController.Get();
  // During a grenade this call cancels the throw and brings the weapon back without SwapWeapon;
  // from cover it makes a real swap. In other states it does nothing.
  if (currentState == PlayerState::Grenade) {
    if (anim) anim->CancerGrenade();
    SetState(PlayerState::Swap);
    StartRoutine(DelayEquipAfterCancel());
  } else if (currentState == PlayerState::Cover) {
    if (anim) anim->Holster();
    SetState(PlayerState::Swap);
    StartRoutine(DelaySwap());
  }
}

engine::Routine PlayerController::DelayEquipAfterCancel() {
  co_await engine::WaitForSeconds(kCancelEquipSeconds);
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Equip();
}

engine::Routine PlayerController::DelaySwap() {
  co_await engine::WaitForSeconds(kSwapHolsterSeconds);
  // The exchange sits between the two triggers: 0.5 s after Holster and just before Equip.
  if (PlayerSwapHandle* swap = swapHandle.Get()) swap->SwapWeapon();
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Equip();
}

void PlayerController::OnEndSwap() {
  // A swap that ends while he already walks must not replace Move, or FollowPath would stop
  // running.
  if (currentState == PlayerState::Move) return;
  // The type follows the weapon he holds now, so the same code serves a swap either way, a
  // finished throw and a cancelled one.
  if (const BaseWeaponControl* weapon = CurrentWeapon()) currentweaponType = weapon->type;
  SetState(PlayerState::Cover);
  ShowCoverCrosshair();
}

// --------------------------------------------------- fixed guns and rockets

void PlayerController::ChangeToStateMachinegun(engine::GameObject& machineGun) {
  if (currentweaponType == WeaponType::Machinegun) return;
  MachinegunControl* gun = machineGun.GetComponentInChildren<MachinegunControl>(true);
  PlayerShootController* shoot = playerShootController.Get();
  if (!gun || !shoot) return;
  currentweaponType = WeaponType::Machinegun;
  // CurrentWeapon reads the handle that the next step replaces, so the old weapon has to be hidden
  // before that.
  if (BaseWeaponControl* previous = CurrentWeapon()) previous->GetGameObject().SetActive(false);
  shoot->currentWeaponControl = gun;
  gun->ReloadAmmo();
  if (IAimCamera* camera = Camera()) {
    engine::GameObject* assembly = gun->gunAssemblyTrans.Get();
    camera->ChangeCamera(CameraType::Machinegun,
                         assembly ? assembly->GetTransform() : gun->GetTransform());
  }
  std::vector<WeaponInGameData> list;
  if (DataController* store = DataController::Instance())
    if (const WeaponInGameData* d = store->GetCurrentWeaponInGameData(WeaponType::Machinegun))
      list.push_back(*d);
  if (IPlayerControls* controls = Controls()) controls->SetUpWeaponUIEquipments(list);
  // The state has not changed, so SetState would trace nothing; the new weapon is reported here.
  TraceState();
}

void PlayerController::ChangeToStateRocket(engine::GameObject& rocketLauncher) {
  if (currentweaponType == WeaponType::Rocket) return;
  RocketControl* rocket = rocketLauncher.GetComponentInChildren<RocketControl>(true);
  if (!rocket) return;
  // The type changes at once, but the launcher does not become the current weapon until
  // DelayPickUpRocket installs it, so for a while the two can differ.
  currentweaponType = WeaponType::Rocket;
  if (IAimCamera* camera = Camera()) {
    camera->ChangeCamera(CameraType::Rocket);
    camera->CoverState(GetCoverType(), GetCoverDirection());
  }
  if (IPlayerControls* controls = Controls()) controls->SetUpWeaponUIEquipments({});
  StartRoutine(DelayPickUpRocket(engine::Handle<RocketControl>(rocket)));
  TraceState();
}

engine::Routine PlayerController::DelayPickUpRocket(engine::Handle<RocketControl> rocket) {
  for (;;) {
    const CharactorAnimatorController* anim = animatorController.Get();
    // Waits for him to leave the cover pose, not to reach it: the loop goes on while IsInState is
    // true.
    if (!anim || !anim->IsInState("Cover", 0)) break;
    co_await engine::WaitForSeconds(kPollInterval);
  }
  co_await engine::WaitForSeconds(kRocketStepSeconds);
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Holster();
  SetState(PlayerState::Swap);
  co_await engine::WaitForSeconds(kRocketStepSeconds);
  // At least two seconds have passed since the pickup began, so the launcher is fetched again
  // through its handle and may be gone.
  RocketControl* launcher = rocket.Get();
  PlayerShootController* shoot = playerShootController.Get();
  if (!launcher || !shoot) co_return;
  // If the launcher is already the current weapon, hiding the previous one would hide the launcher
  // itself.
  if (BaseWeaponControl* previous = CurrentWeapon(); previous && previous != launcher)
    previous->GetGameObject().SetActive(false);
  shoot->currentWeaponControl = launcher;
  if (engine::GameObject* container = shoot->weaponContainerTrans.Get()) {
    // The zero offset and rotation place the launcher exactly on the socket, whatever pose it had
    // before.
    launcher->GetTransform().SetParent(&container->GetTransform(), false);
    launcher->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    launcher->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
  }
  if (ModelBoneRefrences* bones = boneRefrences.Get())
    if (PlayerIK* ik = bones->playerIK.Get()) ik->leftHandIKTarget = launcher->leftHandIKTarget;
  launcher->ReloadAmmo();
  SetState(PlayerState::Cover);
}

// ------------------------------------------------------- hits, death, end

void PlayerController::GetHit() {
  CharactorAnimatorController* anim = animatorController.Get();
  // With the sniper rifle a hit causes no reaction. With other weapons, a hit while a reaction
  // plays or fades in on layer 5 is dropped, not queued.
  if (currentweaponType == WeaponType::Sniper || !anim || anim->IsPlayingState("GetHit", 5)) return;
  anim->GetHit(GetWorld().GetRandom().Range(0, 2));
}

void PlayerController::OnDead() {
  SetState(PlayerState::Dead);
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->OnDead(glm::vec3(0.0f));
  if (IFightHud* hud = Fight().hud.Get()) hud->OnFail();
  if (IPlayerControls* controls = Controls()) {
    controls->HideState();
    // Lets go of the aim, so that after a revive DelayShootToCover does not take it for fire
    // pressed again and leave him standing out.
    controls->SetAim(false);
  }
  IAimCamera* camera = Camera();
  // Set before ChangeCamera so that it applies to that change; Revive does the same with a cut.
  if (camera) camera->SetBlend(engine::BlendStyle::EaseIn, 1.0f);
  if (currentweaponType == WeaponType::Sniper) {
    if (BaseWeaponControl* weapon = CurrentWeapon()) weapon->SetActiveScope(false);
    if (camera) camera->SetActiveLensRenderCamera(false);
  }
  if (camera) {
    camera->ChangeCamera(CameraType::Dead);
    ModelBoneRefrences* bones = boneRefrences.Get();
    PlayerIK* ik = bones ? bones->playerIK.Get() : nullptr;
    engine::GameObject* upperChest = ik ? ik->upperChestBone.Get() : nullptr;
    // Falls back to the chest bone, and to null if that is not there either.
    camera->SetLookAt(upperChest ? &upperChest->GetTransform() : GetHeadTargetTrans());
    camera->TriggerDeadImpulse();
  }
}

void PlayerController::Revive() {
  if (PlayerHealth* health = playerHealth.Get()) health->Revive();
  // The death routine switched the animator off. The return at the end polls for its "Cover"
  // state, so it has to run again first.
  if (CharactorAnimatorController* anim = animatorController.Get())
    if (engine::Animator* animator = anim->animator.Get()) animator->SetEnabled(true);
  if (IPlayerControls* controls = Controls()) controls->SetDisplay(true);
  if (IAimCamera* camera = Camera()) {
    camera->SetBlend(engine::BlendStyle::Cut, 0.0f);
    const PlayerPoint* point = coverPoint.Get();
    // A support camera at his point takes priority over the camera of his weapon, and its distance
    // and arm length are restored with it.
    if (SupCamPoint* sup = point ? point->supCamPoint.Get() : nullptr) {
      camera->ChangeCamera(CameraType::Support, sup->GetTransform());
      camera->SetCamDistanceUseTween(sup->distance, 0.5f);
      camera->SetVerticalArmLengthUseTween(sup->verticalArmLenght, 0.5f);
    } else {
      switch (currentweaponType) {
        case WeaponType::Sniper:
          camera->ChangeCamera(CameraType::Sniper);
          break;
        case WeaponType::Rocket:
          camera->ChangeCamera(CameraType::Rocket);
          break;
        case WeaponType::Machinegun:
          if (BaseWeaponControl* weapon = CurrentWeapon()) {
            const auto* gun = dynamic_cast<const MachinegunControl*>(weapon);
            // A weapon that is not a MachinegunControl, or a gun without an assembly, is framed by
            // its own transform.
            engine::GameObject* assembly = gun ? gun->gunAssemblyTrans.Get() : nullptr;
            camera->ChangeCamera(CameraType::Machinegun,
                                 assembly ? assembly->GetTransform() : weapon->GetTransform());
          }
          break;
        default:
          camera->ChangeCamera(CameraType::Base);
          break;
      }
    }
  }
  // Takes the ordinary way back from a shot, which lowers the flags, restores the cover camera and
  // pose, and ends in Cover.
  ShootToCover(0.0f);
}

void PlayerController::OnWin() {
  // Routines go first: a pending DelayShootToCover or WaitCoverToMove would otherwise replace Win
  // with Cover or Move.
  StopAllRoutines();
  SetState(PlayerState::Win);
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Aim(false);
  if (IPlayerControls* controls = Controls()) controls->HideState();
}

void PlayerController::Recoil(WeaponType type) {
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->Recoil(type);
}

// --------------------------------------------------------------- queries

CoverType PlayerController::GetCoverType() const {
  const PlayerPoint* point = coverPoint.Get();
  // Before the first leg there is no point, so callers get None here and Left from
  // GetCoverDirection.
  return point ? point->coverType : CoverType::None;
}

CoverDirection PlayerController::GetCoverDirection() const {
  const PlayerPoint* point = coverPoint.Get();
  return point ? point->coverDirection : CoverDirection::Left;
}

engine::Transform* PlayerController::GetHeadTargetTrans() {
  ModelBoneRefrences* bones = boneRefrences.Get();
  PlayerIK* ik = bones ? bones->playerIK.Get() : nullptr;
  // The transform handed out is the chest bone's. It is null while the bone references, the IK or
  // the bone are not set, so a caller has to check it.
  engine::GameObject* chest = ik ? ik->chestBone.Get() : nullptr;
  return chest ? &chest->GetTransform() : nullptr;
}

}  // namespace game

/*
 * Holds one camera control per CameraType and shows the chosen mode by switching the controls'
 * game objects on and off; framing calls go to whichever control is current. LateUpdate first lets
 * the brain place the main camera, then casts a ray from it, and the aim queries answer from that
 * stored result. Shakes compete through impluseRank: a recoil is refused while an explosion holds
 * a higher rank, and the end of the explosion's noise tween gives the rank back. The manager
 * publishes itself and the scope camera in FightLinks on registration and withdraws both on
 * destruction.
 */
#include "game/cameras/CameraManager.h"

#include <utility>

#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/FieldTween.h"
#include "game/cameras/SniperAimCamera.h"
#include "game/core/LayerConfig.h"

namespace game {
namespace {

// Indexed by the numeric value of CameraType, so the order here has to follow the enum.
constexpr std::array<std::string_view, 7> kCameraTypeNames = {
    "Base", "Sniper", "Machinegun", "Rocket", "Support", "Dead", "KillEnemy"};

// Shake ranks: an explosion's noise outranks every recoil until it has died away.
constexpr int kRecoilRank = 1;
constexpr int kSmallExplosionRank = 2;
constexpr int kBigExplosionRank = 3;

// The camera's noise amplitude, eased to `end`; tied to the manager.
engine::Tween TweenNoiseAmplitude(CameraManager& manager, engine::VirtualCamera& camera, float end,
                                  float duration) {
  // The tween's callbacks run after this function returns and may outlast the camera, so they hold
  // a handle; once it is empty the getter reads 0 and the setter does nothing.
  const engine::Handle<engine::VirtualCamera> handle(&camera);
  return engine::To(
             manager.GetWorld(),
             [handle] {
               const engine::VirtualCamera* c = handle.Get();
               return c ? c->noise.amplitudeGain : 0.0f;
             },
             [handle](float v) {
               if (engine::VirtualCamera* c = handle.Get()) c->noise.amplitudeGain = v;
             },
             end, duration)
      .SetTarget(static_cast<engine::Component&>(manager));
}

}  // namespace

// A value beyond the table yields "Unknown" instead of reading past its end.
std::string_view CameraTypeName(CameraType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < kCameraTypeNames.size() ? kCameraTypeNames[i] : std::string_view("Unknown");
}

void CameraManager::OnRegistration() {
  // References that are already set win; the lookups and the new "AimTarget" object only fill
  // empty ones.
  if (!mainCamera) mainCamera = GetGameObject().GetComponent<engine::Camera>();
  if (!impulseSource) impulseSource = GetGameObject().GetComponent<engine::ImpulseSource>();
  if (!aimTargetTrans) aimTargetTrans = &GetWorld().CreateObject("AimTarget");
  FightLinks& links = FightLinks::Of(GetWorld());
  links.camera.Set(*this, *this);
  // The scope camera waits inactive on the lens camera's object.
  if (engine::Camera* lens = lensRenderTextureCamera.Get())
    if (auto* scope = lens->GetGameObject().GetComponent<SniperAimCamera>())
      links.scope.Set(*scope, *scope);
}

void CameraManager::OnDestroy() {
  FightLinks& links = FightLinks::Of(GetWorld());
  links.camera.ClearIf(this);
  // The scope is found again through the lens camera, just as at registration, so that the link is
  // cleared for the same object.
  if (engine::Camera* lens = lensRenderTextureCamera.Get())
    links.scope.ClearIf(lens->GetGameObject().GetComponent<SniperAimCamera>());
}

// Null when the list is too short for the type or its slot is empty, which callers treat as "mode
// not available".
CameraBaseControl* CameraManager::GetControl(CameraType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < virtualCameras.size() ? virtualCameras[i].Get() : nullptr;
}

void CameraManager::LateUpdate() {
  // While inactive, neither the brain nor the ray runs, so the aim target object stays at its last
  // position.
  if (!isActive) return;
  // The brain places the main camera first, so the ray starts from the view
  // shown this frame.
  if (engine::Camera* camera = mainCamera.Get())
    if (auto* brain = camera->GetGameObject().GetComponent<engine::CameraBrain>())
      brain->ManualUpdate();
  CastCentreRay();
}

// Stores the hit for the aim queries and moves the aim target object to the aim point. Without a
// main camera it returns early and the previous result stays in place.
void CameraManager::CastCentreRay() {
  engine::Camera* camera = mainCamera.Get();
  if (!camera) return;
  const LayerConfig* layers = RegisteredIn<LayerConfig>(&GetWorld());
  const std::uint32_t mask = layers ? layers->rayCastMask : engine::kDefaultRaycastLayers;
  const glm::vec3 origin = camera->position();
  const glm::vec3 forward = camera->forward();
  engine::RaycastHit hit;
  // The aim point for a miss: from the origin looking along (0, 0, 1) it is (0, 0, 50). A hit
  // replaces it below, so the target object gets a position either way.
  glm::vec3 aimPoint = origin + forward * kAimDistance;
  if (GetWorld().Service<engine::PhysicsWorld>().Raycast(origin, forward, kAimDistance, hit,
                                                         mask)) {
    aimHit = hit;
    // The hit carries a bare collider pointer; the handle beside it lets AimHit notice when that
    // collider has been destroyed between two rays.
    aimCollider_ = hit.collider;
    aimPoint = hit.point;
  } else {
    // A miss clears both the hit and the handle, or the queries would go on reporting the last
    // thing aimed at.
    aimHit = engine::RaycastHit{};
    aimCollider_.Reset();
  }
  if (engine::GameObject* target = aimTargetTrans.Get())
    target->GetTransform().SetPosition(aimPoint);
}

// Rewrites the collider pointer from the handle before handing the hit out, which is why aimHit is
// mutable. Read the hit through here rather than from the field; the reference shows the next
// ray's result once that ray is cast.
const engine::RaycastHit& CameraManager::AimHit() const {
  aimHit.collider = aimCollider_.Get();
  return aimHit;
}

glm::vec3 CameraManager::GetAimTargetPosition() const {
  const engine::GameObject* target = aimTargetTrans.Get();
  // With no aim target object the answer is the world origin, which a caller can't tell from a
  // real aim point there.
  return target ? target->GetTransform().position() : glm::vec3(0.0f);
}

bool CameraManager::IsAimTarget(std::uint32_t mask) const {
  engine::RaycastHit hit;
  return IsAimTarget(mask, hit);
}

// True when the ray hit something whose layer is in the mask. `hit` is written only then; on false
// the caller's value is left alone. Copying aimHit is sound here because the AimHit call has just
// refreshed its collider.
bool CameraManager::IsAimTarget(std::uint32_t mask, engine::RaycastHit& hit) const {
  const engine::Collider* collider = AimHit().collider;
  if (!collider || !(mask & engine::Layers::MaskOf(collider->GetGameObject().GetLayer())))
    return false;
  hit = aimHit;
  return true;
}

// The same test without a layer filter: whatever collider the ray hit counts.
bool CameraManager::IsAimTarget(engine::RaycastHit& hit) const {
  if (!AimHit().collider) return false;
  hit = aimHit;
  return true;
}

glm::quat CameraManager::GetTargetRotation() {
  // Before any mode is chosen the first control stands in as the current one. It is neither
  // activated nor recorded as the mode, so the first ChangeCamera still does both and writes its
  // trace line.
  if (!currentVirtualCamnera && !virtualCameras.empty())
    currentVirtualCamnera = virtualCameras.front();
  const CameraBaseControl* current = Current();
  return current ? current->GetTargetRotation() : glm::identity<glm::quat>();
}

float CameraManager::GetStability() const {
  const CameraBaseControl* current = Current();
  return current ? current->stability : 0.0f;
}

engine::Transform* CameraManager::RigTransform() {
  engine::Camera* camera = mainCamera.Get();
  return camera ? &camera->GetTransform() : nullptr;
}

// Switches to the mode's control. An unavailable mode changes nothing, so the present camera stays
// on.
void CameraManager::ChangeCamera(CameraType type) {
  CameraBaseControl* chosen = GetControl(type);
  if (!chosen) return;
  // The others go off before the chosen one goes on; the chosen one is skipped, so choosing it
  // again doesn't switch it off and on.
  for (const auto& control : virtualCameras)
    if (CameraBaseControl* c = control.Get(); c && c != chosen) c->GetGameObject().SetActive(false);
  chosen->GetGameObject().SetActive(true);
  currentVirtualCamnera = chosen;
  // Comes after the activation on purpose: asking for the same mode again still makes sure its
  // object is on, but adds no second trace line. hasMode_ is needed because mode_ starts as Base,
  // and a first switch to Base must be traced too.
  if (hasMode_ && mode_ == type) return;
  hasMode_ = true;
  mode_ = type;
  if (engine::Trace& trace = GetWorld().GetTrace(); trace.Enabled())
    trace.Emit("camera", {{"mode", CameraTypeName(type)}});
}

// Hangs the pivots of these four modes on the player; the remaining modes keep the pivots they
// have. A mode without a control or a pivot is skipped.
void CameraManager::FollowPlayer(engine::Transform& player) {
  for (const CameraType type :
       {CameraType::Base, CameraType::Sniper, CameraType::Rocket, CameraType::Dead}) {
    const CameraBaseControl* control = GetControl(type);
    engine::GameObject* pivot = control ? control->targetTrans.Get() : nullptr;
    if (pivot) pivot->GetTransform().SetParent(&player, false);
  }
}

void CameraManager::ChangeCamera(CameraType type, engine::Transform& target) {
  // The target is set before the switch, so the camera already has it when its object is
  // activated.
  if (CameraBaseControl* chosen = GetControl(type)) chosen->SetTarget(&target.GetGameObject());
  ChangeCamera(type);
}

void CameraManager::SetBlend(engine::BlendStyle style, float time) {
  engine::Camera* camera = mainCamera.Get();
  if (auto* brain = camera ? camera->GetGameObject().GetComponent<engine::CameraBrain>() : nullptr)
    brain->defaultBlend = engine::BlendDefinition{style, time};
}

// Stops or resumes LateUpdate's work and hides or shows the current control with it. The choice of
// mode is kept.
void CameraManager::SetActive(bool active) {
  isActive = active;
  if (CameraBaseControl* current = Current()) current->GetGameObject().SetActive(active);
}

void CameraManager::SetActiveLensRenderCamera(bool active) {
  // The two cameras get opposite states: raising the scope enables the lens camera and disables
  // the main one.
  if (engine::Camera* lens = lensRenderTextureCamera.Get()) lens->SetEnabled(active);
  if (engine::Camera* camera = mainCamera.Get()) camera->SetEnabled(!active);
}

// Framing presets.

CoverFrame CoverFrameOf(CoverType coverType, CoverDirection coverDirection) {
  // Any direction other than Right takes the left-hand numbers.
  const bool right = coverDirection == CoverDirection::Right;
  // In order: side, vertical arm, aim distance. High cover on the right gives 0.8, 0.2 and 2.0; on
  // the left the side mirrors to 0.2.
  if (coverType == CoverType::HightCover) return {right ? 0.8f : 0.2f, right ? 0.2f : 0.25f, 2.0f};
  return {right ? 0.7f : 0.45f, 0.4f, 1.5f};
}

// Frames the current camera for a cover. The distance comes from the caller, not from the frame's
// aimDistance, which belongs to AimState. High cover on the right at 2.5 eases to side 0.8, arm
// 0.2, distance 2.5 and field of view 60.
void CameraManager::CoverFraming(CoverType coverType, CoverDirection coverDirection,
                                 float distance) {
  CameraBaseControl* c = Current();
  if (!c) return;
  const CoverFrame frame = CoverFrameOf(coverType, coverDirection);
  if (coverType == CoverType::HightCover) {
    c->SetCamSideUseTween(frame.side, 0.5f);
    c->SetVerticalArmLengthUseTween(frame.verticalArm, 0.5f);
    c->SetCamDistanceUseTween(distance, 0.35f);
  } else if (coverType == CoverType::LowCover) {
    c->SetCamSideUseTween(frame.side, 0.5f);
    c->SetVerticalArmLengthUseTween(frame.verticalArm, 0.35f);
    c->SetCamDistanceUseTween(distance, 0.35f);
  }
  // Runs for every cover type, even one that is neither high nor low, and so undoes the narrow
  // view that AimState sets.
  c->SetVerticalFOVUseTween(60.0f, 0.35f);
}

void CameraManager::CoverState(CoverType coverType, CoverDirection coverDirection) {
  CoverFraming(coverType, coverDirection, 2.5f);
}

void CameraManager::CoverSunCamState(CoverType coverType, CoverDirection coverDirection,
                                     float distance) {
  CoverFraming(coverType, coverDirection, distance);
}

// Moves in to 2.0 for high cover or 1.5 for low and narrows the view to 35. The direction doesn't
// matter, since aimDistance is the same on both sides; Left is passed just to fill the argument.
void CameraManager::AimState(CoverType coverType, CoverDirection /*coverDirection*/) {
  CameraBaseControl* c = Current();
  if (!c || coverType == CoverType::None) return;
  c->SetCamDistanceUseTween(CoverFrameOf(coverType, CoverDirection::Left).aimDistance, 0.5f);
  c->SetVerticalFOVUseTween(35.0f, 0.5f);
}

// Centres the camera and widens the view again. Distance and vertical arm aren't touched, so they
// keep what the last cover or aim state gave them.
void CameraManager::MoveState() {
  CameraBaseControl* c = Current();
  if (!c) return;
  c->SetCamSideUseTween(0.5f, 0.5f);
  c->SetVerticalFOVUseTween(60.0f, 0.5f);
  c->SetRotationToCenter(0.5f);
}

// Shakes.

void CameraManager::Fire(engine::ImpulseShape shape, float duration, const glm::vec3& velocity) {
  // All shakes share this one source, so its shape and duration are overwritten before the impulse
  // is generated.
  engine::ImpulseSource* source = impulseSource.Get();
  if (!source) return;
  source->definition.shape = shape;
  source->definition.duration = duration;
  source->GenerateImpulse(velocity);
}

// Equal rank passes, so rapid fire shakes on every shot, while a running explosion (2 or 3) blocks
// it. Returns whether the shake was let through.
bool CameraManager::Recoil(engine::ImpulseShape shape, float duration, const glm::vec3& velocity) {
  if (impluseRank > kRecoilRank) return false;
  impluseRank = kRecoilRank;
  Fire(shape, duration, velocity);
  return true;
}

void CameraManager::Explosion(int rank, float frequencyGain, float amplitudeGain, float duration,
                              const glm::vec3& velocity) {
  // A big explosion always shakes; a small one gives way to a big one.
  if (rank < kBigExplosionRank && impluseRank > rank) return;
  impluseRank = rank;
  // Two noise tweens would write the same amplitude, so the earlier one is stopped first.
  noiseTween_.Kill();
  engine::VirtualCamera* camera = Current() ? Current()->GetVirtualCamera() : nullptr;
  if (camera) {
    camera->noise.frequencyGain = frequencyGain;
    engine::Handle<CameraManager> self(this);
    // The noise rises within 0.1 s and then fades over 0.75 s, so recoil stays blocked for about
    // 0.85 s. Storing the fade in noiseTween_ too lets the next explosion stop either half.
    noiseTween_ = TweenNoiseAmplitude(*this, *camera, amplitudeGain, 0.1f)
                      .SetEase(engine::Ease::OutSine)
                      .OnComplete([self, handle = engine::Handle<engine::VirtualCamera>(camera)] {
                        CameraManager* m = self.Get();
                        if (!m) return;
                        engine::VirtualCamera* c = handle.Get();
                        if (!c) {
                          // With the camera gone there will be no fade to lower the rank, so it is
                          // lowered here; otherwise recoils would stay blocked.
                          m->impluseRank = kRecoilRank;
                          return;
                        }
                        // The noise dies away, and with it the explosion's rank.
                        m->noiseTween_ = TweenNoiseAmplitude(*m, *c, 0.0f, 0.75f)
                                             .SetEase(engine::Ease::InCubic)
                                             .OnComplete([self] {
                                               if (CameraManager* mm = self.Get())
                                                 mm->impluseRank = kRecoilRank;
                                             });
                      });
  } else {
    // No noise means nothing to wait for, so the rank is given back at once. The impulse below is
    // still fired.
    impluseRank = kRecoilRank;
  }
  Fire(engine::ImpulseShape::Explosion, duration, velocity);
}

void CameraManager::TriggerRecoilSMGImpulse() {
  Recoil(engine::ImpulseShape::Recoil, 0.1f, {0.0f, 0.05f, -0.01f});
}

void CameraManager::TriggerRecoilSniperImpulse() {
  // A refused recoil skips the kick as well.
  if (!Recoil(engine::ImpulseShape::Recoil, 0.5f, {0.0f, 0.0f, -0.1f})) return;
  CameraBaseControl* c = Current();
  if (!c) return;
  // A second shot may come while the offset is still returning; the old tween must not pull
  // against the new kick.
  kickTween_.Kill();
  engine::Handle<CameraManager> self(this);
  engine::Handle<CameraBaseControl> control(c);
  // Out to -1.5 in 0.035 s, then back to zero in 0.5 s. The return goes to zero, not to the offset
  // held before the shot.
  kickTween_ = engine::TweenField(*c, &CameraBaseControl::offset, glm::vec2(-1.5f, 0.0f), 0.035f)
                   .SetEase(engine::Ease::OutSine)
                   .OnComplete([self, control] {
                     CameraManager* m = self.Get();
                     CameraBaseControl* cc = control.Get();
                     if (!m || !cc) return;
                     m->kickTween_ =
                         engine::TweenField(*cc, &CameraBaseControl::offset, glm::vec2(0.0f), 0.5f)
                             .SetEase(engine::Ease::InSine);
                   });
}

void CameraManager::TriggerRecoilMachinegunImpulse() {
  Recoil(engine::ImpulseShape::Recoil, 0.1f, {0.01f, 0.1f, -0.05f});
}

void CameraManager::TriggerRecoilRocketImpulse() {
  Recoil(engine::ImpulseShape::Recoil, 0.1f, {0.0f, 0.0f, -0.75f});
}

void CameraManager::TriggerSmallExplosionImpulse() {
  Explosion(kSmallExplosionRank, 1.0f, 0.5f, 0.5f, {0.2f, 0.1f, 0.0f});
}

void CameraManager::TriggerBigExplosionImpulse() {
  Explosion(kBigExplosionRank, 2.0f, 1.0f, 0.5f, {0.25f, 0.1f, 0.0f});
}

// Uses the explosion's shape but the recoil's rank, so it is skipped while an explosion's noise is
// running.
void CameraManager::TriggerDeadImpulse() {
  Recoil(engine::ImpulseShape::Explosion, 1.0f, {0.0f, 1.5f, 0.0f});
}

// The current camera's framing.

void CameraManager::SetCamSideUseTween(float value, float duration) {
  if (CameraBaseControl* c = Current()) c->SetCamSideUseTween(value, duration);
}

void CameraManager::SetVerticalArmLengthUseTween(float value, float duration) {
  if (CameraBaseControl* c = Current()) c->SetVerticalArmLengthUseTween(value, duration);
}

void CameraManager::SetVerticalFOVUseTween(float fov, float duration,
                                           std::function<void()> onComplete) {
  // Without a current camera onComplete is dropped and never called, so nothing essential should
  // depend on it alone.
  if (CameraBaseControl* c = Current())
    c->SetVerticalFOVUseTween(fov, duration, std::move(onComplete));
}

void CameraManager::SetCamDistanceUseTween(float value, float duration) {
  if (CameraBaseControl* c = Current()) c->SetCamDistanceUseTween(value, duration);
}

void CameraManager::SetDamping(const glm::vec3& target, float wait) {
  if (CameraBaseControl* c = Current()) c->SetDamping(target, wait);
}

void CameraManager::SetLookAt(engine::Transform* lookAt) {
  // A null lookAt is passed on as null instead of being ignored.
  if (CameraBaseControl* c = Current()) c->SetLookAt(lookAt ? &lookAt->GetGameObject() : nullptr);
}

}  // namespace game

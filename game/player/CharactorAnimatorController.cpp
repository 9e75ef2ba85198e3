/*
 * Turns calls such as Move, Cover or Aim into bools, floats and triggers on one Animator, which
 * OnCreate looks up and keeps in a handle. Calls made while that handle is empty do nothing, so
 * callers need not check the model first. The controller asset comes from a per-world cache, so
 * two characters with the same path get the same object. The two state queries read the animator
 * back, and PlayerController uses them to learn whether a pose has settled or a hit reaction is
 * still running.
 */
#include "game/player/CharactorAnimatorController.h"

#include <map>
#include <memory>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/AssetCache.h"
#include "engine/resources/TextAssets.h"
#include "game/core/GameConstain.h"

namespace game {

namespace {

// The world's loaded animation controllers by resource path: every soldier
// of a mission shares one. Emptied with the world's other asset caches.
class AnimatorControllerCache final : public engine::WorldService {
 public:
  explicit AnimatorControllerCache(engine::World& world) : world_(world) {
    // The registered callback captures this, so the destructor has to unregister it. Otherwise the
    // asset cache would call into a dead object the next time it empties its caches.
    id_ = world.Service<engine::AssetCache>().Register([this] { loaded_.clear(); });
  }
  ~AnimatorControllerCache() override {
    // The lookup can come back empty here, and then there is nothing left to unregister from.
    if (auto* cache = world_.FindService<engine::AssetCache>()) cache->Unregister(id_);
  }

  std::shared_ptr<const engine::AnimatorController> Get(const std::string& path) {
    // A stored null counts as found, so a path that failed once is not read again until the asset
    // cache clears the map.
    auto found = loaded_.find(path);
    if (found != loaded_.end()) return found->second;
    std::shared_ptr<const engine::AnimatorController> loaded;
    if (const auto text = engine::TextAssets::LoadText(path))
      loaded = engine::LoadAnimatorController(*text, path);
    loaded_.emplace(path, loaded);  // a failure is remembered too: one log line
    return loaded;
  }

 private:
  engine::World& world_;
  int id_ = 0;
  std::map<std::string, std::shared_ptr<const engine::AnimatorController>, std::less<>> loaded_;
};

float AsFloat(auto value) {
  return static_cast<float>(static_cast<std::int32_t>(value));
}

// Aiming is done leaned out: risen over a low cover or stepped past a high
// one's edge (the animator's lean-out layer), so the rifle and its scope clear
// the cover as the camera does.
void SetAim(engine::Animator& a, bool active) {
  a.SetBool(GameConstain::AIM, active);
  a.SetBool(GameConstain::LEAN_OUT, active);
}

}  // namespace

void CharactorAnimatorController::OnCreate() {
  animator = GetGameObject().GetComponent<engine::Animator>();
  if (!animator) animator = GetGameObject().GetComponentInChildren<engine::Animator>(true);
  engine::Animator* anim = Anim();
  if (anim && !anim->GetController() && !controller.empty()) {
    engine::World::Scope scope(GetWorld());
    anim->SetController(GetWorld().Service<AnimatorControllerCache>().Get(controller));
  }
}

void CharactorAnimatorController::Move(float speed) {
  if (engine::Animator* a = Anim()) {
    // Walking clears the cover flag, so Cover has to be called again on arrival to bring the cover
    // pose back.
    a->SetBool(GameConstain::IS_COVER, false);
    a->SetFloat(GameConstain::SPEED, speed);
    a->SetBool(GameConstain::IS_MOVE, true);
  }
}

void CharactorAnimatorController::StopMove(bool isStopping) {
  if (engine::Animator* a = Anim()) {
    a->SetBool(GameConstain::IS_MOVE, false);
    // isStopping fires the one-shot trigger on top of clearing the move flag; with false the flag
    // alone changes.
    if (isStopping) a->SetTrigger(GameConstain::IS_STOPPING);
  }
}

void CharactorAnimatorController::Cover(CoverType coverHeigth, CoverDirection coverDirection) {
  if (engine::Animator* a = Anim()) {
    a->SetBool(GameConstain::IS_COVER, true);
    a->SetFloat(GameConstain::COVER_HEIGHT, AsFloat(coverHeigth));
    a->SetFloat(GameConstain::COVER_DIRECTION, AsFloat(coverDirection));
  }
}

void CharactorAnimatorController::Cover() {
  // The cover flag, height and direction stay as the other overload left them; the speed alone
  // drops to 0.
  if (engine::Animator* a = Anim()) a->SetFloat(GameConstain::SPEED, 0.0f);
}

void CharactorAnimatorController::Aim(bool active, CoverType coverHeigth,
                                      CoverDirection coverDirection) {
  if (engine::Animator* a = Anim()) {
    SetAim(*a, active);
    a->SetFloat(GameConstain::COVER_HEIGHT, AsFloat(coverHeigth));
    a->SetFloat(GameConstain::COVER_DIRECTION, AsFloat(coverDirection));
  }
}

void CharactorAnimatorController::Aim(bool active, WeaponType weaponType) {
  if (engine::Animator* a = Anim()) {
    SetAim(*a, active);
    a->SetFloat(GameConstain::WEAPON_TYPE, AsFloat(weaponType));
  }
}

void CharactorAnimatorController::Aim(bool active) {
  if (engine::Animator* a = Anim()) SetAim(*a, active);
}

void CharactorAnimatorController::Reload(std::int32_t reloadType) {
  if (engine::Animator* a = Anim()) {
    a->SetTrigger(GameConstain::RELOAD);
    // PlayerController passes 0 for a weapon with a magazine handle and 1 for one without.
    a->SetFloat(GameConstain::RELOAD_TYPE, AsFloat(reloadType));
  }
}

void CharactorAnimatorController::ThrowGrenade(CoverDirection coverDirection) {
  if (engine::Animator* a = Anim()) {
    a->SetFloat(GameConstain::COVER_DIRECTION, AsFloat(coverDirection));
    a->SetTrigger(GameConstain::IS_THROW);
    // AIM is raised without LEAN_OUT, unlike in SetAim. It stays up until a call with false lowers
    // it, as PlayerController::OnEndGrenade does with Aim(false).
    a->SetBool(GameConstain::AIM, true);
  }
}

void CharactorAnimatorController::CancerGrenade() {
  if (engine::Animator* a = Anim()) a->SetTrigger(GameConstain::GRENADE_CANCER);
}

void CharactorAnimatorController::Holster() {
  if (engine::Animator* a = Anim()) a->SetTrigger(GameConstain::IS_HOLSTER);
}

void CharactorAnimatorController::Equip() {
  if (engine::Animator* a = Anim()) a->SetTrigger(GameConstain::IS_EQUIP);
}

void CharactorAnimatorController::GetHit(std::int32_t hitType) {
  if (engine::Animator* a = Anim()) {
    a->SetTrigger(GameConstain::GET_HIT);
    a->SetFloat(GameConstain::HIT_TYPE, AsFloat(hitType));
  }
}

void CharactorAnimatorController::Recoil(WeaponType weaponType) {
  if (engine::Animator* a = Anim()) {
    a->SetFloat(GameConstain::WEAPON_TYPE, AsFloat(weaponType));
    a->SetTrigger(GameConstain::IS_RECOIL);
  }
}

void CharactorAnimatorController::SetBool(std::string_view key, bool active) {
  if (engine::Animator* a = Anim()) a->SetBool(key, active);
}

bool CharactorAnimatorController::IsInState(std::string_view stateName,
                                            std::int32_t layerIndex) const {
  const engine::Animator* a = Anim();
  // Without an animator the answer is false, here and in IsPlayingState.
  return a && a->IsInState(stateName, layerIndex) && !a->IsLeavingState(stateName, layerIndex);
}

bool CharactorAnimatorController::IsPlayingState(std::string_view stateName,
                                                 std::int32_t layerIndex) const {
  const engine::Animator* a = Anim();
  return a && (a->IsInState(stateName, layerIndex) || a->IsEnteringState(stateName, layerIndex));
}

void CharactorAnimatorController::OnDead(const glm::vec3& direction) {
  for (auto& part : bodyPartControls)
    if (BodyPartControl* p = part.Get()) p->OnDead(direction);
  // The stop waits a frame, the same delay after which the body parts stop being kinematic, so the
  // animation drives the pose up to that moment. PlayerController::Revive switches the animator on
  // again.
  StartRoutine(StopAnimatorNextFrame());
}

engine::Routine CharactorAnimatorController::StopAnimatorNextFrame() {
  co_await engine::NextFrame{};
  if (engine::Animator* a = Anim()) a->SetEnabled(false);
}

}  // namespace game

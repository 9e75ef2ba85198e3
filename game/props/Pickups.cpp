/*
 * Handles the things a player can shoot loose or open: hats, key crates and balloons. Bullets,
 * collisions and actions called by name all lead into a few methods such as Break and Drop, whose
 * guards make repeats do nothing. A crate passes its key to KeyCrateControl, which records it in
 * the player's prefs so that the crate stays away when the level is played again.
 */
#include "game/props/Pickups.h"

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/DataController.h"
#include "game/mission/FightLinks.h"
#include "game/props/KeyEffect.h"

namespace game {

namespace {

// With no player plugged in the answer is no, and the hat then stops the bullet.
bool HoldsSniper(engine::World& world) {
  const IFightPlayer* player = FightLinks::Of(world).player.Get();
  return player && player->CurrentWeaponType() == WeaponType::Sniper;
}

void Switch(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void Disable(const engine::Handle<engine::GameObject>& holder) {
  if (engine::GameObject* o = holder.Get()) DisableColliders(*o);
}

}  // namespace

// ---- Hat ----

void Hat::TakeDamageBullet(const glm::vec3& location, const glm::vec3& normal,
                           const glm::vec3& direction, std::int32_t damage,
                           std::int32_t /*maxDamage*/, std::int32_t& damageRemain) {
  engine::World& world = GetWorld();
  // A sniper's bullet goes on with its full damage; any other ends at the hat.
  damageRemain = HoldsSniper(world) ? damage : 0;
  engine::Rigidbody* body = rb.Get();
  const float length = glm::length(direction);
  // A direction of almost no length gives no push, which avoids dividing by zero. Otherwise only
  // its heading counts: (0, 0, 2) pushes with kShotForce along z.
  const glm::vec3 push = length > 0.00001f ? direction / length * kShotForce : glm::vec3(0.0f);
  if (IsAttached()) {
    ShowHudBadge(world, BadgeType::HatOff);
    Detach();
    SendBus(world, VellMessageType::OnShootHelmets);
  }
  // Has to follow Detach, since a kinematic body does not respond to forces. A hat already off
  // gets just this push and the impact effect, with no second badge or message.
  if (body) body->AddForceAtPosition(push, location);
  SpawnPropEffect(world, EffectType::MetalImpact, location, FacingNormal(normal), &GetGameObject());
}

void Hat::OnCreate() {
  if (IsAttached())
    if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
}

void Hat::Detach() {
  GetGameObject().SetParent(nullptr);
  if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(false);
}

void Hat::Drop() {
  if (!IsAttached()) return;
  Detach();
  if (engine::Rigidbody* body = rb.Get()) body->AddForce(glm::vec3(0.0f, kDropForce, 0.0f));
}

// Runs an action by its name; false tells the caller that the name is unknown here.
bool Hat::Call(std::string_view name) {
  if (name != "Drop") return false;
  Drop();
  return true;
}

// ---- KeyCrateControl ----

std::string KeyCrateControl::PrefKey(std::int32_t level, std::int32_t id) {
  // Level 3 and id 1 give Key_Crate_3_1. Ids must differ within a level, or two crates would share
  // one record.
  return fmt::format("Key_Crate_{}_{}", level, id);
}

std::int32_t KeyCrateControl::Level() const {
  const DataController* data = RegisteredIn<DataController>(&GetWorld());
  return data ? data->Level() : 0;
}

// The level must read the same here as it did in TakeKey, or the record is not found and the crate
// shows again.
void KeyCrateControl::OnStart() {
  if (PlayerPrefs::StoreOf(GetWorld()).GetInt(PrefKey(Level(), id), 0) == 1)
    GetGameObject().SetActive(false);
}

void KeyCrateControl::TakeKey() {
  engine::World& world = GetWorld();
  PlayerPrefs::StoreOf(world).SetInt(PrefKey(Level(), id), 1);
  if (DataController* data = RegisteredIn<DataController>(&world)) data->AddKey(1, true, 0.0f);
  if (IKeyEffect* effect = PropLinks::Of(world).keyEffect.Get()) effect->SpawmKeyEffect();
}

// ---- KeyCrate ----

void KeyCrate::TakeDamageBullet(const glm::vec3& /*location*/, const glm::vec3& /*normal*/,
                                const glm::vec3& /*direction*/, std::int32_t /*damage*/,
                                std::int32_t /*maxDamage*/, std::int32_t& damageRemain) {
  damageRemain = 0;
  Break();
}

void KeyCrate::OnCollisionEnter(const engine::Collision& /*collision*/) {
  Break();
}

void KeyCrate::Break() {
  if (isBreak) return;
  // Set before anything else, because a bullet, a collision and a named call can all arrive here
  // and the key must be given once.
  isBreak = true;
  if (KeyCrateControl* control = keyCrateControl.Get()) control->TakeKey();
  Switch(goBreakFx, true);
  Switch(goCrate, false);
  Disable(collider);
  const glm::vec3 centre = GetTransform().position();
  for (const auto& handle : cratePartRbs) {
    engine::Rigidbody* piece = handle.Get();
    if (!piece) continue;
    // The pieces are shown and cut loose from the crate before BlowApart pushes them.
    piece->GetGameObject().SetActive(true);
    piece->GetGameObject().SetParent(nullptr);
  }
  BlowApart(cratePartRbs, kPieceForce, centre, kPieceRadius);
  RunActions(onBreak);
}

void KeyCrate::OnCreate() {
  if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
}

// From here the crate falls under physics, and the first collision breaks it through
// OnCollisionEnter.
void KeyCrate::Drop() {
  if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(false);
}

bool KeyCrate::Call(std::string_view name) {
  if (name == "Break") {
    Break();
    return true;
  }
  if (name == "Drop") {
    Drop();
    return true;
  }
  return false;
}

// ---- Balloon ----

void Balloon::TakeDamageBullet(const glm::vec3& /*location*/, const glm::vec3& /*normal*/,
                               const glm::vec3& /*direction*/, std::int32_t /*damage*/,
                               std::int32_t /*maxDamage*/, std::int32_t& damageRemain) {
  damageRemain = 0;
  Break();
}

void Balloon::Break() {
  if (isBreak) return;
  isBreak = true;
  // Stops the climb, so a balloon shot on the way up does not rise on to the top.
  rise_.Kill();
  Switch(goBreakFx, true);
  Switch(goBalloon, false);
  Disable(collider);
  RunActions(onBreak);
}

// A balloon that nobody hits bursts by itself at the top, so onBreak runs in that case too. One
// already broken does not start to rise.
void Balloon::FlyUp() {
  if (isBreak) return;
  engine::Transform& trans = GetTransform();
  rise_ =
      engine::TweenLocalMove(trans, trans.localPosition() + glm::vec3(0.0f, kRise, 0.0f), kRiseTime)
          .SetEase(engine::Ease::Linear)
          .OnComplete([this] { Break(); });
}

bool Balloon::Call(std::string_view name) {
  if (name == "Break") {
    Break();
    return true;
  }
  if (name == "FlyUp") {
    FlyUp();
    return true;
  }
  return false;
}

}  // namespace game

/*
 * Runs a flame's particles, its fading sound and the burns it deals. The trooper's controller
 * hands damage, rate, start and stop to the FlameThrower. Contacts then arrive through
 * OnParticleCollision, which clears canTakeDame and starts a countdown that Update runs down
 * before the next burn.
 */
#include "game/enemies/FlameThrower.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/FieldTween.h"
#include "game/core/LayerConfig.h"
#include "game/mission/FightLinks.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/AudioController.h"

namespace game {

namespace {

// The player's soldier: tagged "Player", or one of his hit zones on the
// player's layer.
bool IsPlayer(const engine::GameObject& object) {
  return object.CompareTag("Player") || object.GetLayer() == GameLayers::Player;
}

}  // namespace

void FlameThrower::StartShoot() {
  if (engine::ParticleSystem* flame = fx.Get()) flame->Play();
  const AudioController* audio = RegisteredIn<AudioController>(&GetWorld());
  engine::AudioSource* source = audioSource.Get();
  // Mute is looked at only when the flame starts; the particles are already playing by then, so a
  // muted flame still shows and burns.
  if (!source || (audio && audio->isSfxMute)) return;
  source->Play();
  FadeTo(1.0f, false);
}

void FlameThrower::FinishShoot() {
  if (engine::ParticleSystem* flame = fx.Get()) flame->Stop();
  if (audioSource) FadeTo(0.0f, true);
}

bool FlameThrower::IsShooting() const {
  const engine::ParticleSystem* flame = fx.Get();
  return flame && flame->isEmitting();
}

void FlameThrower::FadeTo(float volume, bool stopAfter) {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  // A fade-out still running would work against the new fade, and its completion would stop a
  // source that StartShoot has just started again.
  fade_.Kill();
  fade_ = engine::TweenField(*source, &engine::AudioSource::volume, volume, kFadeTime);
  // The callback holds a handle rather than the pointer, because the source may be gone when the
  // fade ends a second later.
  if (stopAfter)
    fade_.OnComplete([source = engine::Handle<engine::AudioSource>(source)] {
      if (engine::AudioSource* s = source.Get()) s->Stop();
    });
}

void FlameThrower::Update() {
  // With no countdown running, a canTakeDame set to false from outside stays false.
  if (canTakeDame || burnAgainIn_ <= 0.0f) return;
  burnAgainIn_ -= GetWorld().GetTime().deltaTime;
  if (burnAgainIn_ <= 0.0f) canTakeDame = true;
}

void FlameThrower::OnParticleCollision(engine::GameObject& other) {
  if (!canTakeDame || !IsPlayer(other)) return;
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  // Returning here leaves canTakeDame set, so the first particle to touch the player once he is in
  // Shoot burns him without delay.
  if (!player || player->CurrentState() != PlayerState::Shoot) return;
  PlayerHealth* health = player->GetPlayerHealth();
  if (!health) return;
  health->TakeDamageFlameThrower(damage);
  canTakeDame = false;
  // A fireRate of 4 gives 0.25 s between burns; zero or less falls back to one second and avoids
  // the division.
  burnAgainIn_ = fireRate > 0.0f ? 1.0f / fireRate : 1.0f;
}

void EnemyFlameThrowerShootController::Init(std::int32_t damage, float fireRate) {
  if (FlameThrower* flame = flameThrower.Get()) {
    flame->damage = damage;
    flame->fireRate = fireRate;
  }
}

void EnemyFlameThrowerShootController::StartShoot() {
  if (FlameThrower* flame = flameThrower.Get()) flame->StartShoot();
}

void EnemyFlameThrowerShootController::FinishShoot() {
  if (FlameThrower* flame = flameThrower.Get()) flame->FinishShoot();
}

}  // namespace game

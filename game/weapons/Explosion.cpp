/*
 * Hurts, then waits, then sounds: being enabled runs the blast at once, starts the despawn wait
 * and last asks the mission's audio player for the clip. The blast gathers colliders into found_,
 * which stays with the effect so later blasts reuse its storage. The layer mask comes from the
 * scene's registered LayerConfig, or from a default-built one where none is registered.
 */
#include "game/weapons/Explosion.h"

#include <span>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/LayerConfig.h"
#include "game/mission/MissionInterfaces.h"
#include "game/weapons/DamageInterfaces.h"
#include "game/weapons/OverlapAll.h"

namespace game {

namespace {

std::uint32_t ExplosionMask(engine::World& world) {
  if (const LayerConfig* config = RegisteredIn<LayerConfig>(&world)) return config->explosionMask;
  return LayerConfig().explosionMask;
}

}  // namespace

// A copy (a pooled effect) starts with a buffer of its own.
Explosion::Explosion(const Explosion& other)
    : TimedDespawn(other),
      damage(other.damage),
      rad(other.rad),
      lifeTime(other.lifeTime),
      audioClip(other.audioClip),
      force(other.force) {}

int Explosion::Blast() {
  engine::World& world = GetWorld();
  auto& physics = world.Service<engine::PhysicsWorld>();
  const glm::vec3 centre = GetTransform().position();
  const std::uint32_t mask = ExplosionMask(world);
  int hit = 0;
  // The span views found_, so it is good only until the next query into that buffer.
  for (engine::Collider* collider : OverlapAll(physics, centre, rad, mask, found_)) {
    auto* receiver = collider->GetGameObject().GetComponent<ITakeDameExplosion>();
    if (!receiver) continue;
    receiver->TakeDamageExplosion(centre, damage, force);
    ++hit;
  }
  return hit;
}

void Explosion::OnEnable() {
  Blast();
  StartDespawnWait(lifeTime);
  // Tested last, so a silent effect still deals its damage and still goes back.
  if (audioClip.empty()) return;
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get())
    audio->PlaySfx(audioClip, 1.0f);
}

}  // namespace game

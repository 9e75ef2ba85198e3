/*
 * Gathers the effects and hit rules that player weapons call on when they fire. A weapon runs its
 * own ray query and passes the hits to ResolveBulletHits, which carries the remaining damage from
 * one hit to the next and spawns the surface impact where the bullet stops. Controllers and config
 * are looked up in the world on each call, and a scene without them loses the effect or falls back
 * to a default.
 */
#include "game/weapons/ShotEffects.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/services/OutsideServices.h"
#include "game/core/LayerConfig.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/ui/AudioController.h"
#include "game/ui/VibrationController.h"
#include "game/weapons/DamageInterfaces.h"

namespace game {

// Tags are compared exactly, case included, so "metal" gets the fallback.
EffectType ImpactFor(const std::string& tag, ImpactFallback fallback) {
  if (tag == "Metal") return EffectType::MetalImpact;
  if (tag == "Wood") return EffectType::WoodImpact;
  if (tag == "Stone") return EffectType::StoneImpact;
  return fallback == ImpactFallback::Soil ? EffectType::SoilImpact : EffectType::StoneImpact;
}

void SpawnImpact(const engine::Collider& collider, const glm::vec3& point, const glm::vec3& normal,
                 ImpactFallback fallback) {
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&collider.GetWorld());
  if (!helper) return;
  const glm::quat facing = engine::Transform::LookRotation(normal);
  helper->GetEffect(ImpactFor(collider.GetGameObject().GetTag(), fallback), point, facing);
}

bool IsOnLayer(const engine::Collider& collider, int layer) {
  return collider.GetGameObject().GetLayer() == layer;
}

glm::vec3 RandomDirectionInCone(engine::Random& random, const glm::vec3& forward,
                                float spreadDegrees) {
  const glm::vec3 pick(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                       random.Range(-1.0f, 1.0f));
  // The cross product gives an axis at right angles to `forward`. It is near zero when the pick
  // lies along `forward`, and the tilt is then skipped, because normalising it would divide by
  // almost nothing.
  glm::vec3 axis = glm::cross(forward, pick);
  glm::vec3 turned = forward;
  if (glm::length(axis) > 1e-5f) {
    axis = glm::normalize(axis);
    // The angle is uniform, not the area, so pellets crowd the middle: with a spread of 10
    // degrees, half of them fall within 5, about a quarter of the cone's cross-section.
    const float tilt = glm::radians(random.Range(0.0f, spreadDegrees));
    turned = glm::angleAxis(tilt, axis) * forward;
  }
  if (glm::length(forward) > 1e-5f) {
    const float roll = glm::radians(random.Range(0.0f, 360.0f));
    // Turning about `forward` moves the pellet around the cone without changing its tilt: 6
    // degrees off stays 6 degrees off.
    turned = glm::angleAxis(roll, glm::normalize(forward)) * turned;
  }
  const float length = glm::length(turned);
  return length < 1e-5f ? glm::vec3(0.0f) : turned / length;
}

std::uint32_t PlayerRayCastMask(engine::World& world) {
  const LayerConfig* config = RegisteredIn<LayerConfig>(&world);
  return config ? config->rayCastMask : LayerConfig{}.rayCastMask;
}

void PlayShotHaptic(engine::World& world) {
  if (VibrationController* vibration = RegisteredIn<VibrationController>(&world)) {
    vibration->PlayLight();
    // Leaves here so the fallback below cannot add a second tap.
    return;
  }
  // No settings object in this scene: the stored setting still decides.
  if (VibrationController::VIBRATION())
    world.Service<engine::OutsideServices>().GetHaptics().Play(engine::HapticStrength::Light);
}

void PlayRandomClip(engine::World& world, const std::vector<std::string>& clips, float volume) {
  if (clips.empty()) return;
  AudioController* audio = RegisteredIn<AudioController>(&world);
  if (!audio) return;
  // The size is passed as the upper bound, so the pick is a valid index only because Range leaves
  // that bound out.
  const int pick = world.GetRandom().Range(0, static_cast<int>(clips.size()));
  audio->PlaySfx(clips[static_cast<std::size_t>(pick)], volume);
}

void ResolveBulletHits(engine::World& world, std::span<const engine::RaycastHit> hits,
                       const BulletScan& scan) {
  std::int32_t damage = scan.damage;
  for (const engine::RaycastHit& hit : hits) {
    // Checked before each hit, so a bullet used up by one receiver never reaches the next.
    if (damage <= 0) return;
    if (!hit.collider) continue;
    // A skipped enemy does not stop the bullet or weaken it; the walk goes on behind it.
    const bool skip = scan.ignoreEnemy && IsOnLayer(*hit.collider, GameLayers::Enemy);
    auto* receiver = hit.collider->GetGameObject().GetComponent<ITakeDameBullet>();
    if (receiver && !skip) {
      // The last argument is where the receiver leaves what passes on: if it turns 100 into 40,
      // the next receiver is offered 40.
      receiver->TakeDamageBullet(hit.point, hit.normal, scan.direction, damage, kMaxBulletDamage,
                                 damage);
      if (scan.flashHitMarker)
        if (ICrosshairs* crosshairs = FightLinks::Of(world).crosshairs.Get())
          crosshairs->GetHitCrosshair();
    }
    // Tested after the receiver, so an obstacle that takes bullets is damaged and still shows its
    // impact.
    if (IsOnLayer(*hit.collider, GameLayers::Obstacle)) {
      SpawnImpact(*hit.collider, hit.point, hit.normal, scan.fallback);
      return;
    }
  }
}

}  // namespace game

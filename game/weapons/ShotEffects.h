#pragma once
// What every player shot shares: the surface impact a bullet leaves on
// scenery, the haptic tap, a random shot sound, and the scan that walks the
// hits of one bullet nearest first and deals its damage.

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/physics/PhysicsTypes.h"
#include "game/core/GameEnums.h"

namespace engine {
class Collider;
class Random;
class World;
}  // namespace engine

namespace game {

// The cap of one bullet's damage on one receiver.
inline constexpr std::int32_t kMaxBulletDamage = 1000;

// How the impact is chosen for a tag other than "Metal", "Wood" or "Stone".
enum class ImpactFallback : std::int32_t { Soil = 0, Stone = 1 };

// The impact for a surface of `tag`.
EffectType ImpactFor(const std::string& tag, ImpactFallback fallback);

// The pooled impact of the collider's surface at `point`, facing along `normal`.
void SpawnImpact(const engine::Collider& collider, const glm::vec3& point, const glm::vec3& normal,
                 ImpactFallback fallback);

bool IsOnLayer(const engine::Collider& collider, int layer);

// `forward` turned by up to `spreadDegrees` about a random axis across it and
// then by a random roll about itself, normalised: a pellet's way out of a
// shotgun's cone. Zero for a zero `forward`.
glm::vec3 RandomDirectionInCone(engine::Random& random, const glm::vec3& forward,
                                float spreadDegrees);

// The mask of the camera's aim ray and of every player bullet scan.
std::uint32_t PlayerRayCastMask(engine::World& world);

// A light haptic tap when the player allows vibration.
void PlayShotHaptic(engine::World& world);

// One of `clips` at random through the audio controller; nothing without clips.
void PlayRandomClip(engine::World& world, const std::vector<std::string>& clips, float volume);

struct BulletScan {
  std::int32_t damage = 0;
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  ImpactFallback fallback = ImpactFallback::Soil;
  bool flashHitMarker = false;  // the crosshair's hit marker per receiver struck
  bool ignoreEnemy = false;     // colliders on the "Enemy" layer take nothing
};

// Walks `hits` nearest first: each receiver takes the bullet and reports what
// passes on; scenery ("Obstacle") shows its impact and stops the bullet, as
// does a bullet left with no damage.
void ResolveBulletHits(engine::World& world, std::span<const engine::RaycastHit> hits,
                       const BulletScan& scan);

}  // namespace game

#pragma once
// A tank's turret and its main gun. Each shot scatters round the target
// point; a player who is leaning out is hit through his protection window
// (a tank does not wait for it), one who is not sees the tracer pass beside
// him; scenery in the way shows the impact.

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class MainGunControl : public engine::Component {
  ENGINE_COMPONENT(MainGunControl)

  // How far a shell's ray looks for the player, metres.
  static constexpr float kRange = 200.0f;

  engine::Handle<engine::GameObject> barrelTrans;  // the barrel's pivot (its pitch)
  float startDelay = 0.0f;
  float fireRate = 2.0f;  // shots a second
  engine::Handle<engine::GameObject> muzzleTrans;
  std::vector<engine::AudioClip> audioClips;
  float spread = 1.0f;  // metres of scatter along world x and y
  float safe = 1.0f;    // how far beside the player a harmless tracer passes
  std::int32_t damage = 10;
  engine::Handle<engine::AudioSource> audioSource;

  template <typename F>
  static void Describe(F& f) {
    f.Add("barrelTrans", &MainGunControl::barrelTrans);
    f.Add("startDelay", &MainGunControl::startDelay);
    f.Add("fireRate", &MainGunControl::fireRate);
    f.Add("muzzleTrans", &MainGunControl::muzzleTrans);
    f.Add("audioClips", &MainGunControl::audioClips);
    f.Add("spread", &MainGunControl::spread);
    f.Add("safe", &MainGunControl::safe);
    f.Add("damage", &MainGunControl::damage);
    f.Add("audioSource", &MainGunControl::audioSource);
  }

  // One shot at `target` (the player's chest).
  void Shooting(const glm::vec3& target);

 private:
  glm::vec3 MuzzlePosition() const;
  // The muzzle flash, a machine-gun tracer from the muzzle, one of the
  // gun's clips.
  void DrawShot(const glm::vec3& towards, bool toPoint);
};

}  // namespace game

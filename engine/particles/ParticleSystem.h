#pragma once
// A particle system: a component that emits particles from a shape and moves
// them on the CPU, keeping them in arrays sized once for the most particles
// it may hold, so that a running system never allocates. A renderer reads
// them through Particles().
//
// Life of a system: Play starts a cycle of `duration` seconds after
// `startDelay`; during the cycle it emits at `emission.rateOverTime` plus its
// bursts; a looping system starts the next cycle at once, any other stops
// emitting. Particles live out their lifetime whether or not the system is
// still emitting; the system is alive while it may emit or any remain.
// Play on awake plays it every time it is enabled (a pooled effect replays
// when it is spawned again); disabling it stops it and clears its particles.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/particles/ParticleCollision.h"

namespace engine {

class GameObject;
class Transform;

// A value drawn uniformly between two bounds for each particle; equal bounds
// give a constant.
struct MinMaxFloat {
  float min = 0.0f;
  float max = 0.0f;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as one
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}

  template <typename F>
  static void Describe(F& f) {
    f.Add("min", &MinMaxFloat::min);
    f.Add("max", &MinMaxFloat::max);
  }
};

// A colour drawn between two colours for each particle (one random mix of
// the two, so the colours in between stay on the line joining them).
struct MinMaxColor {
  glm::vec4 min{1.0f};
  glm::vec4 max{1.0f};
  MinMaxColor() = default;
  MinMaxColor(const glm::vec4& constant) : min(constant), max(constant) {}  // NOLINT
  MinMaxColor(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}

  template <typename F>
  static void Describe(F& f) {
    f.Add("min", &MinMaxColor::min);
    f.Add("max", &MinMaxColor::max);
  }
};

enum class SimulationSpace : std::int32_t {
  Local = 0,  // particles move with the system's object
  World = 1,  // particles stay where they were emitted
};

enum class ParticleStopBehavior : std::int32_t {
  StopEmitting = 0,          // particles already out live on
  StopEmittingAndClear = 1,  // and every particle goes at once
};

enum class ParticleShapeType : std::int32_t {
  Cone = 0,    // from a disc, spreading along +Z up to `angle`
  Sphere = 1,  // from inside (or the surface of) a sphere, outwards
  Box = 2,     // from inside a box, along +Z
  Point = 3,   // from the origin, along +Z
};

struct ParticleShape {
  ParticleShapeType type = ParticleShapeType::Cone;
  float angle = 25.0f;  // cone spread, degrees from +Z
  float radius = 1.0f;  // cone base and sphere
  glm::vec3 boxSize{1.0f};
  bool emitFromShell = false;  // sphere only: from its surface

  template <typename F>
  static void Describe(F& f) {
    f.Add("type", &ParticleShape::type);
    f.Add("angle", &ParticleShape::angle);
    f.Add("radius", &ParticleShape::radius);
    f.Add("boxSize", &ParticleShape::boxSize);
    f.Add("emitFromShell", &ParticleShape::emitFromShell);
  }
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int minCount = 30;
  int maxCount = 30;
  int cycles = 1;            // how many times in a cycle; 0 repeats until its end
  float interval = 0.01f;    // seconds between repeats
  float probability = 1.0f;  // chance that each repeat fires

  template <typename F>
  static void Describe(F& f) {
    f.Add("time", &ParticleBurst::time);
    f.Add("minCount", &ParticleBurst::minCount);
    f.Add("maxCount", &ParticleBurst::maxCount);
    f.Add("cycles", &ParticleBurst::cycles);
    f.Add("interval", &ParticleBurst::interval);
    f.Add("probability", &ParticleBurst::probability);
  }
};

struct ParticleEmission {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;

  template <typename F>
  static void Describe(F& f) {
    f.Add("enabled", &ParticleEmission::enabled);
    f.Add("rateOverTime", &ParticleEmission::rateOverTime);
    f.Add("bursts", &ParticleEmission::bursts);
  }
};

struct ColorKey {
  float time = 0.0f;  // share of a particle's life, 0 to 1
  glm::vec4 color{1.0f};

  template <typename F>
  static void Describe(F& f) {
    f.Add("time", &ColorKey::time);
    f.Add("color", &ColorKey::color);
  }
};

// Multiplies each particle's start colour over its life.
struct ColorOverLifetime {
  bool enabled = false;
  std::vector<ColorKey> gradient;  // sorted by time; joined by straight lines

  template <typename F>
  static void Describe(F& f) {
    f.Add("enabled", &ColorOverLifetime::enabled);
    f.Add("gradient", &ColorOverLifetime::gradient);
  }
};

// Multiplies each particle's start size over its life.
struct SizeOverLifetime {
  bool enabled = false;
  std::vector<glm::vec2> curve;  // (share of life, factor), sorted; straight lines between

  template <typename F>
  static void Describe(F& f) {
    f.Add("enabled", &SizeOverLifetime::enabled);
    f.Add("curve", &SizeOverLifetime::curve);
  }
};

struct ParticleCollisionModule {
  bool enabled = false;
  std::uint32_t collidesWith = Layers::kEverything;
  float bounce = 1.0f;        // share of the speed into the surface sent back out
  float dampen = 0.0f;        // share of the speed lost at each contact
  float lifetimeLoss = 0.0f;  // share of a particle's lifetime lost at each contact (1 kills it)
  bool sendCollisionMessages = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("enabled", &ParticleCollisionModule::enabled);
    f.Add("collidesWith", &ParticleCollisionModule::collidesWith);
    f.Add("bounce", &ParticleCollisionModule::bounce);
    f.Add("dampen", &ParticleCollisionModule::dampen);
    f.Add("lifetimeLoss", &ParticleCollisionModule::lifetimeLoss);
    f.Add("sendCollisionMessages", &ParticleCollisionModule::sendCollisionMessages);
  }
};

// The live particles, for drawing. Positions are in the system's space
// (its object's local space when simulating locally).
struct ParticleView {
  std::span<const glm::vec3> positions;
  std::span<const glm::vec3> velocities;
  std::span<const float> sizes;
  std::span<const glm::vec4> colors;
  std::span<const float> remainingLifetimes;
  std::span<const float> startLifetimes;
  SimulationSpace space = SimulationSpace::Local;

  int count() const { return static_cast<int>(positions.size()); }
};

class ParticleSystem : public Component {
  ENGINE_COMPONENT(ParticleSystem)

  float duration = 5.0f;
  bool looping = true;
  float startDelay = 0.0f;
  MinMaxFloat startLifetime{5.0f};
  MinMaxFloat startSpeed{5.0f};
  MinMaxFloat startSize{1.0f};
  MinMaxColor startColor;
  float gravityModifier = 0.0f;
  SimulationSpace simulationSpace = SimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool useUnscaledTime = false;  // real time: runs on through slow motion and pauses
  int maxParticles = 1000;
  bool playOnAwake = true;

  ParticleEmission emission;
  ParticleShape shape;
  ColorOverLifetime colorOverLifetime;
  SizeOverLifetime sizeOverLifetime;
  ParticleCollisionModule collision;

  template <typename F>
  static void Describe(F& f) {
    f.Add("duration", &ParticleSystem::duration);
    f.Add("looping", &ParticleSystem::looping);
    f.Add("startDelay", &ParticleSystem::startDelay);
    f.Add("startLifetime", &ParticleSystem::startLifetime);
    f.Add("startSpeed", &ParticleSystem::startSpeed);
    f.Add("startSize", &ParticleSystem::startSize);
    f.Add("startColor", &ParticleSystem::startColor);
    f.Add("gravityModifier", &ParticleSystem::gravityModifier);
    f.Add("simulationSpace", &ParticleSystem::simulationSpace);
    f.Add("simulationSpeed", &ParticleSystem::simulationSpeed);
    f.Add("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    f.Add("maxParticles", &ParticleSystem::maxParticles);
    f.Add("playOnAwake", &ParticleSystem::playOnAwake);
    f.Add("emission", &ParticleSystem::emission);
    f.Add("shape", &ParticleSystem::shape);
    f.Add("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Add("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    f.Add("collision", &ParticleSystem::collision);
  }

  // Starts a cycle from the beginning (after the start delay) unless already
  // playing; resumes a paused system. With children, every particle system
  // below this object does the same.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  // Freezes emission and particles until the next Play.
  void Pause(bool withChildren = true);
  // Emits `count` particles now, playing or not (as many as there is room for).
  void Emit(int count);
  void Clear(bool withChildren = true);
  // Playing (with emission still to come) or holding particles, here or, with
  // children, anywhere below.
  bool IsAlive(bool withChildren = true) const;

  bool isPlaying() const { return run_.playing && !run_.paused; }
  bool isPaused() const { return run_.paused; }
  bool isStopped() const { return !run_.playing && !run_.paused; }
  bool isEmitting() const { return run_.playing && run_.emitting; }
  // Seconds into the current cycle.
  float time() const { return run_.time; }
  int particleCount() const { return run_.count; }

  ParticleView Particles() const;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Everything that changes while the system runs. A copy of the component
  // (a template instantiated) starts with none of it.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) : Runtime() {}
    Runtime& operator=(const Runtime&) { return *this; }

    bool playing = false;
    bool paused = false;
    bool emitting = false;
    float time = 0.0f;
    float delayLeft = 0.0f;
    float emitCarry = 0.0f;  // the fraction of a particle the rate has owed since the last one
    int count = 0;
    int capacity = 0;
    std::vector<int> burstRepeatsDone;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> velocities;
    std::vector<float> startSizes;
    std::vector<float> sizes;
    std::vector<glm::vec4> startColors;
    std::vector<glm::vec4> colors;
    std::vector<float> remaining;
    std::vector<float> lifetimes;
    std::vector<ParticleHit> touched;  // the first hit on each object struck this step
  };

  void PlaySelf();
  void StopSelf(ParticleStopBehavior behavior);
  bool IsAliveSelf() const;
  void EnsureCapacity();
  void Restart();
  void Simulate(float deltaTime);
  void MoveParticles(float deltaTime);
  // Between the system's simulation space and the world, worked out once a
  // step rather than once a particle.
  class SpaceFrame {
   public:
    SpaceFrame() = default;
    SpaceFrame(bool local, const Transform& transform);
    glm::vec3 ToWorldPoint(const glm::vec3& p) const {
      return local_ ? glm::vec3(toWorld_ * glm::vec4(p, 1.0f)) : p;
    }
    glm::vec3 ToWorldDirection(const glm::vec3& d) const {
      return local_ ? glm::vec3(toWorld_ * glm::vec4(d, 0.0f)) : d;
    }
    glm::vec3 ToSpacePoint(const glm::vec3& p) const {
      return local_ ? glm::vec3(toSpace_ * glm::vec4(p, 1.0f)) : p;
    }
    glm::vec3 ToSpaceDirection(const glm::vec3& d) const {
      return local_ ? glm::vec3(toSpace_ * glm::vec4(d, 0.0f)) : d;
    }

   private:
    bool local_ = false;
    glm::mat4 toWorld_{1.0f};
    glm::mat4 toSpace_{1.0f};
  };
  // Casts particle i's move from `from` to its new position; on a hit it is
  // bounced off the surface and may lose lifetime. False when it died there.
  bool Collide(int i, const glm::vec3& from, const SpaceFrame& frame,
               const ParticleCollisionBackend& backend);
  void RunEmission(float deltaTime);
  void FireBursts(float from, float to);
  void EmitOne();
  void Kill(int index);
  void DeliverCollisions();

  Runtime run_;
};

}  // namespace engine

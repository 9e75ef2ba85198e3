/*
 * Runs one particle system on the CPU, from its clock to the bounce of each particle. Update
 * scales the frame time and hands it to Simulate, which moves and ages the living particles, then
 * emits new ones, then reports collisions. Particle data sits in parallel arrays in run_, where
 * the first run_.count slots are alive; EmitOne appends at the end and Kill fills a hole from the
 * end. Play, Stop, Pause and Clear only change flags and counts there, so their effect on motion
 * and emission shows at the next step. EnsureCapacity must run before anything is emitted.
 */
#include "engine/particles/ParticleSystem.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleService.h"

namespace engine {
namespace {

// A particle that hit a surface is put back this far in front of it, so its
// next step does not start inside the collider.
constexpr float kContactOffset = 1e-3f;
// A burst that repeats forever still fires at most this often per step.
constexpr int kMaxBurstRepeatsPerStep = 1000;

float Draw(Random& r, const MinMaxFloat& range) {
  if (range.min == range.max) return range.min;
  return r.Range(range.min, range.max);
}

// A single random number mixes all four channels, so red and alpha, say, move together between the
// bounds.
glm::vec4 Draw(Random& r, const MinMaxColor& range) {
  if (range.min == range.max) return range.min;
  return glm::mix(range.min, range.max, r.Value());
}

// Both bounds count as possible results, hence hi + 1. Reversed or equal bounds give lo, raised to
// zero if negative: 30 and 30 give 30 without using up a random number.
int DrawCount(Random& r, int lo, int hi) {
  if (hi <= lo) return std::max(lo, 0);
  return r.Range(lo, hi + 1);
}

glm::vec2 InsideUnitDisc(Random& r) {
  // The square root spreads points evenly over the area; without it they would crowd the centre. A
  // draw of 0.25 gives radius 0.5, and the disc inside that radius is indeed a quarter of the
  // whole.
  const float radius = std::sqrt(r.Value());
  const float angle = 2.0f * std::numbers::pi_v<float> * r.Value();
  return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Blends linearly between the two keys around t and holds the end values outside them. Keys at 0
// and 0.5 with t = 0.25 give u = 0.5, halfway between their values. Keys must be sorted by time,
// since the first one at or after t ends the search. Two keys at the same time make a jump: the
// first applies at that time, the second just after it.
template <typename Key, typename Value, typename TimeOf, typename ValueOf>
Value EvaluateKeys(std::span<const Key> keys, float t, Value fallback, TimeOf timeOf,
                   ValueOf valueOf) {
  if (keys.empty()) return fallback;
  if (t <= timeOf(keys.front())) return valueOf(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    const float t1 = timeOf(keys[i]);
    if (t > t1) continue;
    const float t0 = timeOf(keys[i - 1]);
    const float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
    return glm::mix(valueOf(keys[i - 1]), valueOf(keys[i]), u);
  }
  return valueOf(keys.back());
}

// Calls fn on every particle system of `object` and, with children, of every
// object below it. Walks the tree directly: a play or an alive test must not
// allocate.
template <typename Fn>
void ForEachSystem(GameObject& object, bool withChildren, Fn&& fn) {
  if (auto* system = object.GetComponent<ParticleSystem>()) fn(*system);
  if (!withChildren) return;
  for (int i = 0; i < object.ChildCount(); ++i) ForEachSystem(*object.GetChild(i), true, fn);
}

}  // namespace

// In world space the matrices stay identity and the conversions return their input, so the inverse
// is worked out only for local simulation.
ParticleSystem::SpaceFrame::SpaceFrame(bool local, const Transform& transform) : local_(local) {
  if (!local_) return;
  toWorld_ = transform.LocalToWorldMatrix();
  toSpace_ = glm::inverse(toWorld_);
}

void ParticleSystem::OnCreate() {
  EnsureCapacity();
}

// Registering comes first, so the service already knows the system when it starts to play.
void ParticleSystem::OnEnable() {
  GetWorld().Service<ParticleService>().Register(*this);
  if (playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  GetWorld().Service<ParticleService>().Unregister(*this);
  StopSelf(ParticleStopBehavior::StopEmittingAndClear);
  run_.paused = false;
}

// A simulationSpeed of 0 gives a zero step, which Simulate ignores, so the system stands still
// without being paused.
void ParticleSystem::Update() {
  const Time& t = GetWorld().GetTime();
  Simulate((useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * simulationSpeed);
}

// ---- control ----------------------------------------------------------------

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(GetGameObject(), withChildren, [](ParticleSystem& s) { s.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
  ForEachSystem(GetGameObject(), withChildren,
                [behavior](ParticleSystem& s) { s.StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(GetGameObject(), withChildren, [](ParticleSystem& s) { s.run_.paused = true; });
}

// Only the count is reset. The playing flags and the clock stay as they are, so a system that is
// emitting goes on doing so.
void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(GetGameObject(), withChildren, [](ParticleSystem& s) { s.run_.count = 0; });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  bool alive = false;
  ForEachSystem(GetGameObject(), withChildren,
                [&alive](const ParticleSystem& s) { alive = alive || s.IsAliveSelf(); });
  return alive;
}

bool ParticleSystem::IsAliveSelf() const {
  return run_.count > 0 || (run_.playing && run_.emitting);
}

// On a paused system that is still playing this only lifts the pause, keeping its clock and
// bursts. A finite system counts as playing until its last particle is gone, so Play does not
// restart it before then.
void ParticleSystem::PlaySelf() {
  if (!IsActiveAndEnabled()) return;  // an inactive effect cannot play
  run_.paused = false;
  if (!run_.playing) Restart();
}

void ParticleSystem::Restart() {
  EnsureCapacity();
  run_.playing = true;
  run_.emitting = true;
  run_.time = 0.0f;
  run_.delayLeft = std::max(startDelay, 0.0f);
  run_.emitCarry = 0.0f;
  run_.burstRepeatsDone.assign(emission.bursts.size(), 0);
}

// Particles left alive keep moving, because Simulate moves them whether or not the system plays.
// The pause flag is not touched, so on a paused system they stay frozen until the next Play.
void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
  run_.playing = false;
  run_.emitting = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) run_.count = 0;
}

void ParticleSystem::Emit(int count) {
  if (!IsActiveAndEnabled()) return;
  EnsureCapacity();
  for (int i = 0; i < count && run_.count < run_.capacity; ++i) EmitOne();
}

// Brings all arrays to maxParticles, which may be changed at any time; a negative value counts as
// zero. Shrinking drops the particles beyond the new end: with 600 alive, going from 1000 to 400
// keeps the first 400. Every per-particle array must be resized here, as the other methods index
// them by count without checks.
void ParticleSystem::EnsureCapacity() {
  const int wanted = std::max(maxParticles, 0);
  if (wanted == run_.capacity) return;
  const auto n = static_cast<size_t>(wanted);
  run_.positions.resize(n);
  run_.velocities.resize(n);
  run_.startSizes.resize(n);
  run_.sizes.resize(n);
  run_.startColors.resize(n);
  run_.colors.resize(n);
  run_.remaining.resize(n);
  run_.lifetimes.resize(n);
  run_.capacity = wanted;
  run_.count = std::min(run_.count, wanted);
  if (run_.touched.capacity() < 16) run_.touched.reserve(16);
}

// The spans point straight into the run_ arrays, so a view should be taken afresh after each step:
// a resize may move the data, and emission or Kill changes which particles it covers.
ParticleView ParticleSystem::Particles() const {
  const auto n = static_cast<size_t>(run_.count);
  ParticleView v;
  v.positions = std::span<const glm::vec3>(run_.positions.data(), n);
  v.velocities = std::span<const glm::vec3>(run_.velocities.data(), n);
  v.sizes = std::span<const float>(run_.sizes.data(), n);
  v.colors = std::span<const glm::vec4>(run_.colors.data(), n);
  v.remainingLifetimes = std::span<const float>(run_.remaining.data(), n);
  v.startLifetimes = std::span<const float>(run_.lifetimes.data(), n);
  v.space = simulationSpace;
  return v;
}

// ---- simulation ---------------------------------------------------------------

void ParticleSystem::Simulate(float deltaTime) {
  if (run_.paused || deltaTime <= 0.0f) return;
  EnsureCapacity();
  // Particles move first: those emitted below start this step where they
  // were born, with their whole lifetime.
  if (run_.count > 0) MoveParticles(deltaTime);
  if (run_.playing && run_.emitting) RunEmission(deltaTime);
  // A system that has emitted all it will and whose particles are gone is over.
  if (run_.playing && !run_.emitting && run_.count == 0) run_.playing = false;
  DeliverCollisions();
}

// Spends the step first on the start delay, then on the cycle. With 0.02 s of delay left and a
// step of 0.05 s, delayLeft falls to -0.03 and the remaining 0.03 s go to emission.
void ParticleSystem::RunEmission(float deltaTime) {
  float left = deltaTime;
  if (run_.delayLeft > 0.0f) {
    run_.delayLeft -= left;
    if (run_.delayLeft > 0.0f) return;
    left = -run_.delayLeft;  // the part of the step after the delay ran out
    run_.delayLeft = 0.0f;
  }
  // The lower limit keeps the loop below finite: with a cycle of zero length a looping system
  // would take steps of zero and never use up `left`.
  const float cycle = std::max(duration, 0.0001f);
  // Walk the step through the cycle, starting the next cycle where it wraps.
  while (left > 0.0f && run_.emitting) {
    const float step = std::min(left, cycle - run_.time);
    if (emission.enabled) {
      // The carry makes low rates work at any frame rate. At 10 per second and steps of 0.016 s
      // each step adds 0.16; the seventh brings it to 1.12, one particle is emitted and 0.12 is
      // kept. Particles that find no room are dropped, not owed.
      run_.emitCarry += std::max(emission.rateOverTime, 0.0f) * step;
      const auto due = static_cast<int>(run_.emitCarry);
      run_.emitCarry -= static_cast<float>(due);
      for (int i = 0; i < due && run_.count < run_.capacity; ++i) EmitOne();
      FireBursts(run_.time, run_.time + step);
    }
    run_.time += step;
    left -= step;
    if (run_.time >= cycle) {
      if (looping) {
        run_.time = 0.0f;
        std::fill(run_.burstRepeatsDone.begin(), run_.burstRepeatsDone.end(), 0);
      } else {
        // The clock rests at the end of the cycle. Clearing `emitting` also ends the loop, and
        // lets Simulate end the play once the particles are gone.
        run_.time = cycle;
        run_.emitting = false;
      }
    }
  }
}

// Fires the repeats that fall in [from, to). The end is left out because the next stretch begins
// there, so a burst on the boundary fires once. With time 1, interval 0.5 and cycles 3, the
// repeats are due at 1, 1.5 and 2 seconds.
void ParticleSystem::FireBursts(float from, float to) {
  // The burst list may have been edited since Play.
  if (run_.burstRepeatsDone.size() != emission.bursts.size())
    run_.burstRepeatsDone.resize(emission.bursts.size(), 0);
  for (size_t b = 0; b < emission.bursts.size(); ++b) {
    const ParticleBurst& burst = emission.bursts[b];
    int& done = run_.burstRepeatsDone[b];
    // A zero or negative interval would keep `at` from advancing, and an endlessly repeating burst
    // would then never reach `to`.
    const float interval = std::max(burst.interval, 0.0001f);
    for (int fired = 0; fired < kMaxBurstRepeatsPerStep; ++fired) {
      if (burst.cycles > 0 && done >= burst.cycles) break;
      const float at = burst.time + static_cast<float>(done) * interval;
      if (at >= to || at >= duration) break;
      // Counted before the tests below, so a repeat that is past or loses its probability draw is
      // used up and not tried again.
      ++done;
      if (at < from) continue;  // belongs to a part of the cycle already past
      if (burst.probability < 1.0f && GetWorld().GetRandom().Value() >= burst.probability) continue;
      const int n = DrawCount(GetWorld().GetRandom(), burst.minCount, burst.maxCount);
      for (int i = 0; i < n && run_.count < run_.capacity; ++i) EmitOne();
    }
  }
}

// Appends one particle. The caller must have checked that count is below capacity, since the
// writes below do not. The shape gives position and direction in the object's own space; Box and
// Point keep the +Z direction set here.
void ParticleSystem::EmitOne() {
  Random& random = GetWorld().GetRandom();
  glm::vec3 position{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  switch (shape.type) {
    case ParticleShapeType::Cone: {
      // Straight up the axis at the centre of the base, leaning out by up to
      // the cone's angle towards its rim.
      const glm::vec2 d = InsideUnitDisc(random);
      position = {d.x * shape.radius, d.y * shape.radius, 0.0f};
      // The clamp keeps the tangent finite, as it grows without limit towards 90 degrees. At 45
      // degrees spread is 1, so a particle at the rim leaves at 45 degrees and one halfway out at
      // about 27.
      const float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.0f, 89.0f)));
      direction = glm::normalize(glm::vec3(d.x * spread, d.y * spread, 1.0f));
      break;
    }
    case ParticleShapeType::Sphere: {
      const glm::vec3 onSurface = random.OnUnitSphere();
      if (shape.emitFromShell) {
        position = onSurface * shape.radius;
      } else {
        position = random.InsideUnitSphere() * shape.radius;
      }
      // A point at or very near the centre, as with a radius of 0, has no usable outward
      // direction, so the random surface direction stands in.
      direction = glm::dot(position, position) > 1e-12f ? glm::normalize(position) : onSurface;
      break;
    }
    case ParticleShapeType::Box:
      // Subtracting 0.5 centres the box on the origin: a size of 2 gives positions from -1 to 1.
      position = (glm::vec3(random.Value(), random.Value(), random.Value()) - 0.5f) * shape.boxSize;
      break;
    case ParticleShapeType::Point:
      break;
  }
  glm::vec3 velocity = direction * Draw(random, startSpeed);
  // World particles are converted once, at birth, so later moves of the object do not carry them
  // along.
  if (simulationSpace == SimulationSpace::World) {
    const Transform& t = GetTransform();
    position = t.TransformPoint(position);
    velocity = t.TransformDirection(velocity);
  }

  const auto i = static_cast<size_t>(run_.count++);
  run_.positions[i] = position;
  run_.velocities[i] = velocity;
  run_.startSizes[i] = run_.sizes[i] = Draw(random, startSize);
  run_.startColors[i] = run_.colors[i] = Draw(random, startColor);
  // The lifetime must stay above zero because MoveParticles divides by it to get the age.
  run_.lifetimes[i] = run_.remaining[i] = std::max(Draw(random, startLifetime), 1e-4f);
}

// Each per-particle array needs its line here, or the moved particle would take on values of the
// dead one. Index n holds a different particle afterwards, so a loop must visit it again.
void ParticleSystem::Kill(int index) {
  // The last particle takes the dead one's place: order does not matter.
  const auto i = static_cast<size_t>(index);
  const auto last = static_cast<size_t>(--run_.count);
  if (i == last) return;
  run_.positions[i] = run_.positions[last];
  run_.velocities[i] = run_.velocities[last];
  run_.startSizes[i] = run_.startSizes[last];
  run_.sizes[i] = run_.sizes[last];
  run_.startColors[i] = run_.startColors[last];
  run_.colors[i] = run_.colors[last];
  run_.remaining[i] = run_.remaining[last];
  run_.lifetimes[i] = run_.lifetimes[last];
}

void ParticleSystem::MoveParticles(float deltaTime) {
  const ParticleService& service = GetWorld().Service<ParticleService>();
  glm::vec3 gravity = service.Gravity() * gravityModifier;
  // Gravity is given in world space. Undoing the object's rotation keeps local particles falling
  // the same way however the object is turned.
  if (simulationSpace == SimulationSpace::Local)
    gravity = glm::inverse(GetTransform().rotation()) * gravity;
  const ParticleCollisionBackend& backend = service.CollisionBackend();
  const bool colliding = collision.enabled && backend.IsReady();
  const SpaceFrame frame =
      colliding ? SpaceFrame(simulationSpace == SimulationSpace::Local, GetTransform())
                : SpaceFrame();
  const bool colorCurve = colorOverLifetime.enabled && !colorOverLifetime.gradient.empty();
  const bool sizeCurve = sizeOverLifetime.enabled && !sizeOverLifetime.curve.empty();
  const std::span<const ColorKey> gradient(colorOverLifetime.gradient);
  const std::span<const glm::vec2> sizeKeys(sizeOverLifetime.curve);

  // The index advances only for survivors, because after Kill slot n holds the former last
  // particle, which has not been moved yet.
  for (int n = 0; n < run_.count;) {
    const auto i = static_cast<size_t>(n);
    run_.remaining[i] -= deltaTime;
    if (run_.remaining[i] <= 0.0f) {
      Kill(n);
      continue;
    }
    const glm::vec3 from = run_.positions[i];
    // Velocity changes before position, so gravity acts within the same step: from rest, at -10
    // and 0.1 s, velocity becomes -1 and the particle moves -0.1.
    run_.velocities[i] += gravity * deltaTime;
    run_.positions[i] += run_.velocities[i] * deltaTime;
    // A particle that did not move has no path to cast and is left out.
    if (colliding && run_.positions[i] != from && !Collide(n, from, frame, backend)) {
      Kill(n);
      continue;
    }
    // Runs from 0 at birth towards 1 at death: 4 s left of 5 gives 0.2. It is taken after Collide,
    // which may have shortened the remaining life.
    const float age = 1.0f - run_.remaining[i] / run_.lifetimes[i];
    if (colorCurve) {
      // Always scales the start colour, not the current one, or the factors would multiply up from
      // step to step. Sizes work the same way.
      run_.colors[i] = run_.startColors[i] * EvaluateKeys(
                                                 gradient, age, glm::vec4(1.0f),
                                                 [](const ColorKey& k) { return k.time; },
                                                 [](const ColorKey& k) { return k.color; });
    }
    if (sizeCurve) {
      run_.sizes[i] =
          run_.startSizes[i] * EvaluateKeys(
                                   sizeKeys, age, 1.0f, [](const glm::vec2& k) { return k.x; },
                                   [](const glm::vec2& k) { return k.y; });
    }
    ++n;
  }
}

bool ParticleSystem::Collide(int index, const glm::vec3& from, const SpaceFrame& frame,
                             const ParticleCollisionBackend& backend) {
  const auto i = static_cast<size_t>(index);
  const glm::vec3 start = frame.ToWorldPoint(from);
  const glm::vec3 end = frame.ToWorldPoint(run_.positions[i]);
  ParticleHit hit;
  if (!backend.cast(start, end, collision.collidesWith, hit)) return true;

  // Recorded before the lifetime loss, so a hit that kills the particle is still reported. A hit
  // without an object is not reported but still bounces.
  if (collision.sendCollisionMessages && hit.object &&
      std::none_of(run_.touched.begin(), run_.touched.end(),
                   [&](const ParticleHit& h) { return h.object == hit.object; }))
    run_.touched.push_back(hit);

  // The loss is a share of the whole lifetime, not of what is left: 0.25 of 5 s costs 1.25 s at
  // each contact.
  run_.remaining[i] -= run_.lifetimes[i] * std::max(collision.lifetimeLoss, 0.0f);
  if (run_.remaining[i] <= 0.0f) return false;

  // Bounce in world space: the part of the velocity into the surface comes
  // back out scaled by the bounce, then the whole is dampened.
  const glm::vec3 n = glm::normalize(hit.normal);
  glm::vec3 v = frame.ToWorldDirection(run_.velocities[i]);
  const glm::vec3 into = n * glm::dot(v, n);
  // With v = (3, -4, 0), n = (0, 1, 0) and bounce 0.5, `into` is (0, -4, 0) and v becomes (3, 2,
  // 0); a dampen of 0.5 then halves it to (1.5, 1, 0).
  v = (v - into - into * collision.bounce) * (1.0f - std::clamp(collision.dampen, 0.0f, 1.0f));
  // The particle restarts from the contact point, so the rest of this step's move is given up. The
  // offset is added in world units, before converting back.
  run_.positions[i] = frame.ToSpacePoint(hit.point + n * kContactOffset);
  run_.velocities[i] = frame.ToSpaceDirection(v);
  return true;
}

void ParticleSystem::DeliverCollisions() {
  if (run_.touched.empty()) return;
  const ParticleCollisionBackend& backend =
      GetWorld().Service<ParticleService>().CollisionBackend();
  // Delivered after the step: a callback may stop, clear or disable this
  // system without pulling the particles out from under the loop.
  for (size_t k = 0; k < run_.touched.size(); ++k)
    if (backend.deliver) backend.deliver(GetGameObject(), run_.touched[k]);
  // Clearing keeps the reserved memory for the next step, and lets an object that is struck again
  // be reported again.
  run_.touched.clear();
}

}  // namespace engine

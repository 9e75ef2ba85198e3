#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame deltas are floats summed into doubles: a play head a hair short of
// the end after the frames that should reach it counts as there.
double Tolerance(double seconds) {
  return 1e-6 * std::max(1.0, seconds);
}

// The punch count is capped so that a long punch cannot overflow it.
constexpr float kMaxPunchSwings = 10000.0f;

glm::quat AsQuat(const glm::vec4& v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 AsVec4(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

// Exact at both ends: a * 0 + b * 1 is b.
template <typename V>
V Blend(const V& a, const V& b, float e) {
  return a * (1.0f - e) + b * e;
}

glm::quat SlerpExact(const glm::quat& a, const glm::quat& b, float e) {
  if (e == 0.0f) return a;
  if (e == 1.0f) return b;
  return glm::slerp(a, b, e);  // takes the short way; extrapolates for overshooting eases
}

// Waypoint j of a punch of `swings` swings: the start (offset 0) at both
// ends, the full punch first, then the other side and back, shrinking
// linearly; the swings back past the start are scaled by the elasticity.
glm::vec3 PunchWaypoint(const glm::vec3& punch, int swings, float elasticity, int j) {
  if (j <= 0 || j >= swings) return glm::vec3(0.0f);
  const float strength = static_cast<float>(swings - j) / static_cast<float>(swings - 1);
  return j % 2 == 1 ? punch * strength : -punch * (strength * elasticity);
}

glm::vec3 PunchOffset(const glm::vec3& punch, int swings, float elasticity, float t) {
  if (!(t > 0.0f) || t >= 1.0f) return glm::vec3(0.0f);
  const float x = t * static_cast<float>(swings);
  const int j = std::min(static_cast<int>(x), swings - 1);
  const float s = x - static_cast<float>(j);
  // The first swing leaves the start at full speed (it is a hit); the others
  // slow into every turn.
  const float e = EvaluateEase(j == 0 ? Ease::OutSine : Ease::InOutSine, s);
  return Blend(PunchWaypoint(punch, swings, elasticity, j),
               PunchWaypoint(punch, swings, elasticity, j + 1), e);
}

struct PathValues {
  TweenPath path;
  const glm::vec4& from;
  const glm::vec4& to;
  int swings;
  float elasticity;
};

glm::vec3 VectorAt(const PathValues& v, float e) {
  const glm::vec3 from(v.from);
  if (v.path == TweenPath::Punch)
    return from + PunchOffset(glm::vec3(v.to), v.swings, v.elasticity, e);
  return Blend(from, glm::vec3(v.to), e);
}

glm::quat RotationAt(const PathValues& v, float e) {
  switch (v.path) {
    case TweenPath::Euler:
      return Transform::FromEuler(Blend(glm::vec3(v.from), glm::vec3(v.to), e));
    case TweenPath::LocalAxisAdd:
      return AsQuat(v.from) * Transform::FromEuler(glm::vec3(v.to) * e);
    case TweenPath::WorldAxisAdd:
      return Transform::FromEuler(glm::vec3(v.to) * e) * AsQuat(v.from);
    case TweenPath::Punch: {
      const glm::vec3 offset = PunchOffset(glm::vec3(v.to), v.swings, v.elasticity, e);
      if (offset == glm::vec3(0.0f)) return AsQuat(v.from);  // back exactly at the start
      return AsQuat(v.from) * Transform::FromEuler(offset);
    }
    case TweenPath::Linear:
    case TweenPath::Slerp:
      break;
  }
  return SlerpExact(AsQuat(v.from), AsQuat(v.to), e);
}

}  // namespace

TweenManager::TweenManager(World& world)
    : world_(&world), link_(std::make_shared<detail::TweenLink>(detail::TweenLink{this})) {}

TweenManager::~TweenManager() {
  // Handles read as dead from here on, even from destructors of captured
  // state that run as the slots go.
  link_->manager = nullptr;
}

// ---- the tween step --------------------------------------------------------

void TweenManager::Update() {
  if (updating_) return;  // a callback ran a frame of its own
  updating_ = true;
  {
    CallScope scope(*this);
    const std::uint64_t sweep = ++sweep_;
    const Time& time = world_->GetTime();
    const double gameDelta = time.deltaTime;
    const double realDelta = time.unscaledDeltaTime;
    const std::uint32_t count = slotCount_;
    for (std::uint32_t i = 0; i < count; ++i) {
      Slot& slot = SlotAt(i);
      if (slot.state != SlotState::Active || slot.bornSweep >= sweep) continue;
      if (slot.paused) {
        // A paused tween whose target is gone is dropped all the same.
        KillIfTargetGone(i, slot);
        continue;
      }
      Step(i, slot, slot.realTime ? realDelta : gameDelta);
    }
  }
  updating_ = false;
}

namespace {
// Progress through the current loop, before easing; yoyo loops run back on
// every second pass.
float LoopProgress(double position, float duration, std::int64_t completedLoops, LoopType type) {
  const float p = static_cast<float>(std::clamp(position / duration, 0.0, 1.0));
  return type == LoopType::Yoyo && completedLoops % 2 == 1 ? 1.0f - p : p;
}

// Where the last loop ends: an even number of yoyo loops comes back to the start.
float EndProgress(int loops, LoopType type) {
  return type == LoopType::Yoyo && loops > 0 && loops % 2 == 0 ? 0.0f : 1.0f;
}
}  // namespace

void TweenManager::Step(std::uint32_t index, Slot& slot, double delta) {
  if (!slot.started) {
    slot.delayElapsed += delta;
    if (slot.delayElapsed + Tolerance(slot.delay) < slot.delay) return;
    delta = std::max(0.0, slot.delayElapsed - slot.delay);
    if (!Begin(index, slot)) return;
  }
  const bool finished = Advance(slot, delta);
  const float eased =
      finished ? EndProgress(slot.loops, slot.loopType)
               : EvaluateEase(slot.ease, LoopProgress(slot.position, slot.duration,
                                                      slot.completedLoops, slot.loopType));
  if (!Apply(index, slot, eased) || !NotifyUpdate(slot)) return;
  if (finished) Finish(index, slot);
}

bool TweenManager::Begin(std::uint32_t index, Slot& slot) {
  const std::uint32_t generation = slot.generation;
  if (KillIfTargetGone(index, slot)) return false;
  if (slot.isTransform) {
    const Transform& t = slot.owner->GetTransform();
    switch (slot.property) {
      case TweenProperty::Position:
        slot.from = glm::vec4(t.position(), 0.0f);
        break;
      case TweenProperty::LocalPosition:
        slot.from = glm::vec4(t.localPosition(), 0.0f);
        break;
      case TweenProperty::LocalScale:
        slot.from = glm::vec4(t.localScale(), 0.0f);
        break;
      case TweenProperty::Rotation:
      case TweenProperty::LocalRotation: {
        const glm::quat q =
            slot.property == TweenProperty::Rotation ? t.rotation() : t.localRotation();
        slot.from =
            slot.path == TweenPath::Euler ? glm::vec4(Transform::ToEuler(q), 0.0f) : AsVec4(q);
        break;
      }
    }
  } else {
    // The getter is the caller's code and may kill this very tween.
    if (auto* a = std::get_if<Accessors<float>>(&slot.custom)) {
      const float v = a->get();
      slot.from = glm::vec4(v, 0.0f, 0.0f, 0.0f);
    } else if (auto* a2 = std::get_if<Accessors<glm::vec2>>(&slot.custom)) {
      const glm::vec2 v = a2->get();
      slot.from = glm::vec4(v, 0.0f, 0.0f);
    } else if (auto* a3 = std::get_if<Accessors<glm::vec3>>(&slot.custom)) {
      const glm::vec3 v = a3->get();
      slot.from = glm::vec4(v, 0.0f);
    } else if (auto* a4 = std::get_if<Accessors<glm::vec4>>(&slot.custom)) {
      slot.from = a4->get();
    } else if (auto* aq = std::get_if<Accessors<glm::quat>>(&slot.custom)) {
      slot.from = AsVec4(aq->get());
    }
    if (slot.generation != generation) return false;
  }
  if (slot.relative) {
    if (slot.path == TweenPath::Slerp)
      slot.to = AsVec4(AsQuat(slot.from) * AsQuat(slot.to));
    else if (slot.path == TweenPath::Linear || slot.path == TweenPath::Euler)
      slot.to = slot.from + slot.to;
  }
  slot.started = true;
  return true;
}

bool TweenManager::Advance(Slot& slot, double delta) {
  if (slot.duration <= 0.0f) {
    if (slot.loops > 0) slot.completedLoops = slot.loops - 1;
    return true;
  }
  const double duration = slot.duration;
  const double tolerance = Tolerance(duration);
  slot.position += delta;
  if (slot.position + tolerance < duration) return false;
  // A long frame (or a short loop) can pass several loop ends at once.
  const auto wraps = static_cast<std::int64_t>(std::floor((slot.position + tolerance) / duration));
  if (slot.loops > 0 && slot.completedLoops + wraps >= slot.loops) {
    slot.completedLoops = slot.loops - 1;
    slot.position = duration;
    return true;
  }
  slot.completedLoops += wraps;
  slot.position = std::max(0.0, slot.position - static_cast<double>(wraps) * duration);
  return false;
}

bool TweenManager::Apply(std::uint32_t index, Slot& slot, float eased) {
  // Nothing is ever written to, or through, an object that is gone.
  if (KillIfTargetGone(index, slot)) return false;
  const PathValues values{slot.path, slot.from, slot.to, slot.punchSwings, slot.elasticity};
  if (slot.isTransform) {
    Transform& t = slot.owner->GetTransform();
    switch (slot.property) {
      case TweenProperty::Position:
        t.SetPosition(VectorAt(values, eased));
        break;
      case TweenProperty::LocalPosition:
        t.SetLocalPosition(VectorAt(values, eased));
        break;
      case TweenProperty::LocalScale:
        t.SetLocalScale(VectorAt(values, eased));
        break;
      case TweenProperty::Rotation:
        t.SetRotation(RotationAt(values, eased));
        break;
      case TweenProperty::LocalRotation:
        t.SetLocalRotation(RotationAt(values, eased));
        break;
    }
    return true;
  }
  // The setter is the caller's code: it may kill this tween or start others
  // (the slot stays put and keeps its callbacks until the step is over).
  const std::uint32_t generation = slot.generation;
  if (auto* a = std::get_if<Accessors<float>>(&slot.custom)) {
    a->set(Blend(slot.from.x, slot.to.x, eased));
  } else if (auto* a2 = std::get_if<Accessors<glm::vec2>>(&slot.custom)) {
    a2->set(Blend(glm::vec2(slot.from), glm::vec2(slot.to), eased));
  } else if (auto* a3 = std::get_if<Accessors<glm::vec3>>(&slot.custom)) {
    a3->set(Blend(glm::vec3(slot.from), glm::vec3(slot.to), eased));
  } else if (auto* a4 = std::get_if<Accessors<glm::vec4>>(&slot.custom)) {
    a4->set(Blend(slot.from, slot.to, eased));
  } else if (auto* aq = std::get_if<Accessors<glm::quat>>(&slot.custom)) {
    aq->set(SlerpExact(AsQuat(slot.from), AsQuat(slot.to), eased));
  }
  return slot.generation == generation;
}

bool TweenManager::NotifyUpdate(Slot& slot) {
  if (!slot.onUpdate) return true;
  const std::uint32_t generation = slot.generation;
  // Run from a local, so that the callback may replace itself. Moving a
  // std::function allocates nothing.
  std::function<void()> callback = std::move(slot.onUpdate);
  slot.onUpdate = nullptr;
  callback();
  if (slot.generation != generation) return false;
  if (!slot.onUpdate) slot.onUpdate = std::move(callback);
  return true;
}

void TweenManager::Finish(std::uint32_t index, Slot& slot) {
  KillSlot(index, slot);
  // The slot is dead but not yet released (a call scope is open), so the
  // callback stays where it is while it runs.
  if (slot.onComplete) slot.onComplete();
}

void TweenManager::CompleteSlot(std::uint32_t index, Slot& slot) {
  if (!slot.started && !Begin(index, slot)) return;
  if (slot.loops > 0) slot.completedLoops = slot.loops - 1;
  slot.position = slot.duration;
  if (!Apply(index, slot, EndProgress(slot.loops, slot.loopType)) || !NotifyUpdate(slot)) return;
  Finish(index, slot);
}

// ---- slots -----------------------------------------------------------------

std::uint32_t TweenManager::Acquire() {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    if (slotCount_ == chunks_.size() * kChunkSize) {
      chunks_.push_back(std::make_unique<std::array<Slot, kChunkSize>>());
      // Kills and releases never allocate: every slot fits in both lists.
      const size_t capacity = chunks_.size() * kChunkSize;
      freeSlots_.reserve(capacity);
      pendingRelease_.reserve(capacity);
    }
    index = slotCount_++;
  }
  Slot& slot = SlotAt(index);
  const std::uint32_t generation = slot.generation;
  slot = Slot{};
  slot.generation = generation;
  slot.state = SlotState::Active;
  slot.bornSweep = sweep_;
  ++activeCount_;
  return index;
}

Tween TweenManager::HandleTo(std::uint32_t index) {
  return Tween(link_, index, SlotAt(index).generation);
}

TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= slotCount_) return nullptr;
  Slot& slot = SlotAt(index);
  if (slot.generation != generation || slot.state != SlotState::Active) return nullptr;
  if (KillIfTargetGone(index, slot)) return nullptr;
  return &slot;
}

bool TweenManager::KillIfTargetGone(std::uint32_t index, Slot& slot) {
  if (!slot.TargetGone()) return false;
  KillSlot(index, slot);
  return true;
}

void TweenManager::KillSlot(std::uint32_t index, Slot& slot) {
  if (slot.state != SlotState::Active) return;
  slot.state = SlotState::Dead;
  ++slot.generation;  // every handle to it reads as dead from now on
  --activeCount_;
  pendingRelease_.push_back(index);
  if (callDepth_ == 0) FlushReleases();
}

void TweenManager::FlushReleases() {
  if (flushing_) return;
  flushing_ = true;
  while (!pendingRelease_.empty()) {
    const std::uint32_t index = pendingRelease_.back();
    pendingRelease_.pop_back();
    Slot& slot = SlotAt(index);
    // Dropping the callbacks runs the destructors of what they captured,
    // which may call back in here; the slot is not free until after.
    slot.custom = std::monostate{};
    slot.onUpdate = nullptr;
    slot.onComplete = nullptr;
    slot.target.Reset();
    slot.owner.Reset();
    slot.component.Reset();
    slot.written.Reset();
    slot.state = SlotState::Free;
    freeSlots_.push_back(index);
  }
  flushing_ = false;
}

// ---- starting tweens -------------------------------------------------------

template <typename T>
Tween TweenManager::AddCustom(std::function<T()> getter, std::function<void(T)> setter,
                              const glm::vec4& end, float duration) {
  if (!getter || !setter) return Tween();  // nothing to read or write: no tween
  const std::uint32_t index = Acquire();
  Slot& slot = SlotAt(index);
  slot.custom = Accessors<T>{std::move(getter), std::move(setter)};
  slot.path = std::is_same_v<T, glm::quat> ? TweenPath::Slerp : TweenPath::Linear;
  slot.to = end;
  slot.duration = std::max(0.0f, duration);
  return HandleTo(index);
}

Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                       float endValue, float duration) {
  return AddCustom(std::move(getter), std::move(setter), glm::vec4(endValue, 0.0f, 0.0f, 0.0f),
                   duration);
}

Tween TweenManager::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                       const glm::vec2& endValue, float duration) {
  return AddCustom(std::move(getter), std::move(setter), glm::vec4(endValue, 0.0f, 0.0f), duration);
}

Tween TweenManager::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                       const glm::vec3& endValue, float duration) {
  return AddCustom(std::move(getter), std::move(setter), glm::vec4(endValue, 0.0f), duration);
}

Tween TweenManager::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                       const glm::vec4& endValue, float duration) {
  return AddCustom(std::move(getter), std::move(setter), endValue, duration);
}

Tween TweenManager::To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
                       const glm::quat& endValue, float duration) {
  return AddCustom(std::move(getter), std::move(setter), AsVec4(glm::normalize(endValue)),
                   duration);
}

Tween TweenManager::StartTransformTween(GameObject& object, const TransformTweenSetup& setup) {
  const std::uint32_t index = Acquire();
  Slot& slot = SlotAt(index);
  slot.isTransform = true;
  slot.property = setup.property;
  slot.path = setup.path;
  slot.to = setup.endValue;
  slot.duration = std::max(0.0f, setup.duration);
  slot.owner = Handle<GameObject>(&object);
  slot.target = slot.owner;
  slot.hasTarget = true;
  // A punch of n turns runs through n + 1 legs: out to the first turn, from
  // turn to turn, and back from the last to the start.
  const float legs = setup.swingCount > 0 ? static_cast<float>(setup.swingCount) + 1.0f
                                          : static_cast<float>(setup.vibrato) * slot.duration;
  slot.punchSwings = static_cast<int>(std::clamp(legs, 2.0f, kMaxPunchSwings));
  slot.elasticity = std::clamp(setup.elasticity, 0.0f, 1.0f);
  return HandleTo(index);
}

// ---- killing ---------------------------------------------------------------

void TweenManager::KillTween(std::uint32_t index, std::uint32_t generation) {
  if (Slot* slot = Find(index, generation)) KillSlot(index, *slot);
}

void TweenManager::CompleteTween(std::uint32_t index, std::uint32_t generation) {
  CallScope scope(*this);
  if (Slot* slot = Find(index, generation)) CompleteSlot(index, *slot);
}

int TweenManager::Kill(GameObject& target, bool complete) {
  CallScope scope(*this);
  const Handle<GameObject> handle(&target);
  const std::uint64_t sweep = ++sweep_;
  int killed = 0;
  for (std::uint32_t i = 0; i < slotCount_; ++i) {
    Slot& slot = SlotAt(i);
    if (slot.state != SlotState::Active || slot.bornSweep >= sweep || !slot.hasTarget ||
        !(slot.target == handle))
      continue;
    ++killed;
    if (complete)
      CompleteSlot(i, slot);
    else
      KillSlot(i, slot);
  }
  return killed;
}

void TweenManager::KillAll(bool complete) {
  CallScope scope(*this);
  const std::uint64_t sweep = ++sweep_;
  for (std::uint32_t i = 0; i < slotCount_; ++i) {
    Slot& slot = SlotAt(i);
    if (slot.state != SlotState::Active || slot.bornSweep >= sweep) continue;
    if (complete)
      CompleteSlot(i, slot);
    else
      KillSlot(i, slot);
  }
}

}  // namespace engine

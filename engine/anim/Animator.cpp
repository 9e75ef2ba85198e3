/*
 * Plays layered state machines on a humanoid rig. Tick steps the layers, which take transitions
 * and queue the events they pass, then hands the events to receivers, mixes the layers into one
 * pose, writes it to the bones and applies inverse kinematics on top. The order matters: a
 * handler's state change still shows in this frame's pose, and the IK solve needs the animated
 * bones in place. The controller is shared, read-only data, while parameters, fades and poses live
 * here and are reset by SetController. Handlers can destroy the animator or drop its controller,
 * so both are checked after calling them.
 */
#include "engine/anim/Animator.h"

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Bounds the transitions one StepLayer call may take, so states linked in a circle by transitions
// that are ready at once can't loop forever. After the eighth, the layer plays out the remaining
// time in the state it has reached.
constexpr int kMaxTransitionsPerFrame = 8;
// Floats carrying enumeration values compare equal within this.
constexpr float kEqualsTolerance = 1e-4f;

double Frac(double x) {
  return x - std::floor(x);
}

// A looping state with an exit time below 1 is ready in the later part of each loop: with 0.75,
// time 2.8 is ready and 3.1 is not. An exit time of 1 or more is compared with the unwrapped time,
// so 2.5 means two and a half loops.
bool ExitTimeReached(const AnimatorState& s, double time, float exitTime) {
  if (s.loop && exitTime < 1.0f) return Frac(time) >= exitTime;
  return time >= exitTime;
}

// The first normalized time after `time` at which the exit time comes up.
double NextExitTime(const AnimatorState& s, double time, float exitTime) {
  // With an exit time of 0.75, time 2.5 gives 2.75 and time 2.8 gives 3.75. The result lies
  // strictly after `time`, so StepLayer moves forward whenever it stops at one; infinity means the
  // exit time is already behind.
  if (s.loop && exitTime < 1.0f) {
    double x = std::floor(time) + exitTime;
    if (x <= time) x += 1.0;
    return x;
  }
  return exitTime > time ? exitTime : std::numeric_limits<double>::infinity();
}

glm::quat Partial(const glm::quat& rotation, float fraction) {
  return glm::slerp(glm::identity<glm::quat>(), rotation, std::clamp(fraction, 0.0f, 1.0f));
}

struct Limb {
  HumanBone upper, middle, end;
};

Limb LimbOf(AvatarIKGoal goal) {
  switch (goal) {
    case AvatarIKGoal::LeftFoot:
      return {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot};
    case AvatarIKGoal::RightFoot:
      return {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot};
    case AvatarIKGoal::LeftHand:
      return {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand};
    case AvatarIKGoal::RightHand:
      break;
  }
  return {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand};
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

std::array<std::string, kHumanBoneCount> Animator::DefaultBoneNames() {
  std::array<std::string, kHumanBoneCount> names;
  for (int i = 0; i < kHumanBoneCount; ++i)
    names[static_cast<size_t>(i)] = std::string(HumanBoneName(static_cast<HumanBone>(i)));
  return names;
}

// Drops the runtime state before reading the new controller, so indices and stored poses from the
// old one can't be applied to the new. Null is allowed and leaves no layers or parameters:
// parameter setters do nothing, getters return zero or empty values and Tick returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  parameters_.clear();
  layers_.clear();
  lastLayerPose_.clear();
  frozenPose_.clear();
  hasLastPose_ = false;
  events_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    ParameterValue v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    parameters_.push_back(v);
  }
  for (const AnimatorLayer& def : controller_->layers) {
    LayerRuntime l;
    l.state = def.defaultState;
    l.weight = def.weight;
    layers_.push_back(l);
  }
  lastLayerPose_.resize(layers_.size());
  frozenPose_.resize(layers_.size());
  events_.reserve(32);
  size_t motions = 0;
  for (const AnimatorLayer& def : controller_->layers)
    for (const AnimatorState& state : def.states)
      motions = std::max(motions, state.blend.motions.size());
  blendWeights_.reserve(motions);
}

void Animator::OnEnable() {
  GetWorld().Service<AnimationSystem>().Add(*this);
}

void Animator::OnDisable() {
  if (auto* system = GetWorld().FindService<AnimationSystem>()) system->Remove(*this);
}

// ---- parameters --------------------------------------------------------------

void Animator::WarnOnce(std::string_view what, std::string_view name) const {
  // Lets a getter polled each frame with a wrong name log once. With the lengths equal, a matching
  // start and end cover the whole stored text, so the check needs no joined string.
  for (const std::string& w : warned_)
    if (w.size() == what.size() + name.size() && w.starts_with(what) && w.ends_with(name)) return;
  warned_.push_back(std::string(what) + std::string(name));
  Log::Warning("Animator on \"{}\": {} \"{}\"", GetGameObject().GetName(), what, name);
}

int Animator::FindParameterOf(std::string_view name, AnimatorParameterType type,
                              bool triggerToo) const {
  if (!controller_) return -1;
  const int index = controller_->FindParameter(name);
  if (index >= 0) {
    const AnimatorParameterType actual = controller_->parameters[static_cast<size_t>(index)].type;
    // Only GetBool passes triggerToo: a trigger can be read as a bool, but SetBool on one changes
    // nothing and warns.
    if (actual == type || (triggerToo && actual == AnimatorParameterType::Trigger)) return index;
  }
  switch (type) {
    case AnimatorParameterType::Float:
      WarnOnce("no float parameter", name);
      break;
    case AnimatorParameterType::Int:
      WarnOnce("no int parameter", name);
      break;
    case AnimatorParameterType::Bool:
      WarnOnce("no bool parameter", name);
      break;
    case AnimatorParameterType::Trigger:
      WarnOnce("no trigger parameter", name);
      break;
  }
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  const int i = FindParameterOf(name, AnimatorParameterType::Float, false);
  if (i >= 0) parameters_[static_cast<size_t>(i)].f = value;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = FindParameterOf(name, AnimatorParameterType::Int, false);
  if (i >= 0) parameters_[static_cast<size_t>(i)].i = value;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = FindParameterOf(name, AnimatorParameterType::Bool, false);
  if (i >= 0) parameters_[static_cast<size_t>(i)].b = value;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = FindParameterOf(name, AnimatorParameterType::Trigger, false);
  if (i >= 0) parameters_[static_cast<size_t>(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = FindParameterOf(name, AnimatorParameterType::Trigger, false);
  if (i >= 0) parameters_[static_cast<size_t>(i)].b = false;
}

float Animator::GetFloat(std::string_view name) const {
  const int i = FindParameterOf(name, AnimatorParameterType::Float, false);
  return i >= 0 ? parameters_[static_cast<size_t>(i)].f : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = FindParameterOf(name, AnimatorParameterType::Int, false);
  return i >= 0 ? parameters_[static_cast<size_t>(i)].i : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = FindParameterOf(name, AnimatorParameterType::Bool, true);
  return i >= 0 && parameters_[static_cast<size_t>(i)].b;
}

bool Animator::HasParameter(std::string_view name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- layers and states -------------------------------------------------------

const AnimatorLayer* Animator::LayerDef(int layer) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
  return &controller_->layers[static_cast<size_t>(layer)];
}

int Animator::GetLayerCount() const {
  return static_cast<int>(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
  return controller_ ? controller_->FindLayer(layerName) : -1;
}

std::string_view Animator::GetLayerName(int layer) const {
  const AnimatorLayer* def = LayerDef(layer);
  return def ? std::string_view(def->name) : std::string_view{};
}

float Animator::GetLayerWeight(int layer) const {
  if (!LayerDef(layer)) return 0.0f;
  // Layer 0 is the base and counts fully, matching the fixed weight EvaluatePose gives it;
  // SetLayerWeight ignores it for the same reason.
  return layer == 0 ? 1.0f : layers_[static_cast<size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!LayerDef(layer) || layer == 0) return;
  layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

int Animator::SettledState(int layer) const {
  if (!LayerDef(layer)) return -1;
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  // While a fade runs, the state being left still counts as the current one. IsInState therefore
  // reports the new state only after the fade has ended; IsEnteringState tells of it earlier.
  return l.fading ? l.sourceState : l.state;
}

int Animator::EnteringState(int layer) const {
  if (!LayerDef(layer)) return -1;
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  return l.fading ? l.state : -1;
}

int Animator::LeavingState(int layer) const {
  if (!LayerDef(layer)) return -1;
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  return l.fading ? l.sourceState : -1;
}

std::string_view Animator::StateName(int layer, int state) const {
  const AnimatorLayer* def = LayerDef(layer);
  if (!def || state < 0) return {};
  return def->states[static_cast<size_t>(state)].name;
}

bool Animator::StateNamed(int layer, int state, std::string_view stateName) const {
  return state >= 0 && StateName(layer, state) == stateName;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
  return StateNamed(layer, SettledState(layer), stateName);
}

bool Animator::IsEnteringState(std::string_view stateName, int layer) const {
  return StateNamed(layer, EnteringState(layer), stateName);
}

bool Animator::IsLeavingState(std::string_view stateName, int layer) const {
  return StateNamed(layer, LeavingState(layer), stateName);
}

bool Animator::HasState(std::string_view stateName, int layer) const {
  const AnimatorLayer* def = LayerDef(layer);
  return def && def->FindState(stateName) >= 0;
}

std::string_view Animator::GetCurrentStateName(int layer) const {
  return StateName(layer, SettledState(layer));
}

float Animator::GetCurrentStateNormalizedTime(int layer) const {
  if (!LayerDef(layer)) return 0.0f;
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  // Not wrapped: 2.25 is a quarter into the third loop. The time of a state that doesn't loop also
  // runs on past 1.
  return static_cast<float>(l.fading ? l.sourceTime : l.time);
}

float Animator::GetCurrentStateLength(int layer) const {
  const int state = SettledState(layer);
  if (state < 0) return 0.0f;
  return LayerDef(layer)->states[static_cast<size_t>(state)].length;
}

std::string_view Animator::GetEnteringStateName(int layer) const {
  return StateName(layer, EnteringState(layer));
}

std::string_view Animator::GetLeavingStateName(int layer) const {
  return StateName(layer, LeavingState(layer));
}

std::optional<float> Animator::GetEnteringStateNormalizedTime(int layer) const {
  if (EnteringState(layer) < 0) return std::nullopt;
  return static_cast<float>(layers_[static_cast<size_t>(layer)].time);
}

std::optional<float> Animator::GetLeavingStateNormalizedTime(int layer) const {
  if (LeavingState(layer) < 0) return std::nullopt;
  return static_cast<float>(layers_[static_cast<size_t>(layer)].sourceTime);
}

bool Animator::IsInTransition(int layer) const {
  return LayerDef(layer) && layers_[static_cast<size_t>(layer)].fading;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  CrossFade(stateName, 0.0f, layer, normalizedTime);
}

// Enters the state right away, whatever conditions or exit times say. Called from an event handler
// it shows in the same frame's pose, at `normalizedTime`, because the layers have stepped but
// EvaluatePose has not run yet. An unknown state leaves the layer as it was.
void Animator::CrossFade(std::string_view stateName, float duration, int layer,
                         float normalizedTime) {
  const AnimatorLayer* def = LayerDef(layer);
  if (!def) {
    if (controller_) WarnOnce(fmt::format("no layer {} for the state", layer), stateName);
    return;
  }
  const int state = def->FindState(stateName);
  if (state < 0) {
    WarnOnce("no state", stateName);
    return;
  }
  Enter(layer, state, normalizedTime, std::max(0.0f, duration));
}

// ---- the state machine -------------------------------------------------------

double Animator::StateRate(const AnimatorState& state) const {
  // Normalized time per second: speed 1 and length 2 give 0.5, so 0.1 s moves the state by 0.05. A
  // speed parameter multiplies the state's speed; 0 halts the state and a negative product plays
  // it backwards. The length must not be zero.
  double rate = state.speed;
  if (state.speedParameter >= 0) rate *= parameters_[static_cast<size_t>(state.speedParameter)].f;
  return rate / state.length;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  // The conditions are joined by "and", so an empty list holds at once. Parameter indices are used
  // unchecked and must be valid for the controller.
  for (const AnimatorCondition& c : t.conditions) {
    const auto index = static_cast<size_t>(c.parameter);
    const ParameterValue& v = parameters_[index];
    const bool isInt = controller_->parameters[index].type == AnimatorParameterType::Int;
    const float value = isInt ? static_cast<float>(v.i) : v.f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        holds = v.b;
        break;
      case AnimatorConditionMode::IfNot:
        holds = !v.b;
        break;
      case AnimatorConditionMode::Greater:
        holds = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        holds = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        holds = isInt ? v.i == static_cast<int>(std::lround(c.threshold))
                      : std::abs(value - c.threshold) <= kEqualsTolerance;
        break;
      case AnimatorConditionMode::NotEqual:
        holds = isInt ? v.i != static_cast<int>(std::lround(c.threshold))
                      : std::abs(value - c.threshold) > kEqualsTolerance;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

const AnimatorTransition* Animator::FindReadyTransition(int layer) const {
  const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layer)];
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  // Any-state transitions come first and ignore exit times. During a fade l.state is already the
  // state being entered, so its own transitions can interrupt the fade, while an any-state
  // transition whose condition stays true doesn't restart it unless canTransitionToSelf is set.
  for (const AnimatorTransition& t : def.anyStateTransitions) {
    if (t.destination == l.state && !t.canTransitionToSelf) continue;
    if (ConditionsHold(t)) return &t;
  }
  const AnimatorState& state = def.states[static_cast<size_t>(l.state)];
  for (const AnimatorTransition& t : state.transitions) {
    if (t.hasExitTime && !ExitTimeReached(state, l.time, t.exitTime)) continue;
    if (ConditionsHold(t)) return &t;
  }
  return nullptr;
}

void Animator::TakeTransition(int layer, const AnimatorTransition& t) {
  // Uses up the triggers, so one SetTrigger causes at most one transition. Parameters are shared
  // by the layers and lower layers step first, so a trigger taken by layer 0 is already gone when
  // layer 1 tests it in that frame.
  for (const AnimatorCondition& c : t.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type ==
        AnimatorParameterType::Trigger)
      parameters_[static_cast<size_t>(c.parameter)].b = false;
  Enter(layer, t.destination, t.offset, t.duration);
}

void Animator::Enter(int layer, int state, double normalizedTime, float fadeDuration) {
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  if (fadeDuration > 0.0f) {
    // Interrupted: fade on from where the layer was, frozen. The state left
    // is the one the interrupted fade was entering.
    l.fromFrozen = l.fading && hasLastPose_;
    // The stored pose is the one last evaluated, before the layer's weight and mask, so the new
    // fade begins from what the layer last produced, without a jump. Before the first EvaluatePose
    // there is none, and the fade starts from the state being left instead.
    if (l.fromFrozen)
      frozenPose_[static_cast<size_t>(layer)] = lastLayerPose_[static_cast<size_t>(layer)];
    l.sourceState = l.state;
    l.sourceTime = l.time;
    l.fading = true;
    l.fadeElapsed = 0.0f;
    l.fadeDuration = fadeDuration;
  } else {
    l.fading = false;
    l.sourceState = -1;
    l.fromFrozen = false;
  }
  l.state = state;
  l.time = normalizedTime;
  // Marks that an event lying exactly at the entry time has not fired yet; the first step that
  // moves the time includes it.
  l.entryPending = true;
}

// Spends `seconds` in pieces: ready transitions cost no time, then the current state plays until
// the time is used up or an exit time cuts it short. Take time 0.9, rate 0.5, 0.4 s left and an
// exit time of 1.0 without further conditions. The full step would end at 1.1, so the state plays
// 0.1, which takes 0.2 s, and the destination gets the other 0.2 s. With zero seconds, ready
// transitions are still taken.
void Animator::StepLayer(int layer, double seconds) {
  const AnimatorLayer& def = controller_->layers[static_cast<size_t>(layer)];
  LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  double remaining = seconds;
  int taken = 0;
  for (;;) {
    if (taken < kMaxTransitionsPerFrame) {
      if (const AnimatorTransition* t = FindReadyTransition(layer)) {
        TakeTransition(layer, *t);
        ++taken;
        continue;
      }
    }
    const AnimatorState& state = def.states[static_cast<size_t>(l.state)];
    const double rate = StateRate(state);
    double advance = remaining * rate;
    double used = remaining;
    // An exit time that falls inside this step ends the step there, so the
    // state's events after it never fire and the destination gets the rest.
    const AnimatorTransition* crossing = nullptr;
    double crossingTime = 0.0;
    // Only forward play looks ahead for exit times; for a state halted or played backwards they
    // count through FindReadyTransition above.
    if (taken < kMaxTransitionsPerFrame && rate > 0.0 && remaining > 0.0) {
      const double end = l.time + advance;
      for (const AnimatorTransition& t : state.transitions) {
        if (!t.hasExitTime) continue;
        const double x = NextExitTime(state, l.time, t.exitTime);
        // Keeps the earliest exit time within the step whose conditions hold; on a tie the
        // transition listed first wins.
        if (x > end || (crossing && x >= crossingTime) || !ConditionsHold(t)) continue;
        crossing = &t;
        crossingTime = x;
      }
      if (crossing) {
        advance = crossingTime - l.time;
        used = std::min(remaining, advance / rate);
      }
    }
    // A halted state keeps entryPending, so an event at its entry time waits until the state
    // moves.
    if (advance != 0.0) {
      CollectEvents(layer, l.time, l.time + advance, l.entryPending);
      l.entryPending = false;
    }
    l.time = crossing ? crossingTime : l.time + advance;
    // The fade runs in seconds, not in normalized time, and the state being left plays on at its
    // own rate without collecting events.
    if (l.fading) {
      l.fadeElapsed += static_cast<float>(used);
      l.sourceTime += used * StateRate(def.states[static_cast<size_t>(l.sourceState)]);
      if (l.fadeElapsed >= l.fadeDuration) {
        l.fading = false;
        l.sourceState = -1;
      }
    }
    remaining = std::max(0.0, remaining - used);
    if (!crossing) break;
    TakeTransition(layer, *crossing);
    ++taken;
  }
}

void Animator::CollectEvents(int layer, double from, double to, bool inclusive) {
  const LayerRuntime& l = layers_[static_cast<size_t>(layer)];
  const AnimatorState& state =
      controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
  const auto& events = state.events;
  if (events.empty()) return;
  const int count = static_cast<int>(events.size());
  auto passes = [&](double x) {
    if (to > from) return (x > from || (inclusive && x == from)) && x <= to;
    return (x < from || (inclusive && x == from)) && x >= to;
  };
  auto push = [&](int i, double x) { events_.push_back({layer, l.state, i, x}); };
  if (to > from) {
    // A state that doesn't loop has a single round, so its events can't fire again while its time
    // runs on past 1.
    const double first = state.loop ? std::floor(from) : 0.0;
    const double last = state.loop ? std::floor(to) : 0.0;
    for (double k = first; k <= last; k += 1.0)
      for (int i = 0; i < count; ++i) {
        const double x = k + events[static_cast<size_t>(i)].normalizedTime;
        if (passes(x)) push(i, x);
      }
  } else {
    // Played backwards, rounds and events are walked in reverse, so a list sorted by time is
    // queued in the order it is passed.
    const double first = state.loop ? std::floor(from) : 0.0;
    const double last = state.loop ? std::floor(to) : 0.0;
    for (double k = first; k >= last; k -= 1.0)
      for (int i = count - 1; i >= 0; --i) {
        const double x = k + events[static_cast<size_t>(i)].normalizedTime;
        if (passes(x)) push(i, x);
      }
  }
}

void Animator::DispatchEvents() {
  if (events_.empty()) return;
  // Handlers may replace the controller or disable or destroy this
  // animator; the copy keeps the names alive, the handle tells if it died.
  const std::shared_ptr<const AnimatorController> controller = controller_;
  const Handle<Animator> self(this);
  GameObject& object = GetGameObject();
  // The size is read anew each time: a handler that calls SetController empties the list, which
  // ends the loop. The entry is copied below for the same reason.
  for (size_t n = 0; n < events_.size(); ++n) {
    if (!IsActiveAndEnabled()) break;
    const PendingEvent p = events_[n];
    const AnimatorState& state =
        controller->layers[static_cast<size_t>(p.layer)].states[static_cast<size_t>(p.state)];
    const AnimationEventDefinition& def = state.events[static_cast<size_t>(p.event)];
    AnimationEvent e;
    e.name = def.name;
    e.stateName = state.name;
    e.layer = p.layer;
    e.normalizedTime = def.normalizedTime;
    e.stateTime = p.stateTime;
    e.floatParameter = def.floatParameter;
    e.intParameter = def.intParameter;
    e.stringParameter = def.stringParameter;
    e.animator = this;
    for (int c = 0; c < object.ComponentCount(); ++c) {
      Component* component = object.GetComponentAt(c);
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(component)) {
        receiver->OnAnimationEvent(def.name, e);
        // Once this animator is gone no member may be touched, not even to clear the list.
        if (!self) return;
      }
    }
  }
  events_.clear();
}

// ---- the pose ----------------------------------------------------------------

void Animator::SampleState(const AnimatorState& state, double normalizedTime, Pose& pose) const {
  const double t = state.loop ? Frac(normalizedTime) : std::clamp(normalizedTime, 0.0, 1.0);
  auto sample = [&](int clipIndex, Pose& out) {
    const AnimationClip& clip = controller_->clips[static_cast<size_t>(clipIndex)];
    // Scaling by each clip's own length keeps clips of different lengths in step within a blend:
    // at t 0.5 a 1 s clip and a 2 s clip are both halfway.
    SampleClip(clip, static_cast<float>(t * clip.length), out);
  };
  const AnimatorBlend& blend = state.blend;
  if (blend.type == AnimatorBlendType::None) {
    if (state.clip >= 0) sample(state.clip, pose);
    return;
  }
  auto value = [&](int parameter) {
    return parameter >= 0 ? parameters_[static_cast<size_t>(parameter)].f : 0.0f;
  };
  std::vector<float>& weights = blendWeights_;
  BlendWeights(blend, value(blend.parameterX), value(blend.parameterY), weights);
  // Each clip is laid over the pose beneath, then the clips are mixed by
  // their running share of the weight, so bones no clip animates keep the
  // pose of the layers below.
  const Pose beneath = pose;
  float total = 0.0f;
  // Weights 0.2, 0.3 and 0.5 mix at 0.3 / 0.5 = 0.6, then at 0.5 / 1.0 = 0.5, which leaves 0.2,
  // 0.3 and 0.5 of the three clips. The weights need not sum to 1, and if none is positive the
  // pose stays as it came in.
  for (size_t i = 0; i < weights.size(); ++i) {
    if (weights[i] <= 0.0f) continue;
    Pose motion = beneath;
    sample(blend.motions[i].clip, motion);
    total += weights[i];
    if (total == weights[i])
      pose = motion;
    else
      BlendPose(pose, motion, weights[i] / total);
  }
}

void Animator::EvaluatePose() {
  EnsureBound();
  // Starting from the rest pose each frame returns bones without keys to rest and keeps the turns
  // IK gave them last frame from building up.
  Pose pose = bindings_.rest;
  for (size_t li = 0; li < layers_.size(); ++li) {
    const AnimatorLayer& def = controller_->layers[li];
    const LayerRuntime& l = layers_[li];
    // Bones the layer's clips leave alone keep the pose of the layers below.
    Pose layerPose = pose;
    SampleState(def.states[static_cast<size_t>(l.state)], l.time, layerPose);
    // A fade of 0.25 s with 0.1 s elapsed blends at 0.4 toward the new state. The duration check
    // also guards the division.
    if (l.fading && l.fadeDuration > 0.0f) {
      Pose from = pose;
      if (l.fromFrozen)
        from = frozenPose_[li];
      else
        SampleState(def.states[static_cast<size_t>(l.sourceState)], l.sourceTime, from);
      BlendPose(from, layerPose, std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f));
      layerPose = from;
    }
    // Kept before weight and mask are applied, for Enter to freeze if this fade is interrupted.
    lastLayerPose_[li] = layerPose;
    BlendPose(pose, layerPose, li == 0 ? 1.0f : l.weight, def.mask);
  }
  hasLastPose_ = true;
  for (int i = 0; i < kHumanBoneCount; ++i) {
    // Bones not found or since destroyed are skipped. The others are written whether animated or
    // not, so local changes made by other code last only until the next pose.
    GameObject* bone = bindings_.bones[static_cast<size_t>(i)].Get();
    if (!bone) continue;
    Transform& t = bone->GetTransform();
    t.SetLocalRotation(pose.rotations[static_cast<size_t>(i)]);
    t.SetLocalPosition(pose.positions[static_cast<size_t>(i)]);
  }
}

// ---- rig ---------------------------------------------------------------------

void Animator::SetBoneName(HumanBone bone, std::string objectName) {
  const int i = BoneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return;
  boneNames_[static_cast<size_t>(i)] = std::move(objectName);
  // With both flags down, the next EnsureBound searches all bones again and takes their local
  // transforms at that moment as the new rest pose, so rename bones while the rig stands at rest.
  bindings_.bound = false;
  bindings_.restCaptured = false;
}

std::string_view Animator::GetBoneName(HumanBone bone) const {
  const int i = BoneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return {};
  return boneNames_[static_cast<size_t>(i)];
}

// Needed after the rig's objects change, because a bound animator doesn't search again, even for
// bones it failed to find. The pose the rig has now becomes the rest pose.
void Animator::Rebind() {
  bindings_.bound = false;
  bindings_.restCaptured = false;
  EnsureBound();
}

void Animator::EnsureBound() const {
  if (bindings_.bound) return;
  const GameObject& object = GetGameObject();
  for (int i = 0; i < kHumanBoneCount; ++i) {
    const auto b = static_cast<size_t>(i);
    bindings_.bones[b] = object.FindDescendant(boneNames_[b]);
  }
  if (!bindings_.restCaptured) {
    for (int i = 0; i < kHumanBoneCount; ++i) {
      const auto b = static_cast<size_t>(i);
      const GameObject* bone = bindings_.bones[b].Get();
      bindings_.rest.rotations[b] =
          bone ? bone->GetTransform().localRotation() : glm::identity<glm::quat>();
      bindings_.rest.positions[b] = bone ? bone->GetTransform().localPosition() : glm::vec3(0.0f);
    }
    // Stores the model's forward in the head's own space, so SolveLookAt can turn it by the head's
    // current rotation to learn where the face points. This takes the head to face forward in the
    // rest pose.
    if (const GameObject* head = bindings_.bones[BoneIndex(HumanBone::Head)].Get())
      bindings_.headForward =
          glm::inverse(head->GetTransform().rotation()) * object.GetTransform().forward();
    bindings_.restCaptured = true;
  }
  bindings_.bound = true;
}

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  const int i = BoneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return nullptr;
  EnsureBound();
  GameObject* o = bindings_.bones[static_cast<size_t>(i)].Get();
  return o ? &o->GetTransform() : nullptr;
}

// ---- inverse kinematics ------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition) {
  const auto g = static_cast<size_t>(goal);
  if (g < ikGoals_.size()) ikGoals_[g].position = worldPosition;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  const auto g = static_cast<size_t>(goal);
  if (g < ikGoals_.size()) ikGoals_[g].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation) {
  const auto g = static_cast<size_t>(goal);
  if (g < ikGoals_.size()) ikGoals_[g].rotation = glm::normalize(worldRotation);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  const auto g = static_cast<size_t>(goal);
  if (g < ikGoals_.size()) ikGoals_[g].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::SetLookAtPosition(const glm::vec3& worldPosition) {
  lookAt_.position = worldPosition;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight,
                               float clampWeight) {
  lookAt_.weight = std::clamp(weight, 0.0f, 1.0f);
  lookAt_.bodyWeight = std::clamp(bodyWeight, 0.0f, 1.0f);
  lookAt_.headWeight = std::clamp(headWeight, 0.0f, 1.0f);
  lookAt_.clampWeight = std::clamp(clampWeight, 0.0f, 1.0f);
}

void Animator::SetBoneLocalRotation(HumanBone bone, const glm::quat& localRotation) {
  const int i = BoneIndex(bone);
  if (i < 0 || i >= kHumanBoneCount) return;
  boneOverrides_[static_cast<size_t>(i)] = glm::normalize(localRotation);
  boneOverrideMask_ |= BoneBit(bone);
}

// Goals, look and bone overrides last one frame: RunIK ends here, so they must be set again for
// each frame. Dropping the weights and the mask is enough, as the stored targets are ignored
// without them.
void Animator::ClearIK() {
  for (IKGoal& g : ikGoals_) {
    g.positionWeight = 0.0f;
    g.rotationWeight = 0.0f;
  }
  lookAt_.weight = 0.0f;
  boneOverrideMask_ = 0;
}

void Animator::SolveLookAt(Transform& root) {
  // Turns the spine first, then the neck, then the head, each in world space from where the face
  // points toward where it should. Parents move their children, so the missing turn is measured
  // anew before the neck and again before the head.
  Transform* head = GetBoneTransform(HumanBone::Head);
  if (!head || lookAt_.weight <= 0.0f) return;
  const glm::vec3 forward = root.forward();
  auto directionTo = [&](const Transform& from) {
    const glm::vec3 d = lookAt_.position - from.position();
    return glm::length(d) > 1e-5f ? glm::normalize(d) : forward;
  };
  // The farthest the look may turn from the model's forward.
  const float maxAngle = glm::pi<float>() * (1.0f - lookAt_.clampWeight);
  // A clamp weight of 0.5 allows 90 degrees: a target at 120 is pulled back to 90 / 120 = 0.75 of
  // its turn. Weight 1 keeps the look straight ahead, 0 allows all directions.
  auto clamped = [&](glm::vec3 d) {
    const float angle = std::acos(std::clamp(glm::dot(forward, d), -1.0f, 1.0f));
    if (angle <= maxAngle || angle < 1e-6f) return d;
    return Partial(glm::rotation(forward, d), maxAngle / angle) * forward;
  };
  auto look = [&] { return glm::normalize(head->rotation() * bindings_.headForward); };

  const float body = lookAt_.weight * lookAt_.bodyWeight;
  if (body > 0.0f) {
    Transform* chain[] = {GetBoneTransform(HumanBone::Spine), GetBoneTransform(HumanBone::Chest),
                          GetBoneTransform(HumanBone::UpperChest)};
    int present = 0;
    for (Transform* t : chain) present += t ? 1 : 0;
    if (present > 0) {
      const glm::quat turn = Partial(glm::rotation(look(), clamped(directionTo(*head))), body);
      // Each bone of the spine takes an equal share of the body's turn.
      const glm::quat share = Partial(turn, 1.0f / static_cast<float>(present));
      // The shares add up along the chain, as each bone carries the ones after it: with three
      // bones a 30 degree turn is 10 at each and 30 at the head. The rotation is read after the
      // parent has turned, so it already includes the parent's share.
      for (Transform* t : chain)
        if (t) t->SetRotation(share * t->rotation());
    }
  }
  const float headWeight = lookAt_.weight * lookAt_.headWeight;
  if (headWeight > 0.0f) {
    if (Transform* neck = GetBoneTransform(HumanBone::Neck)) {
      // `rest` is the turn still missing, not the rest pose. At head weight 1 the neck takes half
      // of it and the head all that is left.
      const glm::quat rest = glm::rotation(look(), clamped(directionTo(*head)));
      neck->SetRotation(Partial(rest, 0.5f * headWeight) * neck->rotation());
    }
    const glm::quat rest = glm::rotation(look(), clamped(directionTo(*head)));
    head->SetRotation(Partial(rest, headWeight) * head->rotation());
  }
}

void Animator::RunIK() {
  const Handle<Animator> self(this);
  GameObject& object = GetGameObject();
  // Calls the receivers once per layer with an IK pass. The goals are shared by the layers, so a
  // later call replaces an earlier one, and solving follows once, after the calls. Goals set
  // elsewhere are applied too, even with no such layer.
  for (size_t li = 0; li < layers_.size(); ++li) {
    if (!controller_->layers[li].ikPass) continue;
    for (int c = 0; c < object.ComponentCount(); ++c) {
      Component* component = object.GetComponentAt(c);
      if (!component->IsActiveAndEnabled()) continue;
      if (auto* receiver = dynamic_cast<AnimatorIKReceiver*>(component)) {
        receiver->OnAnimatorIK(static_cast<int>(li));
        if (!self) return;
      }
    }
    if (!controller_) {
      ClearIK();
      return;
    }
  }

  // The order matters from here: overrides replace animated rotations, the look turns the spine,
  // and the limbs come last, because turning the spine afterwards would carry the hands off their
  // goals.
  for (int i = 0; i < kHumanBoneCount; ++i) {
    if (!MaskHas(boneOverrideMask_, static_cast<HumanBone>(i))) continue;
    if (Transform* t = GetBoneTransform(static_cast<HumanBone>(i)))
      t->SetLocalRotation(boneOverrides_[static_cast<size_t>(i)]);
  }
  Transform& root = object.GetTransform();
  SolveLookAt(root);
  for (int g = 0; g < kAvatarIKGoalCount; ++g) {
    const IKGoal& goal = ikGoals_[static_cast<size_t>(g)];
    if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
    const auto kind = static_cast<AvatarIKGoal>(g);
    const Limb limb = LimbOf(kind);
    Transform* upper = GetBoneTransform(limb.upper);
    Transform* middle = GetBoneTransform(limb.middle);
    Transform* end = GetBoneTransform(limb.end);
    if (!upper || !middle || !end) continue;
    if (goal.positionWeight > 0.0f) {
      // Elbows bend down, knees forward, when the limb gives no bend of its own.
      const bool arm = kind == AvatarIKGoal::LeftHand || kind == AvatarIKGoal::RightHand;
      const glm::vec3 pole = arm ? -root.up() : root.forward();
      SolveTwoBoneIK(*upper, *middle, *end, goal.position, goal.positionWeight, pole);
    }
    // Set after the limb is solved, since turning the upper bones turns the end bone with them.
    if (goal.rotationWeight > 0.0f)
      end->SetRotation(glm::slerp(end->rotation(), goal.rotation, goal.rotationWeight));
  }
  ClearIK();
}

// ---- the frame ---------------------------------------------------------------

void Animator::Tick() {
  if (!controller_) return;
  const Time& time = GetWorld().GetTime();
  const double delta =
      updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  // A negative animator speed counts as 0; playing backwards is left to the states' own speeds. At
  // 0 transitions are still tested and the pose is still written.
  const double seconds = delta * std::max(0.0f, speed);
  events_.clear();
  for (int li = 0; li < static_cast<int>(layers_.size()); ++li) StepLayer(li, seconds);
  const Handle<Animator> self(this);
  DispatchEvents();
  // A handler may have destroyed or disabled this animator or removed its controller. The handle
  // is tested first, as the other two checks read members.
  if (!self || !IsActiveAndEnabled() || !controller_) return;
  EvaluatePose();
  RunIK();
}

}  // namespace engine

#pragma once
// An animation controller: the data an animator runs. It is made once from
// a JSON asset (see AnimatorControllerLoader.h for the format), never
// changes afterwards, and is shared by every animator that uses it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/HumanBones.h"

namespace engine {

enum class AnimatorParameterType : std::int32_t { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

enum class AnimatorConditionMode : std::int32_t {
  If = 0,        // bool or trigger is set
  IfNot = 1,     // bool is clear
  Greater = 2,   // float or int above the threshold
  Less = 3,      // float or int below the threshold
  Equals = 4,    // int (or float, within 0.0001) equal to the threshold
  NotEqual = 5,  // the opposite of Equals
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int destination = 0;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalized time of the source state from which the transition may be
  // taken. Below 1 on a looping state it applies to every loop.
  float exitTime = 1.0f;
  float duration = 0.0f;             // cross-fade, seconds
  float offset = 0.0f;               // normalized time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimationEventDefinition {
  std::string name;
  float normalizedTime = 0.0f;  // within one pass of the state, 0..1
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string stringParameter;
};

enum class AnimatorBlendType : std::int32_t {
  None = 0,
  OneD = 1,  // by one float parameter, between clips at thresholds
  TwoD = 2,  // by two float parameters, between clips at positions
};

struct AnimatorBlendMotion {
  int clip = 0;  // index into AnimatorController::clips
  // 1D: the parameter's value at which this clip alone plays; thresholds
  // rise strictly from one motion to the next. 2D: x and y of that point,
  // no two motions at the same one.
  float threshold = 0.0f;
  glm::vec2 position{0.0f};
};

// A state that plays several clips at once, weighted by float parameters:
// the upper body aiming between authored up, down, left and right poses.
// Every clip is sampled at the state's normalized time.
struct AnimatorBlend {
  AnimatorBlendType type = AnimatorBlendType::None;
  int parameterX = -1;                       // float parameters: the 1D one, or x of 2D
  int parameterY = -1;                       // y of 2D
  std::vector<AnimatorBlendMotion> motions;  // at least two
};

// The weight of each motion of `blend` at the parameter values (x, y); y is
// ignored by 1D blends. The weights are 0..1 and sum to 1; a value that is
// not finite counts as 0.
//
// 1D: below the first threshold the first motion alone, above the last the
// last alone, in between the two neighbouring motions linearly.
// 2D: gradient-band interpolation (freeform cartesian): each motion weighs
// by how little the point has moved from it towards any other motion, so a
// motion weighs 1 at its own position and 0 at every other's, and halfway
// between two neighbouring motions both weigh one half. Far outside the
// authored points the outermost motions nearest the point take all weight.
void BlendWeights(const AnimatorBlend& blend, float x, float y, std::vector<float>& weights);

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into AnimatorController::clips, or none
  // A blend of clips instead of one (type None: not a blend; then clip
  // applies). A blend state has its own length and loop flag.
  AnimatorBlend blend;
  float length = 1.0f;  // seconds: the clip's, or the state's own without a clip
  bool loop = false;
  float speed = 1.0f;
  int speedParameter = -1;  // float parameter multiplying the speed, or none
  // Sorted by normalized time; the clip's events are included.
  std::vector<AnimationEventDefinition> events;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;  // the base layer always weighs 1
  bool ikPass = false;
  BoneMask mask = kAllBones;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  int FindState(std::string_view stateName) const;
};

class AnimatorController {
 public:
  std::string name;  // where it was loaded from, for log lines
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view parameterName) const;
  int FindClip(std::string_view clipName) const;
  int FindLayer(std::string_view layerName) const;
};

std::string_view ToString(AnimatorParameterType type);

}  // namespace engine

#pragma once
// The animator: runs an animation controller on a humanoid model.
//
// Every frame, in the frame's animation step and in game time (or real time,
// see updateMode), each layer's state machine advances: transitions whose
// conditions hold are taken (any-state ones first), exit times are met at
// the exact moment they fall within the frame, and the time left over goes
// to the state entered. Then the events passed are sent to the object's
// AnimationEventReceiver components, the layers are blended (each override
// layer over the ones before it, by its weight and within its mask) and the
// pose is written to the bone objects, and the inverse-kinematics pass runs
// (see AnimatorIK.h).
//
// While a cross-fade runs a layer has two states: the one being entered (the
// transition's destination, whose transitions and events now run) and the
// one being left (its source, which only adds to the pose until the fade
// ends). The layer's current state, the one IsInState and the GetCurrent...
// queries name, is the settled one: without a fade the state the layer is
// in; during a fade the state being left. So a state counts as current from
// the end of its fade-in to the end of its fade-out, and a cut (Play, a
// transition without duration) changes it at once.
//
// A transition may interrupt a cross-fade: the fade then starts from the
// pose the layer last had, and the state it leaves is the interrupted fade's
// destination. At most eight transitions are taken per layer and frame, so a
// controller whose conditions chase each other cannot stall a frame.
//
// Events fire whatever the weight of their layer: the state machine of a
// layer weighing 0 still runs.
//
// Normalized time counts passes: 2.5 is the middle of a looping state's
// third loop. A state that does not loop holds its last pose past 1.
//
// A disabled animator (SetEnabled(false)) freezes: the pose stays as it was
// written, time stands still and no events fire; it carries on from there
// when enabled again.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorIK.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AnimationSystem;
class GameObject;
class Transform;

enum class AnimatorUpdateMode : std::int32_t {
  Normal = 0,        // game time: follows the time scale
  UnscaledTime = 1,  // real time: menus and pauses
};

class Animator final : public Component {
  ENGINE_COMPONENT(Animator)
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // Multiplies every state's speed; 0 holds time (events too), negative
  // values count as 0.
  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

  // Replaces the controller: parameters take their defaults and every layer
  // starts its default state at time 0. Null leaves the animator idle.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& GetController() const { return controller_; }

  // ---- parameters ----
  // Setting or reading a parameter the controller does not have, or one of
  // another type, writes a warning (once per name) and does nothing.
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetBool(std::string_view name, bool value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  // Bools, and triggers that are set and not yet consumed.
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // ---- layers ----
  int GetLayerCount() const;
  int GetLayerIndex(std::string_view layerName) const;  // -1 when absent
  std::string_view GetLayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  // Clamped to 0..1; the base layer always weighs 1.
  void SetLayerWeight(int layer, float weight);

  // ---- states ----
  // Whether the settled (current) state of the layer has this name: during a
  // fade the state being left, else the state the layer is in. False for a
  // layer the controller does not have.
  bool IsInState(std::string_view stateName, int layer = 0) const;
  // Whether a fade runs into (out of) a state of this name. Both are false
  // when no fade runs, and both can hold during a fade from a state into
  // itself.
  bool IsEnteringState(std::string_view stateName, int layer = 0) const;
  bool IsLeavingState(std::string_view stateName, int layer = 0) const;
  bool HasState(std::string_view stateName, int layer = 0) const;
  // The settled state, as IsInState counts it.
  std::string_view GetCurrentStateName(int layer = 0) const;
  float GetCurrentStateNormalizedTime(int layer = 0) const;
  // Seconds of one pass of the current state at speed 1.
  float GetCurrentStateLength(int layer = 0) const;
  // The state a running fade enters (leaves); empty when no fade runs.
  std::string_view GetEnteringStateName(int layer = 0) const;
  std::string_view GetLeavingStateName(int layer = 0) const;
  // The normalized time of the state a running fade enters (leaves); none
  // when no fade runs.
  std::optional<float> GetEnteringStateNormalizedTime(int layer = 0) const;
  std::optional<float> GetLeavingStateNormalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  // Jumps to the state at once, with no fade and no trigger consumed.
  void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // Fades from the current pose to the state over `duration` seconds.
  void CrossFade(std::string_view stateName, float duration, int layer = 0,
                 float normalizedTime = 0.0f);

  // ---- rig ----
  // The object each bone is found at: the first descendant of this object
  // with that name (by default the bone's own name, "LeftUpperArm").
  // Changing a name rebinds.
  void SetBoneName(HumanBone bone, std::string objectName);
  std::string_view GetBoneName(HumanBone bone) const;
  // Finds the bones again and takes their current local values as the rest
  // pose (what bones show where no clip animates them). Runs by itself
  // before the first frame.
  void Rebind();
  // The bone's transform, or null when the model has no such bone.
  Transform* GetBoneTransform(HumanBone bone) const;

  // ---- inverse kinematics (see AnimatorIK.h) ----
  void SetIKPosition(AvatarIKGoal goal, const glm::vec3& worldPosition);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotation(AvatarIKGoal goal, const glm::quat& worldRotation);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  // The head (and with bodyWeight the spine and chest) turns towards the
  // point. clampWeight limits the turn away from the model's forward: 0
  // leaves it free, 0.5 allows 90 degrees, 1 allows none.
  void SetLookAtPosition(const glm::vec3& worldPosition);
  void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f,
                       float clampWeight = 0.5f);
  // Replaces the bone's animated local rotation for this pass.
  void SetBoneLocalRotation(HumanBone bone, const glm::quat& localRotation);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;

  struct ParameterValue {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };

  struct LayerRuntime {
    int state = 0;
    double time = 0.0;  // normalized
    // Events at the entry time fire with the first step that moves time.
    bool entryPending = true;
    float weight = 1.0f;
    bool fading = false;
    // The state a fade leaves and its normalized time; -1 when none runs.
    int sourceState = -1;
    double sourceTime = 0.0;
    // The fade starts from the frozen pose, not from the source's clip: an
    // interrupted fade.
    bool fromFrozen = false;
    float fadeElapsed = 0.0f;
    float fadeDuration = 0.0f;
  };

  struct PendingEvent {
    int layer;
    int state;
    int event;
    double stateTime;
  };

  // Bone objects and rest pose. A copy (an instantiated model) keeps the
  // rest pose but finds its own bones again.
  struct Bindings {
    Bindings() = default;
    Bindings(const Bindings& other) { CopyRest(other); }
    Bindings& operator=(const Bindings& other) {
      CopyRest(other);
      return *this;
    }
    void CopyRest(const Bindings& other) {
      rest = other.rest;
      restCaptured = other.restCaptured;
      headForward = other.headForward;
      bound = false;
      for (auto& b : bones) b.Reset();
    }
    std::array<Handle<GameObject>, kHumanBoneCount> bones;
    Pose rest;
    glm::vec3 headForward{0.0f, 0.0f, 1.0f};  // the head's look axis, in its own frame
    bool restCaptured = false;
    bool bound = false;
  };

  struct IKGoal {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
  };

  struct LookAt {
    glm::vec3 position{0.0f};
    float weight = 0.0f;
    float bodyWeight = 0.0f;
    float headWeight = 1.0f;
    float clampWeight = 0.5f;
  };

  // One frame: state machines, events, pose, IK.
  void Tick();
  void StepLayer(int layer, double seconds);
  const AnimatorTransition* FindReadyTransition(int layer) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void TakeTransition(int layer, const AnimatorTransition& t);
  void Enter(int layer, int state, double normalizedTime, float fadeDuration);
  double StateRate(const AnimatorState& state) const;  // normalized per second
  void CollectEvents(int layer, double from, double to, bool inclusive);
  void DispatchEvents();
  void EvaluatePose();
  void SampleState(const AnimatorState& state, double normalizedTime, Pose& pose) const;
  void RunIK();
  void SolveLookAt(Transform& root);
  void ClearIK();
  void EnsureBound() const;

  int FindParameterOf(std::string_view name, AnimatorParameterType type, bool triggerToo) const;
  void WarnOnce(std::string_view what, std::string_view name) const;
  const AnimatorLayer* LayerDef(int layer) const;
  // The settled state of the layer (see IsInState), or -1 without the layer.
  int SettledState(int layer) const;
  // The states a running fade enters and leaves, or -1.
  int EnteringState(int layer) const;
  int LeavingState(int layer) const;
  bool StateNamed(int layer, int state, std::string_view stateName) const;
  std::string_view StateName(int layer, int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<ParameterValue> parameters_;
  std::vector<LayerRuntime> layers_;
  // Each layer's pose of the last frame, where an interrupted fade starts.
  std::vector<Pose> lastLayerPose_;
  std::vector<Pose> frozenPose_;
  bool hasLastPose_ = false;
  std::vector<PendingEvent> events_;
  std::array<std::string, kHumanBoneCount> boneNames_ = DefaultBoneNames();
  mutable Bindings bindings_;

  std::array<IKGoal, kAvatarIKGoalCount> ikGoals_{};
  LookAt lookAt_;
  std::array<glm::quat, kHumanBoneCount> boneOverrides_{};
  BoneMask boneOverrideMask_ = 0;

  mutable std::vector<std::string> warned_;
  // The weights of the blend being sampled; kept so a frame allocates nothing.
  mutable std::vector<float> blendWeights_;

  static std::array<std::string, kHumanBoneCount> DefaultBoneNames();
};

}  // namespace engine

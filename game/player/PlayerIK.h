#pragma once
// The soldier's left-hand grip on the weapon and the upper body's aim, set
// in the animation's inverse-kinematics pass of layer 0.

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorIK.h"
#include "engine/anim/HumanBones.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace game {

// The object of a bone of the animator's rig, or null when the rig lacks it.
engine::GameObject* RigBone(const engine::Animator& animator, engine::HumanBone bone);

class PlayerIK : public engine::Component, public engine::AnimatorIKReceiver {
  ENGINE_COMPONENT(PlayerIK)

  // Degrees the arms are raised above the camera's pitch: a little more
  // behind a high cover, where the soldier leans out standing.
  static constexpr float kArmsRotationLow = 3.0f;
  static constexpr float kArmsRotationHigh = 3.75f;

  engine::Handle<engine::GameObject> leftHandIKTarget;  // on the weapon
  engine::Handle<engine::GameObject> leftHandBone;
  engine::Handle<engine::GameObject> rightHandBone;
  engine::Handle<engine::GameObject> chestBone;
  engine::Handle<engine::GameObject> upperChestBone;
  float armsRotation = 0.0f;
  float leftHandIKWeight = 1.0f;
  float upperChestIKWeight = 0.0f;
  engine::Handle<engine::Animator> animator;
  engine::Tween leftHandTween;
  engine::Tween upperChestTween;

  template <typename F>
  static void Describe(F& f) {
    f.Add("leftHandIKTarget", &PlayerIK::leftHandIKTarget);
    f.Add("leftHandIKWeight", &PlayerIK::leftHandIKWeight);
    f.Add("upperChestIKWeight", &PlayerIK::upperChestIKWeight);
    f.Add("animator", &PlayerIK::animator);
  }

  void LeftHandIKWeight(float weight, float duration);
  void UpperChestIKWeight(float weight, float duration);
  void OnAnimatorIK(int layerIndex) override;

 protected:
  // Looks the bones up on the rig.
  void OnStart() override;
};

}  // namespace game

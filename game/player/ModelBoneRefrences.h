#pragma once
// Hand pivots on the player's root that follow the animated hands, so that
// what is held in them (the machine gun's grips) moves with the soldier.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace game {

class PlayerIK;

class ModelBoneRefrences : public engine::Component {
  ENGINE_COMPONENT(ModelBoneRefrences)

  engine::Handle<PlayerIK> playerIK;  // set at mission start
  engine::Handle<engine::GameObject> rightHandPivot;
  engine::Handle<engine::GameObject> leftHandPivot;
  float rightHandWeight = 1.0f;
  float leftHandWeight = 1.0f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("playerIK", &ModelBoneRefrences::playerIK);
    f.Add("rightHandPivot", &ModelBoneRefrences::rightHandPivot);
    f.Add("leftHandPivot", &ModelBoneRefrences::leftHandPivot);
    f.Add("rightHandWeight", &ModelBoneRefrences::rightHandWeight);
    f.Add("leftHandWeight", &ModelBoneRefrences::leftHandWeight);
  }

  void RightHandWeight(float weight) { rightHandWeight = weight; }
  void LeftHandWeight(float weight) { leftHandWeight = weight; }
  void RightHandWeight(float weight, float duration);
  void LeftHandWeight(float weight, float duration);

 protected:
  // After the animation of the frame.
  void LateUpdate() override;

 private:
  engine::Tween rightTween_;
  engine::Tween leftTween_;
};

}  // namespace game

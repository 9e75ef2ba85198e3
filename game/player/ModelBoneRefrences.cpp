/*
 * Pulls two hand pivots towards the hand bones in LateUpdate, using weights that can be set at
 * once or tweened.
 */
#include "game/player/ModelBoneRefrences.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/tween/FieldTween.h"
#include "game/player/PlayerIK.h"

namespace game {

namespace {

void Follow(engine::GameObject* pivot, const engine::GameObject* bone, float weight) {
  if (!pivot || !bone) return;
  engine::Transform& p = pivot->GetTransform();
  const engine::Transform& b = bone->GetTransform();
  // The blend starts from the pivot's present place, so a weight between 0 and 1 closes part of
  // the gap per frame: at 0.5, a gap of 0.2 becomes 0.1, then 0.05.
  p.SetPosition(glm::mix(p.position(), b.position(), std::clamp(weight, 0.0f, 1.0f)));
  p.SetRotation(glm::slerp(p.rotation(), b.rotation(), std::clamp(weight, 0.0f, 1.0f)));
}

}  // namespace

void ModelBoneRefrences::RightHandWeight(float weight, float duration) {
  // Two live tweens would both write the weight, so the older goes first.
  rightTween_.Kill();
  rightTween_ = engine::TweenField(*this, &ModelBoneRefrences::rightHandWeight, weight, duration);
}

void ModelBoneRefrences::LeftHandWeight(float weight, float duration) {
  leftTween_.Kill();
  leftTween_ = engine::TweenField(*this, &ModelBoneRefrences::leftHandWeight, weight, duration);
}

void ModelBoneRefrences::LateUpdate() {
  const PlayerIK* ik = playerIK.Get();
  if (!ik) return;
  Follow(rightHandPivot.Get(), ik->rightHandBone.Get(), rightHandWeight);
  Follow(leftHandPivot.Get(), ik->leftHandBone.Get(), leftHandWeight);
}

}  // namespace game

#pragma once
// An enemy soldier's upper-body aim, set in the inverse-kinematics pass of
// the animation's base layer: while he leans out to shoot (or holds a point
// with no cover, where he stands in the open), his upper chest pitches to
// the player, raised by `armsRotation` so that the weapon, not the chest,
// points at him. The pitch eases in (kFollowRate) and is held across frames,
// since the animation rewrites the bone's pose every frame.

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorIK.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class BaseEnemyController;

class EnemyLK : public engine::Component, public engine::AnimatorIKReceiver {
  ENGINE_COMPONENT(EnemyLK)

  // How fast the chest follows its goal: this many times the frame time a pass.
  static constexpr float kFollowRate = 40.0f;

  engine::Handle<BaseEnemyController> enemyController;
  engine::Handle<engine::GameObject> leftHandIKTarget;  // carried, not applied
  engine::Handle<engine::GameObject> chestBone;         // looked up from the rig
  engine::Handle<engine::GameObject> upperChestBone;
  float armsRotation = 0.0f;  // degrees added to the aim pitch
  float leftHandIKWeight = 1.0f;
  engine::Handle<engine::Animator> animator;
  glm::quat targetRotation = glm::identity<glm::quat>();  // the goal, in the chest's frame

  template <typename F>
  static void Describe(F& f) {
    f.Add("enemyController", &EnemyLK::enemyController);
    f.Add("leftHandIKTarget", &EnemyLK::leftHandIKTarget);
    f.Add("armsRotation", &EnemyLK::armsRotation);
    f.Add("leftHandIKWeight", &EnemyLK::leftHandIKWeight);
    f.Add("animator", &EnemyLK::animator);
  }

  // Whether the aim applies now: neither moving nor dead, and shooting or
  // holding a point without cover.
  bool IsAiming() const;
  // Sets the goal to armsRotation + xRot degrees about the soldier's right axis.
  void SetTargetRotation(float xRot);
  void OnAnimatorIK(int layerIndex) override;

 protected:
  void OnStart() override;

 private:
  // `degrees` about the soldier's right axis, in the chest's frame.
  glm::quat InChestFrame(float degrees) const;

  // The upper chest's rotation the last pass applied: the animation writes
  // its own pose every frame, so the aim eases from here towards the goal.
  glm::quat applied_ = glm::identity<glm::quat>();
  bool aiming_ = false;
};

}  // namespace game

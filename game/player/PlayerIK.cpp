/*
 * Adjusts the animated pose in the animator's IK pass: the left hand is drawn to the weapon's grip
 * and the upper chest is pitched with the camera. OnStart looks up the bones, OnAnimatorIK applies
 * both corrections, and the two weights set how strongly each one shows. Other code fades the
 * weights through the tween methods or writes them directly. The hand needs only a grip target,
 * while the chest also needs a player, a camera and both chest bones.
 */
#include "game/player/PlayerIK.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/HumanBones.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/FieldTween.h"
#include "game/mission/FightLinks.h"

namespace game {

engine::GameObject* RigBone(const engine::Animator& animator, engine::HumanBone bone) {
  engine::Transform* trans = animator.GetBoneTransform(bone);
  return trans ? &trans->GetGameObject() : nullptr;
}

void PlayerIK::OnStart() {
  // An animator that is already assigned is kept; otherwise the one on this object is used. With
  // neither, the bones stay unset and the IK pass does nothing.
  if (!animator) animator = GetGameObject().GetComponent<engine::Animator>();
  const engine::Animator* rig = animator.Get();
  if (!rig) return;
  leftHandBone = RigBone(*rig, engine::HumanBone::LeftHand);
  rightHandBone = RigBone(*rig, engine::HumanBone::RightHand);
  chestBone = RigBone(*rig, engine::HumanBone::Chest);
  upperChestBone = RigBone(*rig, engine::HumanBone::UpperChest);
}

void PlayerIK::LeftHandIKWeight(float weight, float duration) {
  // The old tween is killed first, or two tweens would write the same weight and fight over it.
  leftHandTween.Kill();
  leftHandTween = engine::TweenField(*this, &PlayerIK::leftHandIKWeight, weight, duration);
}

void PlayerIK::UpperChestIKWeight(float weight, float duration) {
  upperChestTween.Kill();
  upperChestTween = engine::TweenField(*this, &PlayerIK::upperChestIKWeight, weight, duration);
}

void PlayerIK::OnAnimatorIK(int layerIndex) {
  engine::Animator* rig = animator.Get();
  // The pass can run once per layer; acting on layer 0 alone applies the corrections once.
  if (layerIndex != 0 || !rig) return;
  const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  // On the machine gun neither the hand nor the chest is corrected.
  if (player && player->CurrentWeaponType() == WeaponType::Machinegun) return;

  if (const engine::GameObject* grip = leftHandIKTarget.Get()) {
    rig->SetIKPosition(engine::AvatarIKGoal::LeftHand, grip->GetTransform().position());
    rig->SetIKPositionWeight(engine::AvatarIKGoal::LeftHand, leftHandIKWeight);
    rig->SetIKRotation(engine::AvatarIKGoal::LeftHand, grip->GetTransform().rotation());
    rig->SetIKRotationWeight(engine::AvatarIKGoal::LeftHand, leftHandIKWeight);
  }

  if (!player) return;
  const PlayerState state = player->CurrentState();
  // The upper body follows the camera only outside Ready and Move; the grip above is held in those
  // states too.
  if (state == PlayerState::Ready || state == PlayerState::Move) return;
  const engine::GameObject* chest = chestBone.Get();
  const engine::GameObject* upperChest = upperChestBone.Get();
  IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  if (!chest || !upperChest || !camera) return;

  armsRotation =
      player->GetCoverType() == CoverType::LowCover ? kArmsRotationLow : kArmsRotationHigh;
  // In degrees: a camera pitch of 10 behind low cover gives 10 + 3 = 13, behind any other cover
  // 13.75.
  const float pitch = engine::Transform::ToEuler(camera->GetTargetRotation()).x + armsRotation;
  const glm::vec3 right = GetTransform().right();
  const glm::quat goalWorld = glm::angleAxis(glm::radians(pitch), right);
  const glm::quat chestWorld = chest->GetTransform().rotation();
  // Rewrites the world-space pitch in the chest's own frame, because the result is set as a local
  // rotation. Under the chest, chestWorld * goal equals goalWorld * chestWorld, which is the
  // chest's orientation turned by the pitch about the soldier's right axis.
  const glm::quat goal = glm::inverse(chestWorld) * goalWorld * chestWorld;
  const glm::quat local =
      glm::slerp(upperChest->GetTransform().localRotation(), goal, upperChestIKWeight);
  rig->SetBoneLocalRotation(engine::HumanBone::UpperChest, local);
}

}  // namespace game

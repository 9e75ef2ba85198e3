#pragma once
// Translates a character's actions (move, cover, aim, reload, throw, swap,
// hit, recoil) into the parameters of its model's animation controller, and
// turns the body into a ragdoll at death. The player's soldier and every
// enemy trooper carry one on their model's root, next to the Animator.
//
// The parameter names are the GameConstain ones; floats carry enumeration
// values (CoverType, CoverDirection, WeaponType) as numbers.

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/GameEnums.h"
#include "game/player/BodyPartControl.h"

namespace game {

class CharactorAnimatorController : public engine::Component {
  ENGINE_COMPONENT(CharactorAnimatorController)

  // The model's animator: the one on this object, else the first below it,
  // found when the component is created.
  engine::Handle<engine::Animator> animator;
  // The animation controller asset ("Animation/Soldier") the animator runs
  // when it has none of its own. Loaded once per world and shared.
  std::string controller;
  // The hit zones; the first is what the kill camera looks at.
  std::vector<engine::Handle<BodyPartControl>> bodyPartControls;

  template <typename F>
  static void Describe(F& f) {
    f.Add("controller", &CharactorAnimatorController::controller);
    f.Add("bodyPartControls", &CharactorAnimatorController::bodyPartControls);
  }

  void Move(float speed);
  void StopMove(bool isStopping);
  void Cover(CoverType coverHeigth, CoverDirection coverDirection);
  void Cover();
  void Aim(bool active, CoverType coverHeigth, CoverDirection coverDirection);
  void Aim(bool active, WeaponType weaponType);
  void Aim(bool active);
  void Reload(std::int32_t reloadType);
  void ThrowGrenade(CoverDirection coverDirection);
  void CancerGrenade();
  void Holster();
  void Equip();
  void GetHit(std::int32_t hitType);
  void Recoil(WeaponType weaponType);
  void SetBool(std::string_view key, bool active);

  // Whether the layer has settled in the state: it plays it and no
  // cross-fade is taking it away or still bringing it in. (The animator's
  // own IsInState also counts a state while a fade leaves it; the soldier
  // leaning out of cover is no longer "in cover" here.)
  bool IsInState(std::string_view stateName, std::int32_t layerIndex) const;
  // Whether the state plays or is fading in: settled in it, or a cross-fade
  // runs into it. A hit reaction asks this, so that a second hit during the
  // fade into "GetHit" does not start it again.
  bool IsPlayingState(std::string_view stateName, std::int32_t layerIndex) const;

  // Death: every body part, in order, lets go with `direction` (see
  // BodyPartControl::OnDead), and one frame later the animator stops.
  void OnDead(const glm::vec3& direction);

 protected:
  void OnCreate() override;

 private:
  engine::Routine StopAnimatorNextFrame();
  engine::Animator* Anim() const { return animator.Get(); }
};

}  // namespace game

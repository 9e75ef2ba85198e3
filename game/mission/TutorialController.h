#pragma once
// The training mission's fight: the waves of the level controller, but every
// enemy is a training dummy that flips up where it was placed, a wave's first
// cover may hand the player another weapon to practise with, and the end of
// the last wave reloads the mission scene instead of winning.
//
// StartWave and ActiveNextEnemiesWave are the level controller's own: they
// reach this class's GenEnemies and ActiveNextWave through their slots.

#include <cstdint>
#include <string>

#include "engine/routine/Routine.h"
#include "game/mission/LevelControl.h"

namespace game {

class TutorialController : public LevelControl {
  ENGINE_COMPONENT(TutorialController)

  // Seconds of game time between two dummies of a group.
  static constexpr float kDummyInterval = 0.2f;
  // Seconds from the last dummy's fall to the reload of the mission scene.
  static constexpr float kReloadDelay = 1.0f;

  // The dummy's template.
  std::string goEnemyDummy = "Enemy/Dummy";

  template <typename F>
  static void Describe(F& f) {
    LevelControl::Describe(f);
    f.Add("goEnemyDummy", &TutorialController::goEnemyDummy);
  }

  // Raises the current group's dummies, one every kDummyInterval seconds
  // after the group's start delay, at their spawn points, with the records'
  // values as they are (the training ignores the difficulty).
  void GenEnemies() override;
  // As the level controller's, and a wave whose first cover asks for another
  // weapon kind (other than the machine gun, which stands on its point) arms
  // the player with it; after the last wave the mission scene is reloaded.
  void ActiveNextWave() override;

 protected:
  // One grenade and one med kit to learn with, whatever the save held.
  void OnStart() override;

 private:
  engine::Routine RaiseGroup(engine::Handle<EnemyWave> group);
  void RaiseDummy(const EnemyModelData& record);
  void ArmPlayerFor(WeaponType type);
  engine::Routine ReloadMissionLater();
};

}  // namespace game

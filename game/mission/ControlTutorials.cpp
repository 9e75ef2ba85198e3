#include "game/mission/ControlTutorials.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/core/Singleton.h"
#include "game/data/DataController.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"

namespace game {
namespace {

const LevelControl* LessonMission(engine::World& world) {
  const GameManager* manager = RegisteredIn<GameManager>(&world);
  return manager ? manager->levelControl.Get() : nullptr;
}

// The machine-gun and sniper lessons are learnt once their mission reaches
// its second wave: the preference records it and the lesson stops.
void MarkLessonAtSecondWave(engine::Component& lesson, std::string_view key) {
  const LevelControl* level = LessonMission(lesson.GetWorld());
  if (!level || level->currentWave < 1) return;
  PlayerPrefs::SetInt(key, 1);
  PlayerPrefs::Save();
  lesson.GetGameObject().SetActive(false);
}

}  // namespace

void SMGControlTutorial::Update() {
  const LevelControl* level = LessonMission(GetWorld());
  DataController* data = DataController::Instance();
  if (!level || !data) return;
  switch (step) {
    case 0:
    case 1:
      // Aiming, then firing, are the overlay's to show.
      step = step + 1;
      break;
    case 2:
      if (level->currentEnemyWave == 2) {
        step = 3;
        data->SetGrenade(1);
      }
      break;
    default:
      if (data->Grenade() <= 0) {
        // The grenade has been thrown: the training is done.
        data->SetLevel(1);
        data->levelSelect = 1;
        data->SaveData();
        GetGameObject().SetActive(false);
      }
      break;
  }
}

void MachineGunControlTutorial::Update() {
  MarkLessonAtSecondWave(*this, GameConstain::MACHINEGUN_CONTROL_TUT);
}

void SniperControlTutorial::Update() {
  MarkLessonAtSecondWave(*this, GameConstain::SNIPER_CONTROL_TUT);
}

}  // namespace game

#pragma once
// Builds a mission in the mission scene: takes the chosen mission's data,
// creates its level (waves, covers, spawn points) and its map (the scenery),
// places the player, and starts the fight when the loading screen is done.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Message.h"
#include "game/core/Singleton.h"
#include "game/data/DataDefine.h"
#include "game/data/GameDataSave.h"
#include "game/mission/LevelControl.h"

namespace game {

// The template of mission `level`: "Level/Level_{level}", except the training
// variants: mission 0 always plays "Level/Level_Tut_SMG", mission 3 plays
// "Level/Level_Tut_MachineGun" until the machine-gun training has been done
// once, and mission 5 "Level/Level_Tut_Sniper" until the sniper training has.
std::string LevelTemplatePath(std::int32_t level, bool machineGunTrainingDone,
                              bool sniperTrainingDone);
// The same, with the training flags read from the preferences.
std::string LevelTemplatePath(std::int32_t level);

class GameManager : public Singleton<GameManager>, public IMessageHandle {
  ENGINE_COMPONENT(GameManager)

  LevelData levelData;
  engine::Handle<LevelControl> levelControl;
  std::int32_t headshot = 0;  // head-shot kills in this mission
  // The weapon offered for a trial and its position in its kind's list.
  std::optional<WeaponInGameData> tryWeaponData;
  std::int32_t indexTryWeaponInData = -1;
  engine::Handle<engine::GameObject> goMap;

  // Creates the chosen mission's level; logs "Không load được Level {n} từ
  // Resource!" and stops when it cannot.
  void LoadLevel();
  // Creates the level's map, then has the level place the player.
  void LoadMap();
  // The mission's start, once the scene has loaded: the region's intro until
  // it has been seen, the trial-weapon offer when there is one, else the
  // first wave.
  void StartGame();
  // The HUD calls this when the region's intro is on screen. Only then does
  // the intro count as seen ("SHOW_INTRO_<region>" = 1): an intro asked for
  // but never shown (no text, no HUD, the scene left first) plays next time.
  void OnIntroShown();

  // Offers the mission's trial weapon when the player does not own it yet.
  bool CheckShowTryWeapopPopUp();
  void DontTryWeapon();
  bool IsTryWeapon(WeaponInGameData& weaponInGameData, std::int32_t& index) const;

  void Handle(const Message& message) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void AfterIntro();
};

}  // namespace game

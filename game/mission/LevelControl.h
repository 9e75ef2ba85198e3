#pragma once
// Drives a mission's fight, from the component on the level object.
//
// A mission is a sequence of waves. Each wave sends the player through an
// ordered list of covers and releases an ordered list of enemy groups: the
// enemies of a group appear one after another, the next group comes when the
// last enemy alive has died, the next wave after the last group, and the
// mission is won after the last wave. Whenever an enemy dies the player moves
// on to the next cover, provided the enemies that guard it are all dead.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/mission/LevelDataRecords.h"
#include "game/mission/MissionInterfaces.h"

namespace engine {
class Transform;
}

namespace game {

struct LevelData;

// Health and damage of an enemy at a difficulty: difficulty 1 triples the
// health and adds half the damage (truncated), difficulty 2 makes them five
// and two times as much. Other difficulties leave the record's values.
struct EnemyStrength {
  std::int32_t health = 0;
  std::int32_t damage = 0;
};
EnemyStrength ScaleForDifficulty(std::int32_t maxHP, std::int32_t damage, std::int32_t difficulty);

// The share of the level's safe time the player gets: 1, 0.8 and 0.6 for
// difficulties 0, 1 and 2 (1 for any other).
float SafeTimeFactor(std::int32_t difficulty);

// An enemy in the level's list. Its id is kept with it so that an enemy whose
// object vanished without reporting its death still guards its cover.
struct LiveEnemy {
  engine::Handle<EnemyBase> enemy;
  std::int32_t id = 0;
};

class LevelControl : public engine::Component {
  ENGINE_COMPONENT(LevelControl)

  // Seconds of game time between two enemies of a group.
  static constexpr float kSpawnInterval = 0.1f;

  // Selects the map "Map/Map_{mapID}" and the intro "Intro_{mapID}".
  std::int32_t mapID = 1;
  std::vector<WaveData> waveDatas;
  engine::Handle<engine::GameObject> playerSpawnPoint;

  std::int32_t currentWave = 0;
  std::int32_t currentEnemyWave = 0;    // the running group of the wave
  std::int32_t currentTargetCover = 0;  // the player's cover within the wave
  std::vector<LiveEnemy> enemyControlList;
  bool isInit = false;  // the player has been placed; waves wait for it

  // A variant of the fight (the training mission) overrides these four.
  // Sends the player to the current cover and spawns the current group, once
  // the player has been placed.
  virtual void StartWave();
  // Spawns the current group: after its start delay, one enemy every
  // kSpawnInterval seconds of game time.
  virtual void GenEnemies();
  // Moves on to the next wave, or wins the mission after the last one.
  virtual void ActiveNextWave();
  // Releases the next group of the wave, or moves on to the next wave.
  virtual void ActiveNextEnemiesWave();

  // Places the player at the spawn point, armed for the mission; the waves
  // may start from the next frame on.
  void InitWave();
  // StartWave, giving the player the trial weapon first.
  void StartWaveWithTryWeapon(std::string_view weaponID);

  void RemoveEnemy(const EnemyBase& enemy);
  // Moves the player on by one cover when the next one's guards are dead.
  void ChangePlayerCoverPoint();
  bool CanChangePlayerCoverPoint() const;

  // The player's current cover; null once the mission is over (or for a wave
  // authored without covers).
  const TargetCover* GetCurrentTargetCover() const;
  // Enemies in the list, including any whose object vanished unreported.
  std::int32_t GetEnemyCount() const { return static_cast<std::int32_t>(enemyControlList.size()); }
  // The last group of the last wave is running.
  bool IsLastWave() const;
  // The last group of the last wave is running and one enemy is left.
  bool IsLastEnermy() const;
  // Enemy records of every group of every wave.
  std::int32_t GetNumberEnermy() const;
  // Enemy records of the current wave.
  std::int32_t GetEnemiesTotalInSegment() const;
  // The living enemy in front of the main camera and on screen that is
  // nearest the screen's centre (the first one on a tie), or null.
  engine::Transform* FindClosestEnemy() const;

  // The mission has been won: every wave has been cleared.
  bool IsMissionOver() const { return currentWave >= static_cast<std::int32_t>(waveDatas.size()); }

  template <typename F>
  static void Describe(F& f) {
    f.Add("mapID", &LevelControl::mapID);
    f.Add("waveDatas", &LevelControl::waveDatas);
    f.Add("playerSpawnPoint", &LevelControl::playerSpawnPoint);
  }

 protected:
  void OnCreate() override;

  MissionLinks& Links() const { return MissionLinks::Of(GetWorld()); }
  // The group that is running, or null.
  EnemyWave* CurrentEnemyGroup() const;
  // The mission's data and difficulty, from the game manager and the save.
  static const LevelData& MissionLevelData();
  static std::int32_t Difficulty();
  // Adds an enemy the level has set up to the list of the living.
  void AddEnemy(EnemyBase& enemy);
  // On to the next wave's first cover and first group (past the last one
  // when the mission is over).
  void AdvanceWave();
  // The HUD's wave strip shows the current wave.
  void ShowWaveProgress() const;
  // Records "COMPLETE_{level}_Difficulty_{difficulty}_{wave}".
  void LogWaveComplete() const;
  // Trace lines: {"kind": "wave", "wave", "group", "enemies"} when a group is
  // released, {"kind": "mission", "result"} when the fight ends ("win", or
  // "complete" for a training mission, which reloads instead).
  void TraceGroup() const;
  void TraceMissionEnd(std::string_view result) const;

 private:
  engine::Routine StartWaveRoutine(std::optional<std::string> trialWeaponID);
  engine::Routine InitWaveRoutine();
  engine::Routine SpawnGroup(engine::Handle<EnemyWave> group);
  void SpawnEnemy(const EnemyModelData& record, std::int32_t difficulty);
  // Has the enemy catalogue make every body the waves will spawn, while the
  // mission loads.
  void ReserveEnemies();
};

}  // namespace game

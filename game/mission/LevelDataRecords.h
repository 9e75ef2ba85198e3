#pragma once
// The records a level template carries: its waves, the covers the player
// takes in each, and the enemy groups with one record per enemy. All of it is
// authored on the level object; none of it is in the data tables.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/core/GameEnums.h"
#include "game/mission/Points.h"

namespace game {

// One leg of the player's advance: the cover he goes to and the enemies that
// must be dead before he may.
struct TargetCover {
  WeaponType weaponType = WeaponType::SMG;  // read by the training missions only
  MoveType moveType = MoveType::Walk;
  std::vector<engine::Handle<engine::GameObject>> paths;  // way points, in order
  engine::Handle<PlayerPoint> targetPoint;
  // The ids of the enemies (of the wave's records) guarding this cover.
  std::vector<std::int32_t> targetEnemyIndex;

  template <typename F>
  static void Describe(F& f) {
    f.Add("weaponType", &TargetCover::weaponType);
    f.Add("moveType", &TargetCover::moveType);
    f.Add("paths", &TargetCover::paths);
    f.Add("targetPoint", &TargetCover::targetPoint);
    f.Add("targetEnemyIndex", &TargetCover::targetEnemyIndex);
  }
};

// One enemy of a group.
struct EnemyModelData {
  std::int32_t id = 0;
  EnemyType enemyType = EnemyType::Soldier1;
  WeaponType weaponType = WeaponType::SMG;
  MoveType moveHeight = MoveType::Walk;  // how it goes to its cover
  engine::Handle<engine::GameObject> spawnPoint;
  std::vector<engine::Handle<EnemyPoint>> patrolPoints;  // candidate covers
  std::int32_t maxHP = 0;                                // at difficulty 0
  std::int32_t damage = 10;                              // per hit, at difficulty 0
  float fireRate = 1.0f;
  bool canChangePatrolPoint = false;

  // One of the candidate covers, uniformly at random; null when there are none.
  EnemyPoint* GetPatrolPoint() const {
    if (patrolPoints.empty()) return nullptr;
    const int pick = engine::Random::Shared().Range(0, static_cast<int>(patrolPoints.size()));
    return patrolPoints[static_cast<size_t>(pick)].Get();
  }

  template <typename F>
  static void Describe(F& f) {
    f.Add("id", &EnemyModelData::id);
    f.Add("enemyType", &EnemyModelData::enemyType);
    f.Add("weaponType", &EnemyModelData::weaponType);
    f.Add("moveHeight", &EnemyModelData::moveHeight);
    f.Add("spawnPoint", &EnemyModelData::spawnPoint);
    f.Add("patrolPoints", &EnemyModelData::patrolPoints);
    f.Add("maxHP", &EnemyModelData::maxHP);
    f.Add("damage", &EnemyModelData::damage);
    f.Add("fireRate", &EnemyModelData::fireRate);
    f.Add("canChangePatrolPoint", &EnemyModelData::canChangePatrolPoint);
  }
};

// An enemy group: its enemies appear one after another, the first startDelay
// seconds after the group is released.
class EnemyWave : public engine::Component {
  ENGINE_COMPONENT(EnemyWave)

  float startDelay = 0.5f;
  std::vector<EnemyModelData> enemyModelList;

  template <typename F>
  static void Describe(F& f) {
    f.Add("startDelay", &EnemyWave::startDelay);
    f.Add("enemyModelList", &EnemyWave::enemyModelList);
  }
};

// A wave: the player's covers in the order he takes them and the enemy groups
// in the order they come.
struct WaveData {
  std::vector<TargetCover> targetCovers;
  std::vector<engine::Handle<EnemyWave>> enemyWaves;

  template <typename F>
  static void Describe(F& f) {
    f.Add("targetCovers", &WaveData::targetCovers);
    f.Add("enemyWaves", &WaveData::enemyWaves);
  }
};

}  // namespace game

/*
 * Runs a mission as three indices: the wave, the enemy group within it and the player's cover
 * within it. InitWave places the player and, a frame later, opens the gate that StartWave's
 * routine waits for; that routine sends the player to his cover and spawns the current group.
 * Enemies join a list as they spawn, and their deaths drive everything onward: the list shrinks,
 * the cover may advance, and an emptied group leads to the next group, the next wave or the win.
 * Once the wave index reaches the number of waves, the lookups return null, false or zero instead
 * of reading past the end.
 */
#include "game/mission/LevelControl.h"

#include <fmt/format.h>
#include <glm/vec2.hpp>

#include <algorithm>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/DataController.h"
#include "game/data/DataDefine.h"
#include "game/mission/GameManager.h"

namespace game {

// For a record of 100 health and 15 damage, difficulty 1 gives 300 and 22 (22.5 loses its
// fraction), and difficulty 2 gives 500 and 30.
EnemyStrength ScaleForDifficulty(std::int32_t maxHP, std::int32_t damage, std::int32_t difficulty) {
  switch (difficulty) {
    case 1:
      return {maxHP * 3, static_cast<std::int32_t>(static_cast<float>(damage) * 1.5f)};
    case 2:
      return {maxHP * 5, damage * 2};
    default:
      return {maxHP, damage};
  }
}

// A multiplier, not a time: 60 seconds become about 48 at difficulty 1 and 36 at difficulty 2.
float SafeTimeFactor(std::int32_t difficulty) {
  switch (difficulty) {
    case 1:
      return 0.8f;
    case 2:
      return 0.6f;
    default:
      return 1.0f;
  }
}

void LevelControl::OnCreate() {
  enemyControlList.clear();
  enemyControlList.reserve(16);
}

// The fallback is static because a reference is returned; a local default would be gone before the
// caller read it.
const LevelData& LevelControl::MissionLevelData() {
  static const LevelData kDefault;
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->levelData : kDefault;
}

// Without a save the answer is 0, which leaves enemy strength and safe time unscaled.
std::int32_t LevelControl::Difficulty() {
  const DataController* data = DataController::Instance();
  return data ? data->difficultySelect : 0;
}

void LevelControl::InitWave() {
  currentWave = 0;
  const LevelData& level = MissionLevelData();
  // A level without a spawn point places the player at the level object itself.
  const engine::Transform& spawn =
      playerSpawnPoint ? playerSpawnPoint->GetTransform() : GetTransform();
  if (IMissionPlayer* player = Links().player.Get())
    player->Init(spawn, level.mainWeaponType, level.safeTime * SafeTimeFactor(Difficulty()));
  ReserveEnemies();
  StartRoutine(InitWaveRoutine());
}

// Lists one order per enemy record, repeats included, so groups of 3 and 2 records ask for 5
// bodies. The factory sees the list as a span over a local vector, so it must not keep it after
// the call.
void LevelControl::ReserveEnemies() {
  IEnemyFactory* factory = Links().enemyFactory.Get();
  if (!factory) return;
  std::vector<IEnemyFactory::Order> orders;
  for (const WaveData& wave : waveDatas)
    for (const auto& group : wave.enemyWaves)
      if (const EnemyWave* enemies = group.Get())
        for (const EnemyModelData& record : enemies->enemyModelList)
          orders.push_back({record.enemyType, record.weaponType});
  factory->ReserveEnemyModels(orders);
}

engine::Routine LevelControl::InitWaveRoutine() {
  // The player's own set-up runs in his first frame; waves start after it.
  co_await engine::NextFrame{};
  // Nothing in this class clears the flag again, so only waves requested before this point have to
  // wait.
  isInit = true;
}

void LevelControl::StartWave() {
  StartRoutine(StartWaveRoutine(std::nullopt));
}

void LevelControl::StartWaveWithTryWeapon(std::string_view weaponID) {
  // The id is copied into a string because the routine may still be waiting after the caller's
  // text is gone.
  StartRoutine(StartWaveRoutine(std::string(weaponID)));
}

engine::Routine LevelControl::StartWaveRoutine(std::optional<std::string> trialWeaponID) {
  if (!isInit) co_await engine::WaitUntil([this] { return isInit; });
  // Looked up after the wait, so a player who was unplugged or replaced meanwhile is not used.
  IMissionPlayer* player = Links().player.Get();
  if (player && trialWeaponID) player->ChangeMainWeapon(*trialWeaponID);
  if (const TargetCover* cover = GetCurrentTargetCover(); player && cover)
    player->StartWave(*cover);
  // Enemies are released even when there is no player or no cover to send him to.
  GenEnemies();
}

EnemyWave* LevelControl::CurrentEnemyGroup() const {
  if (currentWave < 0 || IsMissionOver()) return nullptr;
  const auto& groups = waveDatas[static_cast<size_t>(currentWave)].enemyWaves;
  if (currentEnemyWave < 0 || currentEnemyWave >= static_cast<std::int32_t>(groups.size()))
    return nullptr;
  return groups[static_cast<size_t>(currentEnemyWave)].Get();
}

void LevelControl::GenEnemies() {
  TraceGroup();
  StartRoutine(SpawnGroup(CurrentEnemyGroup()));
}

void LevelControl::TraceGroup() const {
  engine::Trace& trace = GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  const EnemyWave* group = CurrentEnemyGroup();
  nlohmann::ordered_json fields;
  fields["wave"] = currentWave;
  fields["group"] = currentEnemyWave;
  fields["enemies"] = group ? group->enemyModelList.size() : 0;
  trace.Emit("wave", fields);
}

void LevelControl::TraceMissionEnd(std::string_view result) const {
  engine::Trace& trace = GetWorld().GetTrace();
  if (!trace.Enabled()) return;
  nlohmann::ordered_json fields;
  fields["result"] = result;
  trace.Emit("mission", fields);
}

// The group comes in as a handle and is fixed for the whole routine: later changes of the wave
// indices do not alter what is spawned here.
engine::Routine LevelControl::SpawnGroup(engine::Handle<EnemyWave> group) {
  if (!group) co_return;
  co_await engine::WaitForSeconds(group->startDelay);
  const std::int32_t difficulty = Difficulty();
  // The handle is tested before each enemy because the group object may be destroyed during a
  // wait; the spawning then just stops.
  for (size_t i = 0; group && i < group->enemyModelList.size(); ++i) {
    SpawnEnemy(group->enemyModelList[i], difficulty);
    co_await engine::WaitForSeconds(kSpawnInterval);
  }
}

void LevelControl::SpawnEnemy(const EnemyModelData& record, std::int32_t difficulty) {
  IEnemyFactory* factory = Links().enemyFactory.Get();
  if (!factory) {
    engine::Log::Warning("No enemy catalogue: enemy {} of wave {} is not created", record.id,
                         currentWave);
    return;
  }
  EnemyBase* enemy = factory->GetEnemyModel(record.enemyType);
  if (!enemy) return;
  // Without a spawn point the body stays where the factory put it.
  if (const engine::GameObject* spawn = record.spawnPoint.Get()) {
    enemy->GetTransform().SetPosition(spawn->GetTransform().position());
    enemy->GetTransform().SetRotation(spawn->GetTransform().rotation());
  }
  const EnemyStrength strength = ScaleForDifficulty(record.maxHP, record.damage, difficulty);
  enemy->Init(record.id, record.moveHeight, record.canChangePatrolPoint, strength.health,
              record.weaponType, strength.damage, record.fireRate);
  enemy->StartWave(record.GetPatrolPoint());
  // Must follow Init, which sets the id that the list copies; added earlier, the entry would guard
  // covers under a wrong id.
  AddEnemy(*enemy);
}

void LevelControl::AddEnemy(EnemyBase& enemy) {
  enemyControlList.push_back({engine::Handle<EnemyBase>(&enemy), enemy.id});
}

void LevelControl::RemoveEnemy(const EnemyBase& enemy) {
  // Compares objects, not ids, so another enemy sharing the id stays listed. An entry whose object
  // has vanished yields null and never matches.
  std::erase_if(enemyControlList,
                [&enemy](const LiveEnemy& live) { return live.enemy.Get() == &enemy; });
}

void LevelControl::ActiveNextEnemiesWave() {
  // A group can only end while its wave runs; once the mission is won, a late
  // death (an enemy of the last group that spawned after the others fell)
  // must not win it again.
  if (IsMissionOver()) return;
  // With two groups, index 0 becomes 1 and starts the second group; then 1 becomes 2, which is
  // past the end, and the next wave takes over.
  ++currentEnemyWave;
  const auto& groups = waveDatas[static_cast<size_t>(currentWave)].enemyWaves;
  if (currentEnemyWave < static_cast<std::int32_t>(groups.size()))
    StartWave();
  else
    ActiveNextWave();
}

void LevelControl::AdvanceWave() {
  // Covers and groups are numbered within their wave, so both indices restart with it.
  currentTargetCover = 0;
  ++currentWave;
  currentEnemyWave = 0;
}

void LevelControl::ShowWaveProgress() const {
  if (IWaveProgress* progress = Links().waveProgress.Get())
    progress->ShowProcessingInWave(currentWave);
}

void LevelControl::ActiveNextWave() {
  if (IsMissionOver()) return;
  AdvanceWave();
  MissionLinks& links = Links();
  // Asked again because AdvanceWave may just have stepped past the last wave.
  if (!IsMissionOver()) {
    StartWave();
    ShowWaveProgress();
  } else {
    TraceMissionEnd("win");
    if (IMissionPlayer* player = links.player.Get()) player->OnWin();
    if (IMissionHud* hud = links.hud.Get()) hud->OnWin();
  }
  // Runs after the index has moved on, for a win too, so the logged number counts cleared waves:
  // finishing wave index 0 at level 3, difficulty 1 gives "COMPLETE_3_Difficulty_1_1".
  LogWaveComplete();
}

void LevelControl::LogWaveComplete() const {
  IAnalyticsSink* analytics = Links().analytics.Get();
  if (!analytics) return;
  const DataController* data = DataController::Instance();
  const std::int32_t level = data ? data->Level() : 0;
  analytics->LogEvent(
      fmt::format("COMPLETE_{}_Difficulty_{}_{}", level, Difficulty(), currentWave));
}

const TargetCover* LevelControl::GetCurrentTargetCover() const {
  if (currentWave < 0 || IsMissionOver()) return nullptr;
  const auto& covers = waveDatas[static_cast<size_t>(currentWave)].targetCovers;
  if (currentTargetCover < 0 || currentTargetCover >= static_cast<std::int32_t>(covers.size()))
    return nullptr;
  // Points into the wave's own list, so it holds only while that list is not changed.
  return &covers[static_cast<size_t>(currentTargetCover)];
}

bool LevelControl::CanChangePlayerCoverPoint() const {
  if (currentWave < 0 || IsMissionOver()) return false;
  const auto& covers = waveDatas[static_cast<size_t>(currentWave)].targetCovers;
  const size_t next = static_cast<size_t>(currentTargetCover) + 1;
  // The sign needs its own test: an index of -1 would wrap to a next cover of 0 and pass the range
  // check.
  if (currentTargetCover < 0 || next >= covers.size()) return false;
  const std::vector<std::int32_t>& guards = covers[next].targetEnemyIndex;
  // If the next cover is guarded by ids 3 and 4, a list holding 4 and 7 keeps the player back, and
  // one holding only 7 lets him go. A cover without guards is open at once.
  return std::none_of(enemyControlList.begin(), enemyControlList.end(),
                      [&guards](const LiveEnemy& live) {
                        return std::find(guards.begin(), guards.end(), live.id) != guards.end();
                      });
}

void LevelControl::ChangePlayerCoverPoint() {
  if (!CanChangePlayerCoverPoint()) return;
  ++currentTargetCover;
  IMissionPlayer* player = Links().player.Get();
  if (const TargetCover* cover = GetCurrentTargetCover(); player && cover)
    player->StartWave(*cover);
}

bool LevelControl::IsLastWave() const {
  // The empty test also protects back() below: with no waves, size minus one is -1, which an index
  // of -1 would match.
  if (waveDatas.empty() || currentWave != static_cast<std::int32_t>(waveDatas.size()) - 1)
    return false;
  const auto& groups = waveDatas.back().enemyWaves;
  return !groups.empty() && currentEnemyWave == static_cast<std::int32_t>(groups.size()) - 1;
}

bool LevelControl::IsLastEnermy() const {
  return IsLastWave() && GetEnemyCount() == 1;
}

namespace {

// Counts authored records, whether spawned, alive or dead; empty group handles add nothing.
std::int32_t CountRecords(const WaveData& wave) {
  std::int32_t count = 0;
  for (const auto& group : wave.enemyWaves)
    if (const EnemyWave* g = group.Get())
      count += static_cast<std::int32_t>(g->enemyModelList.size());
  return count;
}

}  // namespace

std::int32_t LevelControl::GetNumberEnermy() const {
  std::int32_t count = 0;
  for (const WaveData& wave : waveDatas) count += CountRecords(wave);
  return count;
}

std::int32_t LevelControl::GetEnemiesTotalInSegment() const {
  if (currentWave < 0 || IsMissionOver()) return 0;
  return CountRecords(waveDatas[static_cast<size_t>(currentWave)]);
}

engine::Transform* LevelControl::FindClosestEnemy() const {
  const engine::Camera* camera = engine::Camera::Main(GetWorld());
  if (!camera) return nullptr;
  const float width = static_cast<float>(camera->pixelWidth());
  const float height = static_cast<float>(camera->pixelHeight());
  const glm::vec2 centre(width * 0.5f, height * 0.5f);
  engine::Transform* closest = nullptr;
  float closestDistance = std::numeric_limits<float>::max();
  for (const LiveEnemy& live : enemyControlList) {
    EnemyBase* enemy = live.enemy.Get();
    if (!enemy) continue;
    const glm::vec3 screen = camera->WorldToScreenPoint(enemy->GetTransform().position());
    // A point behind the camera can still project inside the screen rectangle, so depth is tested
    // first.
    if (screen.z <= 0.0f) continue;
    if (screen.x < 0.0f || screen.x > width || screen.y < 0.0f || screen.y > height) continue;
    const glm::vec2 offset = glm::vec2(screen.x, screen.y) - centre;
    // Squared distance is enough for ranking and saves the root: on a 1920 by 1080 screen, an
    // enemy at (1000, 570) is 40 and 30 off centre, giving 2500.
    const float distance = offset.x * offset.x + offset.y * offset.y;
    if (distance < closestDistance) {
      closestDistance = distance;
      closest = &enemy->GetTransform();
    }
  }
  return closest;
}

}  // namespace game

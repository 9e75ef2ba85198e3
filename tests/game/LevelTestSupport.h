#pragma once
// Stand-ins for the player, the HUD, the popups, the enemy catalogue,
// analytics and audio, plugged into the mission's links the way the real
// classes plug themselves in, and a fixture that sets up a mission world:
// the bus, the save's owner, the content and the stand-ins.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "game/GameComponents.h"
#include "game/core/LayerConfig.h"
#include "game/core/MessageManager.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/ContentRoot.h"
#include "game/data/DataController.h"
#include "game/mission/GameManager.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/mission/RegisterMissionComponents.h"
#include "support/TempFolder.h"

namespace game::level_test {

// The player: records what the mission asks of him and, like the real one,
// ignores a leg to the cover he already has.
class FakePlayer : public engine::Component, public IMissionPlayer {
  ENGINE_COMPONENT(FakePlayer)

  std::vector<std::string> calls;   // "Init", "Weapon:<id>", "Move:<cover>", "Win", ...
  std::vector<std::string> covers;  // the covers he was sent to, in order
  const PlayerPoint* coverPoint = nullptr;
  glm::vec3 spawnPosition{-999.0f};
  WeaponType mainWeaponType = WeaponType::Rocket;
  float safeTime = -1.0f;
  int wins = 0;

  void Init(const engine::Transform& spawnPoint, WeaponType mainType, float safe) override {
    calls.push_back("Init");
    spawnPosition = spawnPoint.position();
    mainWeaponType = mainType;
    safeTime = safe;
  }
  void StartWave(const TargetCover& targetCover) override {
    const PlayerPoint* target = targetCover.targetPoint.Get();
    if (!target || target == coverPoint) return;
    coverPoint = target;
    covers.push_back(target->GetGameObject().GetName());
    calls.push_back("Move:" + covers.back());
  }
  void ChangeMainWeapon(std::string_view weaponID) override {
    calls.push_back("Weapon:" + std::string(weaponID));
  }
  void EquipWeapon(WeaponType type) override {
    calls.push_back("Equip:" + std::to_string(static_cast<int>(type)));
  }
  void OnWin() override {
    ++wins;
    calls.push_back("Win");
  }
  void ChangeToStateMachinegun(engine::GameObject& gun) override {
    calls.push_back("Machinegun:" + gun.GetName());
  }
  void ChangeToStateRocket(engine::GameObject& launcher) override {
    calls.push_back("Rocket:" + launcher.GetName());
  }

 protected:
  void OnCreate() override { MissionLinks::Of(GetWorld()).player.Set(*this, *this); }
};

// The HUD: wave strip, intro, trial offer and win.
class FakeHud : public engine::Component, public IWaveProgress, public IMissionHud {
  ENGINE_COMPONENT(FakeHud)

  int totalWave = -1;
  std::vector<int> processing;
  std::vector<std::string> intros;
  std::function<void()> pendingIntro;  // the running intro's completion
  std::vector<std::string> trials;     // "<ID>/<tag>"
  int wins = 0;

  void Init(std::int32_t total) override { totalWave = total; }
  void ShowProcessingInWave(std::int32_t waveIndex) override { processing.push_back(waveIndex); }
  void SpawnIntro(std::string_view key, std::function<void()> onComplete) override {
    intros.emplace_back(key);
    pendingIntro = std::move(onComplete);
  }
  void FinishIntro() {
    auto done = std::move(pendingIntro);
    pendingIntro = nullptr;
    if (done) done();
  }
  void ShowTryWeapon(const WeaponInGameData& weapon, std::int32_t tagId) override {
    trials.push_back(weapon.ID + "/" + std::to_string(tagId));
  }
  void OnWin() override { ++wins; }

 protected:
  void OnCreate() override {
    auto& links = MissionLinks::Of(GetWorld());
    links.waveProgress.Set(*this, *this);
    links.hud.Set(*this, *this);
  }
};

class FakeAnalytics : public engine::Component, public IAnalyticsSink {
  ENGINE_COMPONENT(FakeAnalytics)
  std::vector<std::string> events;
  using IAnalyticsSink::LogEvent;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter>) override {
    events.emplace_back(name);
  }

 protected:
  void OnCreate() override { MissionLinks::Of(GetWorld()).analytics.Set(*this, *this); }
};

class FakeAudio : public engine::Component, public IAudioPlayer {
  ENGINE_COMPONENT(FakeAudio)
  std::vector<std::string> music;
  std::vector<std::string> sfx;
  void PlayMusic(std::string_view name) override { music.emplace_back(name); }
  void PlaySfx(std::string_view name, float) override { sfx.emplace_back(name); }

 protected:
  void OnCreate() override { MissionLinks::Of(GetWorld()).audio.Set(*this, *this); }
};

// An enemy body that reports its death the way every enemy kind does.
class FakeEnemy : public EnemyBase {
  ENGINE_COMPONENT(FakeEnemy)

  std::int32_t health = 0;
  std::int32_t damage = 0;
  WeaponType weapon = WeaponType::SMG;
  MoveType move = MoveType::Walk;
  float fireRate = 0.0f;
  EnemyPoint* patrolPoint = nullptr;
  bool sentToCover = false;

  void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
            WeaponType weaponType, std::int32_t dmg, float rate) override {
    EnemyBase::Init(enemyId, height, canChange, maxHP, weaponType, dmg, rate);
    health = maxHP;
    damage = dmg;
    weapon = weaponType;
    move = height;
    fireRate = rate;
  }
  void StartWave(EnemyPoint* targetPoint) override {
    sentToCover = true;
    patrolPoint = targetPoint;
    if (targetPoint) targetPoint->isTargeted = true;
  }
  // Dies and tells the level, in the order every enemy kind keeps.
  void Die(LevelControl& level) {
    currentState = EnemyState::Dead;
    if (patrolPoint) patrolPoint->isTargeted = false;
    level.RemoveEnemy(*this);
    level.ChangePlayerCoverPoint();
    if (level.GetEnemyCount() == 0) level.ActiveNextEnemiesWave();
  }
};

// The catalogue: a new body per request, remembered with the game time it
// appeared at.
class FakeEnemyFactory : public engine::Component, public IEnemyFactory {
  ENGINE_COMPONENT(FakeEnemyFactory)

  struct Made {
    engine::Handle<FakeEnemy> enemy;
    EnemyType type;
    double time;
  };
  std::vector<Made> made;

  EnemyBase* GetEnemyModel(EnemyType type) override {
    engine::GameObject& body = GetWorld().CreateObject("Enemy");
    auto& enemy = body.AddComponent<FakeEnemy>();
    enemy.currentType = type;
    made.push_back({&enemy, type, GetWorld().GetTime().time});
    return &enemy;
  }
  // The living bodies, in the order they appeared.
  std::vector<FakeEnemy*> Alive() const {
    std::vector<FakeEnemy*> out;
    for (const auto& m : made)
      if (FakeEnemy* e = m.enemy.Get(); e && e->currentState != EnemyState::Dead) out.push_back(e);
    return out;
  }
  FakeEnemy* AliveWithId(std::int32_t id) const {
    for (FakeEnemy* e : Alive())
      if (e->id == id) return e;
    return nullptr;
  }

 protected:
  void OnCreate() override { MissionLinks::Of(GetWorld()).enemyFactory.Set(*this, *this); }
};

class FakeSceneLoader : public ISceneLoader {
 public:
  void LoadScene(std::string_view sceneName, std::string_view keyInfo, bool allowDeactivation,
                 bool currentAddressable) override {
    requests.push_back(std::string(sceneName) + "/" + std::string(keyInfo) + "/" +
                       (allowDeactivation ? "allow" : "wait") + "/" +
                       (currentAddressable ? "scene" : "startup"));
  }
  std::vector<std::string> requests;
};

// A mission world with the real save owner and content, and the stand-ins.
class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WorldSettings settings;
    settings.dataFolder = folder.path();
    PrepareWorld(world, std::move(settings));
    ISceneLoader::SetCurrent(world, &loader);
    bus = &world.CreateObject("Bus").AddComponent<MessageManager>();
    data = &world.CreateObject("DataController").AddComponent<DataController>();
    engine::GameObject& stand = world.CreateObject("StandIns");
    player = &stand.AddComponent<FakePlayer>();
    hud = &stand.AddComponent<FakeHud>();
    analytics = &stand.AddComponent<FakeAnalytics>();
    audio = &stand.AddComponent<FakeAudio>();
    factory = &stand.AddComponent<FakeEnemyFactory>();
    world.Frame();
    loader.requests.clear();
  }

  // Creates the mission scene's game manager for `mission`, lets it build the
  // mission, and (unless told not to) announces the loaded scene.
  GameManager& StartMission(int mission, int difficulty = 0, bool announce = true) {
    data->levelSelect = mission;
    data->difficultySelect = difficulty;
    manager = &world.CreateObject("GameManager").AddComponent<GameManager>();
    world.Frame();
    level = manager->levelControl.Get();
    if (announce) SceneLoaded();
    return *manager;
  }
  void SceneLoaded() { bus->SendMessage(Message(VellMessageType::OnSceneLoaded)); }
  LevelControl& Level() { return *level; }

  // Runs frames until `seconds` of game time have passed.
  void Wait(double seconds) { world.RunFor(seconds); }
  // Kills every enemy alive, one after another, in spawn order.
  void KillAll() {
    for (FakeEnemy* e : factory->Alive()) e->Die(Level());
  }
  void Kill(std::int32_t id) {
    FakeEnemy* e = factory->AliveWithId(id);
    ASSERT_NE(e, nullptr) << "no enemy " << id << " alive";
    e->Die(Level());
  }

  testing_support::TempFolder folder{"mf-level"};
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  FakeSceneLoader loader;
  MessageManager* bus = nullptr;
  DataController* data = nullptr;
  FakePlayer* player = nullptr;
  FakeHud* hud = nullptr;
  FakeAnalytics* analytics = nullptr;
  FakeAudio* audio = nullptr;
  FakeEnemyFactory* factory = nullptr;
  GameManager* manager = nullptr;
  LevelControl* level = nullptr;
};

}  // namespace game::level_test

// A frame of the fight: an SMG fired by the player's shoot controller as
// fast as its rate allows at a wall of training targets, with tracers,
// muzzle flashes, cases, impacts and blood from the mission's pools and the
// mission camera's centre ray. Time and heap allocations per frame once
// every pool is warm.

#include <benchmark/benchmark.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/camera/Camera.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Templates.h"
#include "game/GameComponents.h"
#include "game/cameras/CameraManager.h"
#include "game/core/LayerConfig.h"
#include "game/core/MessageManager.h"
#include "game/core/SmartPool.h"
#include "game/data/ContentRoot.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/TrainingTarget.h"
#include "game/player/PlayerShootController.h"
#include "game/ui/AudioController.h"
#include "game/weapons/BaseWeaponControl.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The mission scene's pooled bullets and effects, as the scene lists them.
void UseMissionPools(game::ResourceHelper& helper) {
  std::ifstream in(game::DefaultContentRoot() / "Scenes" / "GamePlay.json");
  const auto scene = nlohmann::json::parse(in, nullptr, false);
  if (scene.is_discarded()) return;
  for (const auto& root : scene["roots"]) {
    if (root.value("name", "") != "ResourceHelper") continue;
    const auto& fields = root["components"][0]["fields"];
    helper.bullets = fields["bullets"].get<std::vector<std::string>>();
    helper.effects = fields["effects"].get<std::vector<std::string>>();
  }
}

class FireFight {
 public:
  FireFight() {
    game::RegisterGameComponents();
    game::RegisterGameLayers(world);
    game::UseContentRoot(world);
    world.CreateObject("LayerConfig").AddComponent<game::LayerConfig>();
    world.CreateObject("Bus").AddComponent<game::MessageManager>();
    world.CreateObject("AudioController").AddComponent<game::AudioController>();
    world.CreateObject("SmartPool").AddComponent<game::Korvane::Tools::SmartPool>();
    UseMissionPools(world.CreateObject("ResourceHelper").AddComponent<game::ResourceHelper>());
    auto& templates = world.Service<engine::Templates>();
    templates.Instantiate("Camera/MissionCameras");
    world.Frame();

    // The wall of targets 15 m down the camera's view, a stone wall behind.
    const engine::Camera* camera = game::CameraManager::Instance()->mainCamera.Get();
    const glm::vec3 eye = camera->position();
    glm::vec3 ahead = camera->forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead));
    const glm::vec3 ground(eye.x, 0.0f, eye.z);
    for (int row = 0; row < 2; ++row)
      for (int column = -3; column <= 3; ++column) {
        engine::GameObject* target = templates.Instantiate("Enemy/TrainingTarget");
        target->GetTransform().SetPosition(ground + ahead * (15.0f + 3.0f * row) +
                                           right * (1.2f * column + 0.6f * row));
        target->GetTransform().SetRotation(engine::Transform::LookRotation(-ahead));
        targets.push_back(target->GetComponent<game::EnemyHealth>());
      }
    engine::GameObject& wall = world.CreateObject("Wall");
    wall.SetLayer(game::GameLayers::Obstacle);
    wall.SetTag("Stone");
    wall.GetTransform().SetPosition(ground + ahead * 22.0f + glm::vec3(0, 2, 0));
    wall.GetTransform().SetRotation(engine::Transform::LookRotation(ahead));
    wall.AddComponent<engine::BoxCollider>(glm::vec3(20.0f, 4.0f, 0.5f));

    // The soldier's hand below and right of the camera, holding the SMG.
    engine::GameObject& soldier = world.CreateObject("Soldier");
    engine::GameObject& hand = soldier.CreateChild("WeaponSocket");
    hand.GetTransform().SetPosition(eye + right * 0.4f - glm::vec3(0, 0.3f, 0) + ahead * 0.5f);
    hand.GetTransform().SetRotation(engine::Transform::LookRotation(ahead));
    shooter = &soldier.AddComponent<game::PlayerShootController>();
    shooter->weaponContainerTrans = &hand;
    shooter->SpawmMainWeapon("SMG_Wolfhound");
    world.Frame();
    weapon = shooter->currentWeaponControl.Get();
    // What the armory would hand over for this model.
    weapon->data.ID = "SMG_Wolfhound";
    weapon->data.specification = {59, 46, 760};
    weapon->ReloadAmmo();
    Heal();
  }

  void Heal() {
    for (game::EnemyHealth* health : targets)
      if (health) health->InitHP(1'000'000'000);
  }

  // One frame of the fight: the trigger held, a full magazine kept.
  void Frame() {
    if (weapon->amountAmmo < 2) weapon->ReloadAmmo();
    const std::int32_t before = weapon->amountAmmo;
    shooter->ShootDelay(weapon->type);
    shots += before - weapon->amountAmmo;
    world.Frame();
  }

  engine::World world{std::make_unique<engine::VirtualClock>(kFrame)};
  engine::World::Scope scope{world};
  std::vector<game::EnemyHealth*> targets;
  game::PlayerShootController* shooter = nullptr;
  game::BaseWeaponControl* weapon = nullptr;
  std::int64_t shots = 0;
};

void BM_FightFrameSmgAtTargetWall(benchmark::State& state) {
  FireFight fight;
  if (!fight.weapon) {
    state.SkipWithError("the SMG's template did not load");
    return;
  }
  // Warm: every pool has grown to what a sustained burst keeps alive.
  for (int i = 0; i < 600; ++i) fight.Frame();
  fight.shots = 0;
  // Counted from inside the loop: starting the timing allocates. A pool
  // still grows by one copy when its live copies reach a new peak (an impact
  // effect, about once in 15,000 frames): that is the figure's remainder.
  std::optional<bench::AllocationScope> allocations;
  for (auto _ : state) {
    if (!allocations) allocations.emplace();
    fight.Frame();
  }
  // Read before the counters are recorded: recording them allocates.
  const auto allocated = static_cast<double>(allocations ? allocations->Count() : 0);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(allocated, benchmark::Counter::kAvgIterations);
  state.counters["shots_per_frame"] =
      benchmark::Counter(static_cast<double>(fight.shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FightFrameSmgAtTargetWall)->Unit(benchmark::kMicrosecond);

}  // namespace

#include "game/ContentValidator.h"

#include <fmt/format.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/cameras/CameraManager.h"
#include "game/core/GameConstain.h"
#include "game/core/LayerConfig.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableJson.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/Points.h"
#include "game/mission/StartupScene.h"
#include "game/ui/LocalizationManager.h"
#include "game/weapons/MachinegunControl.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScenesFolder = "Scenes/";
constexpr std::string_view kAnimationFolder = "Animation/";
constexpr std::string_view kLevelFolder = "Level/";

// Folders whose files are not object templates.
bool IsTemplateFolder(std::string_view top) {
  static constexpr std::string_view kNotTemplates[] = {"Data",  "Scenes",    "Localization",
                                                       "Audio", "Animation", "Art"};
  for (std::string_view n : kNotTemplates)
    if (top == n) return false;
  return true;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Something stands at the resource's file (readable or not). Asked without
// a log line, to tell a missing file from one its loader refused.
bool IsPresent(std::string_view resource) {
  std::error_code ec;
  const fs::path file = engine::TextAssets::Root() /
                        (std::string(resource) + std::string(engine::TextAssets::kExtension));
  return fs::exists(fs::symlink_status(file, ec));
}

// One file the game reads, by its resource path, and whether it loaded.
void Expect(ContentReport& report, std::string_view kind, std::string_view resource, bool loaded) {
  if (loaded) return;
  report.problems.push_back(fmt::format("{} {} {}", kind, resource,
                                        IsPresent(resource) ? "cannot be read" : "is missing"));
}

template <typename T>
void CheckTable(std::string_view resource, ContentReport& report) {
  ++report.tables;
  Expect(report, "table", resource, DataTableJson::LoadTable<T>(resource).has_value());
}

void CheckTables(ContentReport& report) {
  CheckTable<std::vector<LevelData>>(DataDefine::kLevelData, report);
  for (auto type :
       {WeaponType::SMG, WeaponType::ShotGun, WeaponType::Sniper, WeaponType::Machinegun})
    CheckTable<std::vector<WeaponInGameData>>(DataDefine::FirstWeaponInGameDataResource(type),
                                              report);
  CheckTable<std::vector<SoldierInGameData>>(DataDefine::kFirstSoldierInGameData, report);
  CheckTable<WeaponUpdateDatas>(DataDefine::kWeaponUpdateData, report);
  CheckTable<SoldierUpdateDatas>(DataDefine::kSoldierUpdateData, report);
  CheckTable<ShopWeaponDatas>(DataDefine::kShopWeaponData, report);
  CheckTable<UnlockWeaponDatas>(DataDefine::kUnlockWeaponData, report);
  CheckTable<std::vector<KeyValue>>(DataDefine::kAirdropWeaponData, report);
  CheckTable<std::vector<AirdropRate>>(DataDefine::kAirdropRate, report);
  CheckTable<std::vector<BuildData>>(DataDefine::kBuildData, report);
  CheckTable<std::vector<float>>(DataDefine::kMapProcessData, report);
  CheckTable<std::vector<BattlePassLevelData>>(DataDefine::kBattlePassLevelData, report);
  CheckTable<std::vector<BattlePassMissionsData>>(DataDefine::kBattlePassMissionData, report);
  CheckTable<OfferSettings>(DataDefine::kOfferSettings, report);
}

// The content's files by kind, as resource paths, each kind in order. The
// files the game names itself are added whether they are there or not, so
// that a missing one is reported.
struct ContentFiles {
  std::set<std::string> templates, scenes, atlases, animations;
};

ContentFiles ListContentFiles() {
  ContentFiles files;
  const fs::path root = engine::TextAssets::Root();
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Whatever stands under a JSON name is the game's to read: a pipe or a
    // broken link there is reported by its loader, not passed over.
    if (it->is_directory() || it->path().extension() != engine::TextAssets::kExtension) continue;
    const std::string relative =
        fs::relative(it->path(), root).replace_extension("").generic_string();
    const std::string_view top = std::string_view(relative).substr(0, relative.find('/'));
    if (StartsWith(relative, kScenesFolder))
      files.scenes.insert(relative.substr(kScenesFolder.size()));
    else if (StartsWith(relative, engine::SpriteAtlases::kFolder))
      files.atlases.insert(relative.substr(engine::SpriteAtlases::kFolder.size()));
    else if (StartsWith(relative, kAnimationFolder))
      files.animations.insert(relative);
    else if (IsTemplateFolder(top) && relative.find('/') != std::string::npos)
      files.templates.insert(relative);
  }
  // The start-up scene and the two the game moves between.
  for (std::string_view scene : {kStartupScene, GameConstain::MainMenu, GameConstain::GamePlay})
    files.scenes.insert(std::string(scene));
  // A fresh save's first mission.
  files.templates.insert(LevelTemplatePath(0, false, false));
  return files;
}

// ----------------------------------------------------------- mission layout

// Where a soldier's chest is when he stands, above his point.
constexpr float kChestHeight = 1.3f;
// How far a soldier leaning out of a high cover puts his chest beside it.
constexpr float kHighCoverLean = 0.9f;
// The height at which the player's walk is checked: below any scenery a
// soldier could step over, above the ground.
constexpr float kWalkHeight = 0.3f;

// A piece of scenery as the check sees it: the box of an obstacle collider.
struct SceneryBox {
  const engine::GameObject* object = nullptr;
  glm::mat4 worldToLocal{1.0f};
  glm::vec3 min{0.0f}, max{0.0f};  // in the object's local units
};

std::vector<SceneryBox> ObstacleBoxes(const engine::GameObject& map) {
  std::vector<engine::BoxCollider*> colliders;
  map.GetComponentsInChildren(colliders, true);
  std::vector<SceneryBox> boxes;
  for (const engine::BoxCollider* collider : colliders) {
    const engine::GameObject& object = collider->GetGameObject();
    if (object.GetLayer() != GameLayers::Obstacle || collider->isTrigger()) continue;
    const glm::vec3 half = collider->size() * 0.5f;
    boxes.push_back({&object, object.GetTransform().WorldToLocalMatrix(), collider->center() - half,
                     collider->center() + half});
  }
  return boxes;
}

// Whether the segment from a to b (world positions) passes through the box:
// the slab test in the box's own frame, where it is axis-aligned.
bool SegmentCrosses(const SceneryBox& box, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 from = glm::vec3(box.worldToLocal * glm::vec4(a, 1.0f));
  const glm::vec3 to = glm::vec3(box.worldToLocal * glm::vec4(b, 1.0f));
  const glm::vec3 d = to - from;
  float enter = 0.0f, leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-6f) {
      if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) return false;
      continue;
    }
    float t0 = (box.min[axis] - from[axis]) / d[axis];
    float t1 = (box.max[axis] - from[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// The first piece of scenery the segment passes through, or null.
const engine::GameObject* FirstObstacle(const std::vector<SceneryBox>& boxes, const glm::vec3& a,
                                        const glm::vec3& b) {
  for (const SceneryBox& box : boxes)
    if (SegmentCrosses(box, a, b)) return box.object;
  return nullptr;
}

// Where a soldier at the point has his chest when he shows himself: standing
// behind a low cover or in the open, beside a high cover on its side.
glm::vec3 ExposedChest(const Point& point) {
  const engine::Transform& t = point.GetTransform();
  glm::vec3 chest = t.position() + glm::vec3(0.0f, kChestHeight, 0.0f);
  if (point.coverType == CoverType::HightCover)
    chest += t.right() *
             (point.coverDirection == CoverDirection::Right ? kHighCoverLean : -kHighCoverLean);
  return chest;
}

// Where the player's view is while he leans out to fight an enemy point: the
// mission camera rides a pivot 1.6 m above his cover point, turned towards
// the enemy, and stands off it by the aim framing of the cover (the
// shoulder offset of the base camera, its side, arm and distance while
// aiming). His shots go where that view looks, so it too must see the enemy.
glm::vec3 AimingEye(const Point& cover, const glm::vec3& enemyChest) {
  constexpr float kPivotHeight = 1.6f;
  constexpr float kShoulderUp = -0.3f, kShoulderSide = 0.65f;
  const engine::Transform& t = cover.GetTransform();
  const CoverFrame frame = CoverFrameOf(cover.coverType, cover.coverDirection);
  const glm::vec3 pivot = t.position() + glm::vec3(0.0f, kPivotHeight, 0.0f);
  glm::vec3 ahead = enemyChest - pivot;
  ahead.y = 0.0f;
  if (glm::length(ahead) < 1e-4f) return pivot;
  ahead = glm::normalize(ahead);
  const glm::vec3 rightward(ahead.z, 0.0f, -ahead.x);  // facing +z, right is +x
  const float across = glm::mix(-kShoulderSide, kShoulderSide, frame.side);
  return pivot + rightward * across + glm::vec3(0.0f, kShoulderUp + frame.verticalArm, 0.0f) -
         ahead * frame.aimDistance;
}

// An object's path below the template root, as the template names it.
std::string PathBelow(const engine::GameObject& object, const engine::GameObject& root) {
  std::string path = object.GetName();
  for (const engine::GameObject* up = object.GetParent(); up && up != &root; up = up->GetParent())
    path = up->GetName() + "/" + path;
  return path;
}

glm::vec3 AtWalkHeight(const engine::GameObject& object) {
  return object.GetTransform().position() + glm::vec3(0.0f, kWalkHeight, 0.0f);
}

// How far ahead of a fixed machine gun's muzzle its line of fire must be
// clear: past the wall of any gun pit or sandbags it stands behind.
constexpr float kGunClearance = 3.0f;
// The radius of the sphere a machine-gun bullet sweeps: its underside must
// clear the wall too.
constexpr float kBulletRadius = 0.1f;

// Where each fixed machine gun's muzzle stands, relative to the point it is
// set up at (its template's root), by template.
using GunMuzzles = std::vector<std::pair<std::string, glm::vec3>>;

GunMuzzles MachineGunMuzzles(engine::Templates& loader, const std::set<std::string>& templates) {
  GunMuzzles muzzles;
  for (const auto& path : templates) {
    if (!StartsWith(path, "Weapon/")) continue;
    const engine::GameObject* prototype = loader.Load(path);
    const auto* gun =
        prototype ? prototype->GetComponentInChildren<MachinegunControl>(true) : nullptr;
    const engine::GameObject* muzzle = gun ? gun->muzzleTrans.Get() : nullptr;
    if (muzzle)
      muzzles.emplace_back(
          path, prototype->GetTransform().InverseTransformPoint(muzzle->GetTransform().position()));
  }
  return muzzles;
}

// Every machine gun set up at one of the mission's gun points fires over the
// scenery in front of it.
void CheckGunPoints(std::string_view levelPath, const engine::GameObject& levelRoot,
                    const std::vector<SceneryBox>& boxes, const GunMuzzles& muzzles,
                    ContentReport& report) {
  std::vector<MachineGunSpawnPoint*> points;
  levelRoot.GetComponentsInChildren(points, true);
  for (const MachineGunSpawnPoint* point : points) {
    const engine::Transform& at = point->GetTransform();
    for (const auto& [gun, offset] : muzzles) {
      const glm::vec3 muzzle = at.TransformPoint(offset) - glm::vec3(0.0f, kBulletRadius, 0.0f);
      if (const engine::GameObject* hit =
              FirstObstacle(boxes, muzzle, muzzle + at.forward() * kGunClearance))
        report.problems.push_back(fmt::format("{}: the gun {} at {} fires into {}", levelPath, gun,
                                              PathBelow(point->GetGameObject(), levelRoot),
                                              hit->GetName()));
    }
  }
}

// The layout of a mission on its map: the player walks from cover to cover
// without passing through scenery, every enemy point of a wave can be shot
// at from the cover the player holds while that soldier lives, and its
// machine guns fire over their cover.
void CheckLayout(std::string_view levelPath, const engine::GameObject& levelRoot,
                 const LevelControl& level, const engine::GameObject& map,
                 const GunMuzzles& muzzles, ContentReport& report) {
  const std::vector<SceneryBox> boxes = ObstacleBoxes(map);
  CheckGunPoints(levelPath, levelRoot, boxes, muzzles, report);
  const engine::GameObject* at = level.playerSpawnPoint.Get();
  for (size_t w = 0; w < level.waveDatas.size(); ++w) {
    const WaveData& wave = level.waveDatas[w];
    std::vector<const PlayerPoint*> covers;
    for (const TargetCover& leg : wave.targetCovers) {
      const PlayerPoint* cover = leg.targetPoint.Get();
      if (!cover) continue;
      covers.push_back(cover);
      std::vector<const engine::GameObject*> stops;
      for (const auto& way : leg.paths)
        if (const engine::GameObject* stop = way.Get()) stops.push_back(stop);
      stops.push_back(&cover->GetGameObject());
      for (const engine::GameObject* stop : stops) {
        if (at) {
          if (const engine::GameObject* hit =
                  FirstObstacle(boxes, AtWalkHeight(*at), AtWalkHeight(*stop)))
            report.problems.push_back(fmt::format(
                "{}: wave {} walks from {} to {} through {}", levelPath, w + 1,
                PathBelow(*at, levelRoot), PathBelow(*stop, levelRoot), PathBelow(*hit, map)));
        }
        at = stop;
      }
    }
    // The player fights a soldier from the cover he holds while that soldier
    // lives: the one before the first leg the soldier guards, or the wave's
    // last cover when he guards none (the wave ends only with his death).
    const auto coverFightingEnemy = [&](std::int32_t id) -> const PlayerPoint* {
      size_t reached = 0;
      for (size_t i = 0; i < wave.targetCovers.size(); ++i) {
        const TargetCover& leg = wave.targetCovers[i];
        const auto& guards = leg.targetEnemyIndex;
        if (std::find(guards.begin(), guards.end(), id) != guards.end())
          return reached > 0 ? covers[reached - 1] : nullptr;
        if (leg.targetPoint.Get()) ++reached;
      }
      return covers.empty() ? nullptr : covers.back();
    };
    // The points a wave's soldiers hold: their patrol points and, for those
    // that move on, the covers they may move on to.
    std::vector<std::pair<const EnemyPoint*, std::int32_t>> held;
    for (const auto& group : wave.enemyWaves) {
      const EnemyWave* enemies = group.Get();
      if (!enemies) continue;
      for (const EnemyModelData& enemy : enemies->enemyModelList)
        for (const auto& handle : enemy.patrolPoints) {
          const EnemyPoint* point = handle.Get();
          if (!point) continue;
          held.emplace_back(point, enemy.id);
          if (!enemy.canChangePatrolPoint) continue;
          for (const auto& next : point->nextPoint)
            if (const EnemyPoint* on = next.Get()) held.emplace_back(on, enemy.id);
        }
    }
    std::set<const EnemyPoint*> reported;
    for (const auto& [point, id] : held) {
      const PlayerPoint* from = coverFightingEnemy(id);
      if (!from) continue;  // guards the wave's first leg: met on the way there
      const glm::vec3 target = ExposedChest(*point);
      const bool blocked = FirstObstacle(boxes, ExposedChest(*from), target) ||
                           FirstObstacle(boxes, AimingEye(*from, target), target);
      if (blocked && reported.insert(point).second)
        report.problems.push_back(
            fmt::format("{}: wave {} cannot see {} (enemy {}) from {}, where it is fought",
                        levelPath, w + 1, PathBelow(point->GetGameObject(), levelRoot), id,
                        PathBelow(from->GetGameObject(), levelRoot)));
    }
  }
}

// Every template, and the map each mission template names.
void CheckTemplates(engine::World& world, const std::set<std::string>& templates,
                    ContentReport& report) {
  auto& loader = world.Service<engine::Templates>();
  std::map<std::string, const engine::GameObject*> maps;  // each map's prototype, once
  const GunMuzzles muzzles = MachineGunMuzzles(loader, templates);
  for (const auto& path : templates) {
    ++report.templates;
    const engine::GameObject* prototype = loader.Load(path);
    Expect(report, "template", path, prototype != nullptr);
    if (!prototype || !StartsWith(path, kLevelFolder)) continue;
    const LevelControl* level = prototype->GetComponent<LevelControl>();
    if (!level) {
      report.problems.push_back(fmt::format("template {} has no LevelControl", path));
      continue;
    }
    const std::string map = fmt::format("Map/Map_{}", level->mapID);
    auto [known, firstSight] = maps.try_emplace(map, nullptr);
    if (firstSight) {
      // A map that is a file of its own was counted and reported as a template.
      known->second = loader.Load(map);
      if (!templates.count(map)) {
        ++report.templates;
        if (!known->second)
          report.problems.push_back(fmt::format("map {} of {} {}", map, path,
                                                IsPresent(map) ? "cannot be read" : "is missing"));
      }
    }
    if (known->second) CheckLayout(path, *prototype, *level, *known->second, muzzles, report);
  }
}

void CheckScenes(engine::World& world, const std::set<std::string>& scenes, ContentReport& report) {
  for (const auto& name : scenes) {
    ++report.scenes;
    engine::Scene& scratch = world.CreateScene("validate:" + name);
    Expect(report, "scene", std::string(kScenesFolder) + name,
           world.Service<engine::SceneLoader>().BuildInto(name, scratch));
    world.UnloadScene(scratch);
  }
}

void CheckAtlases(engine::World& world, const std::set<std::string>& atlases,
                  ContentReport& report) {
  for (const auto& name : atlases) {
    ++report.atlases;
    Expect(report, "sprite atlas", std::string(engine::SpriteAtlases::kFolder) + name,
           world.Service<engine::SpriteAtlases>().Load(name) != nullptr);
  }
}

void CheckAudioCatalogue(ContentReport& report) {
  ++report.audio;
  const std::string_view path = engine::AudioCatalogue::kDefaultPath;
  std::optional<engine::AudioCatalogue> catalogue;
  if (const auto text = engine::TextAssets::LoadText(path)) {
    std::vector<std::string> entries;
    catalogue = engine::AudioCatalogue::Parse(*text, nullptr, &entries);
    for (const auto& entry : entries)
      report.problems.push_back(fmt::format("audio catalogue {}: {}", path, entry));
  }
  Expect(report, "audio catalogue", path, catalogue.has_value());
}

// The language list and the game's table in every language on it.
void CheckLocalisation(engine::World& world, ContentReport& report) {
  engine::LocalizationSettings settings;
  settings.folder = GameLocalizationSettings().folder;
  auto& localization = world.Service<engine::Localization>();
  localization.Configure(settings);
  world.Frame();  // the service reads its language list at the start of a frame
  const std::string list =
      settings.folder + "/" + std::string(engine::Localization::kLocaleListName);
  ++report.localisation;
  if (localization.AvailableLocales().empty()) {
    report.problems.push_back(fmt::format("language list {} {}", list,
                                          IsPresent(list) ? "names no language" : "is missing"));
    return;
  }
  for (const engine::LocaleInfo& locale : localization.AvailableLocales()) {
    ++report.localisation;
    const std::string table =
        settings.folder + "/" + std::string(LocalizationManager::kTable) + "/" + locale.code;
    Expect(report, "localisation table", table,
           localization.GetTable(LocalizationManager::kTable, locale.code) != nullptr);
  }
}

void CheckAnimationControllers(const std::set<std::string>& controllers, ContentReport& report) {
  for (const auto& path : controllers) {
    ++report.animations;
    const auto text = engine::TextAssets::LoadText(path);
    Expect(report, "animation controller", path,
           text && engine::LoadAnimatorController(*text, path) != nullptr);
  }
}

}  // namespace

ContentReport ValidateContent(engine::World& world) {
  ContentReport report;
  engine::LogCapture log;
  // First, while the world holds nothing that a frame could run.
  CheckLocalisation(world, report);
  CheckTables(report);
  CheckAudioCatalogue(report);
  const ContentFiles files = ListContentFiles();
  CheckTemplates(world, files.templates, report);
  CheckAtlases(world, files.atlases, report);
  CheckScenes(world, files.scenes, report);
  CheckAnimationControllers(files.animations, report);
  // Every warning or error the loaders logged is a problem of the content.
  for (const auto& line : log.Lines())
    if (line.level != engine::LogLevel::Info) report.problems.push_back(line.text);
  return report;
}

}  // namespace game

#include "game/ContentValidator.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <string_view>

#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/audio/AudioCatalogue.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/Localization.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/GameConstain.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableJson.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/StartupScene.h"
#include "game/ui/LocalizationManager.h"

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

// Every template, and the map each mission template names.
void CheckTemplates(engine::World& world, const std::set<std::string>& templates,
                    ContentReport& report) {
  auto& loader = world.Service<engine::Templates>();
  std::set<std::string> maps;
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
    if (templates.count(map) || !maps.insert(map).second) continue;
    ++report.templates;
    if (!loader.Load(map))
      report.problems.push_back(fmt::format("map {} of {} {}", map, path,
                                            IsPresent(map) ? "cannot be read" : "is missing"));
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
